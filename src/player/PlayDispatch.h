#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Result.h"
#include "catalogue/MediaItem.h"
#include "platform/WindowMessaging.h"
#include "player/PlayerChannel.h"
#include "settings/SystemData.h"

using PlayResult = Result;

// What play dispatch needs of the catalogue beside the items themselves:
// the media lists that hold them and the M3U writer. Entries are named by
// their index in the list handed to Play.
class IPlayCatalogue {
 public:
  virtual ~IPlayCatalogue() = default;
  // The entry's path as it is played now: for a list of a removable medium,
  // with the drive letter under which the medium was last found.
  virtual std::string ResolvedPath(std::size_t entry) = 0;
  // The same whole, where code page 932 cannot hold it (ResolvedPath is
  // then its fallback); empty where ResolvedPath is the whole path.
  virtual platform::WholePath ResolvedWholePath(std::size_t entry) = 0;
  // Marks the media list that holds the entry as modified.
  virtual void MarkListModified(std::size_t entry) = 0;
  // Whether a playable entry's path has a whole form (the playlist is then
  // written whole).
  virtual bool HasWholePaths() = 0;
  // Writes every playable entry to the M3U file at path, counting each one
  // written as played: code page 932, or with whole the whole paths in
  // UTF-8; the writer's result.
  virtual Result WriteM3u(const char* path, bool whole) = 0;
};

// Hands items to the configured player: by the M3U association, to Winamp or
// SCMPX through its channel (starting it when it does not run), or on the
// command line of another program. Reads the settings at each call.
// Every item that reached the player is counted as played at once; one
// that could not be handed over (a whole name the player cannot take, and
// no short form) is not, and is named in a message.
class CPlayDispatch {
 public:
  using ShellOpenFunction = std::function<int(const char* file, const char* parameters)>;
  // A program started with one whole path as its argument.
  using ShellOpenWithPathFunction = std::function<int(const char* program, const platform::WholePath& path)>;
  using SleepFunction = std::function<void(int milliseconds)>;

  // How long a started player is waited for: 20 sleeps of 500 ms.
  static constexpr int kStartSleeps = 20;
  static constexpr int kStartSleepMs = 500;
  static constexpr const char* kTempM3uName = "Temp_m3u.m3u";
  // The same playlist with whole paths, UTF-8.
  static constexpr const char* kTempM3u8Name = "Temp_m3u.m3u8";

  CPlayDispatch(const CSystemData& settings, IPlayCatalogue& catalogue,
                platform::IWindowMessaging& messaging = platform::WindowMessaging(),
                ShellOpenFunction shellOpen = platform::ShellOpen, SleepFunction sleep = nullptr,
                ShellOpenWithPathFunction shellOpenWithPath = platform::ShellOpenWithPath);

  // items: the entries in order; replace: the player's playlist is replaced
  // and playback starts (false appends).
  PlayResult Play(const std::vector<CMediaItem*>& items, bool replace);

  // The paths of the items the last Play left out because the player does
  // not play their coding (SCMPX and a FLAC file): neither handed over nor
  // counted as played.
  const std::vector<std::string>& skipped() const { return skipped_; }

 private:
  PlayResult PlayByAssociation();
  PlayResult PlayOtherWithM3u();
  PlayResult PlayOtherWithFile(const std::vector<CMediaItem*>& items);
  PlayResult PlayThrough(IPlayerChannel& channel, const std::vector<CMediaItem*>& items, bool replace);
  // Starts the program and waits for find to succeed.
  PlayResult StartAndWait(const std::string& program, const std::function<bool()>& find);
  // Writes the temporary M3U file; its path in *path.
  PlayResult WriteTempM3u(std::string* path);
  PlayResult OpenWithArgument(const std::string& program, const std::string& path);
  // Counts the item as played and marks its list.
  void HandOver(CMediaItem* item, std::size_t entry);
  // Adds the entry to the player: by its whole path where it has one and
  // the player takes it, else by its short form; the channel's result, or
  // kPlayerBadFileName when no form of the name is left.
  Result AddTo(IPlayerChannel& channel, std::size_t entry);

  const SystemDataRecord& settings_;
  IPlayCatalogue& catalogue_;
  platform::IWindowMessaging& messaging_;
  ShellOpenFunction shellOpen_;
  SleepFunction sleep_;
  std::vector<std::string> skipped_;
  ShellOpenWithPathFunction shellOpenWithPath_;
};

// The text the program shows for a failed Play (code page 932), nullptr for
// success and for kPlayNothingHandedOver, whose files Play has named.
const char* PlayResultMessage(PlayResult result);

// The text the program shows for the files a player was not offered
// (code page 932): how many and which, the first few by name; empty for
// none.
std::string PlaySkippedMessage(const std::vector<std::string>& skipped);

// The temporary M3U file in folder (whole: the UTF-8 one), with a backslash
// between unless the folder ends with one; empty when the path would not
// fit in 260 bytes.
std::string TempM3uPath(const char* folder, bool whole = false);

// The message naming the files (whole paths, UTF-8) that could not be
// handed to the player, as it is shown (UTF-8): at most ten by name.
std::string NotHandedOverMessage(const std::vector<std::string>& paths);

// The path in double quotes, one argument for a program; false for a path
// that holds a double quote, which could end the argument early and add
// others (no Windows path holds one).
bool QuoteArgument(const std::string& path, std::string* argument);
