// The M3U association way from a reference table into the collection's
// lists, with the real writer and the real shell: an ".m3u" association,
// set up here for the "other player" double in the test prefix's classes
// (Wine's shell does not read the user's own), gets the temporary file,
// which lists only the playable items; only those are counted.
#include <gtest/gtest.h>

#include "base/TextField.h"
#include "base/results/PlayResults.h"
#include "catalogue/MediaListCollection.h"
#include "platform/win/WinText.h"
#include "player/PlayItems.h"
#include "support/TempFolder.h"
#include "win/PlayerDoubles.h"

namespace {

const wchar_t kExtensionKey[] = L".m3u";
const wchar_t kTypeKey[] = L"VelmodexTestPlaylist";

bool SetKeyValue(const wchar_t* key, const std::wstring& value) {
  HKEY opened = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr) != ERROR_SUCCESS)
    return false;
  const LONG set = RegSetValueExW(opened, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                  static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(opened);
  return set == ERROR_SUCCESS;
}

class PlayItemsUnderWine : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDoubleEnvironment("VEL_PLAYER_LOG", log_);
    HKEY existing = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, kExtensionKey, 0, KEY_READ, &existing) == ERROR_SUCCESS) {
      RegCloseKey(existing);
      FAIL() << "this system has an .m3u association of its own; it is left alone";
    }
    registered_ = true;
    const std::wstring program = platform::win::Wide(BesideTests("other_player_double.exe").c_str());
    ASSERT_TRUE(SetKeyValue(kExtensionKey, L"VelmodexTestPlaylist"));
    ASSERT_TRUE(
        SetKeyValue((std::wstring(kTypeKey) + L"\\shell\\open\\command").c_str(), L"\"" + program + L"\" \"%1\""));
    CopyText(settings_.record.tempFolder, 260, temp_.path());
    settings_.record.playerWord = PlayerWord::kUseM3uAssociation;
  }
  void TearDown() override {
    if (!registered_) return;
    // Innermost first: a key goes only once it has no subkeys.
    for (const wchar_t* sub : {L"\\shell\\open\\command", L"\\shell\\open", L"\\shell", L""})
      RegDeleteKeyW(HKEY_CLASSES_ROOT, (std::wstring(kTypeKey) + sub).c_str());
    RegDeleteKeyW(HKEY_CLASSES_ROOT, kExtensionKey);
  }

  // A list of the collection with an item per path; unplayable ones are
  // missing. Every item is referred to in table_.
  CMediaList* AddList(const std::vector<std::pair<std::string, bool>>& items) {
    CMediaList list;
    list.items.header.listId.data1 = static_cast<std::uint32_t>(collection_.lists().size() + 1);
    for (const auto& [path, playable] : items) {
      CMediaItem item;
      item.record.flags = playable ? ItemFlag::kReadComplete : ItemFlag::kMissing;
      item.record.itemId.data1 = static_cast<std::uint32_t>(table_.GetCount() + 1);
      CopyText(item.record.fullPath, sizeof item.record.fullPath, path);
      list.items.AddTail(item);
    }
    CMediaList* added = collection_.AddCopy(list);
    added->items.header.listFlags &= ~ListFlag::kModified;
    added->ReferToAll(&table_);
    return added;
  }

  bool registered_ = false;
  TempFolder temp_;
  std::string log_ = temp_.Join("player.log");
  CSystemData settings_;
  CMediaListCollection collection_;
  CRefTable table_;
};

std::vector<std::uint32_t> Counts(CMediaList* list) {
  std::vector<std::uint32_t> counts;
  for (ItemPosition at = list->items.GetHeadPosition(); !list->items.IsEnd(at); ++at)
    counts.push_back(at->record.playCount);
  return counts;
}

TEST_F(PlayItemsUnderWine, TheAssociatedProgramGetsAPlaylistOfThePlayableItems) {
  const std::string japanese = "C:\\\x89\xb9\x8a\x79\\\x95\x5C.mp3";  // 音楽\表.mp3
  CMediaList* first = AddList({{japanese, true}, {"C:\\gone.mp3", false}});
  CMediaList* gone = AddList({{"D:\\gone too.mp3", false}});
  CMediaList* second = AddList({{"C:\\b.mp3", true}});
  ASSERT_EQ(Play(settings_, table_, true), kResultOk);

  const std::string m3u = temp_.Join("Temp_m3u.m3u");
  ASSERT_TRUE(WaitForLine(log_, "argc 2"));
  EXPECT_TRUE(WaitForLine(log_, "arg " + Hex(m3u))) << "the associated program opens the temporary file";
  EXPECT_EQ(temp_.ReadFile("Temp_m3u.m3u"), japanese + "\r\nC:\\b.mp3\r\n");
  EXPECT_EQ(Counts(first), (std::vector<std::uint32_t>{1, 0}));
  EXPECT_EQ(Counts(gone), std::vector<std::uint32_t>{0});
  EXPECT_EQ(Counts(second), std::vector<std::uint32_t>{1});
  EXPECT_TRUE(first->items.IsModified());
  EXPECT_FALSE(gone->items.IsModified());
  EXPECT_TRUE(second->items.IsModified());
}

TEST_F(PlayItemsUnderWine, NothingPlayableLeavesAnEmptyPlaylistAndNoProgram) {
  CMediaList* gone = AddList({{"C:\\gone.mp3", false}});
  EXPECT_EQ(Play(settings_, table_, false), kPlayM3uFailed);
  EXPECT_EQ(temp_.ReadFile("Temp_m3u.m3u"), "");
  EXPECT_EQ(Counts(gone), std::vector<std::uint32_t>{0});
  Sleep(300);
  EXPECT_TRUE(ReadLog(log_).empty()) << "the associated program was not started";
}

}  // namespace
