#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "catalogue/RefTable.h"
#include "player/PlayDispatch.h"
#include "settings/SystemData.h"

// The catalogue side of play dispatch for the items of a reference table:
// each entry's item is read through its media list (so a list on a
// removable medium gives the drive it is in now), marks go to that list,
// and the temporary M3U file is the table's own playlist.
class CRefTablePlayCatalogue : public IPlayCatalogue {
 public:
  // Keeps the references of table that name a list, in its order; one not
  // yet resolved names no item and cannot be played.
  explicit CRefTablePlayCatalogue(const CRefTable& table);

  // The entries' items, in table order: what CPlayDispatch::Play takes.
  const std::vector<CMediaItem*>& items() const { return items_; }

  std::string ResolvedPath(std::size_t entry) override;
  platform::WholePath ResolvedWholePath(std::size_t entry) override;
  void MarkListModified(std::size_t entry) override;
  bool HasWholePaths() override;
  // Playable items only, each one written counted as played.
  Result WriteM3u(const char* path, bool whole) override;

 private:
  CRefTable table_;
  std::vector<CMediaItem*> items_;
};

// Hands the items to the player configured in settings, as the frame does
// for a play request: replace plays them in place of the player's playlist,
// else they are added to it. Play counts, last-played times and modified
// marks change in the items' lists; saving them is the caller's
// (CMediaListCollection::SaveModified), which merges them with whatever
// another program saved meanwhile, so a play handed over is never refused
// afterwards. The TEMP folder of the temporary M3U file is the settings' own.
// *skipped gets the paths the player was not offered (CPlayDispatch::skipped).
PlayResult Play(const CSystemData& settings, const CRefTable& items, bool replace,
                platform::IWindowMessaging& messaging = platform::WindowMessaging(),
                CPlayDispatch::ShellOpenFunction shellOpen = platform::ShellOpen,
                CPlayDispatch::SleepFunction sleep = nullptr, std::vector<std::string>* skipped = nullptr,
                CPlayDispatch::ShellOpenWithPathFunction shellOpenWithPath = platform::ShellOpenWithPath);
