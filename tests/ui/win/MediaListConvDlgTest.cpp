#include "export/win/MediaListConvDlg.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ModalScript.h"
#include "ShellToolDoubles.h"
#include "UiTest.h"
#include "platform/win/WinText.h"
#include "res/Resource.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"
#include "ui/ShellTools.h"
#include "ui/Text.h"

namespace {

using platform::MessageKind;
using Step = ModalScript::Step;

// Version 1.5 cache files: a header text, the 1056-byte block, a count and
// records of counted fields.
std::string Word(std::uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
// Puts the byte count in front as four raw bytes in the machine's own order, low byte first on
// Windows: "abc" becomes 03 00 00 00 and then the three letters.
std::string Counted(const std::string& bytes) { return Word(static_cast<std::uint32_t>(bytes.size())) + bytes; }
// One record takes 144 bytes: 4 for the mark, 6 x 9 for the texts, 3 x 8 for the counted numbers,
// 5 + 5 + 8 + 12 for the next four fields, and 32 at the end that carry no count.
std::string Record() {
  std::string r = "INFO";
  for (int i = 0; i < 6; ++i) r += Counted("text" + std::to_string(i));
  for (int i = 0; i < 3; ++i) r += Counted(Word(i));
  r += Counted("a") + Counted("b") + Counted(Word(1)) + Counted(std::string(8, '\1'));
  return r + std::string(32, 'x');
}
// The same count is written into the file and drives the loop, so the number stated and the
// records present agree. The version goes in as given, which lets a test build a header that the
// reader refuses.
std::string CacheFile(const char* version, std::uint32_t count = 1) {
  std::string records;
  for (std::uint32_t i = 0; i < count; ++i) records += Record();
  return std::string("Borlacinth Cashfile header Ver") + version + std::string(1056, 'h') + Word(count) + records;
}

HWND FindDialog() { return FindWindowW(L"#32770", L"Dialog"); }

// The step looks the button up when it runs, because no dialog exists yet while a test is building
// its list of steps. SendMessageW returns once the click is handled, so the next step sees its
// result.
Step Click(int id) {
  return [=] { SendMessageW(GetDlgItem(FindDialog(), id), BM_CLICK, 0, 0); };
}

std::vector<std::string> Rows() {
  const HWND list = GetDlgItem(FindDialog(), IDL_CONV_FILES);
  std::vector<std::string> rows;
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    wchar_t text[MAX_PATH] = {};
    LVITEMW item = {};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = MAX_PATH;
    SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
    rows.push_back(ui::Narrow(text));
  }
  return rows;
}

class MediaListConvTest : public ::testing::Test {
 protected:
  // The script has to exist before DoModal, which returns only after the dialog has closed. If the
  // steps run out with the dialog still open, a posted cancel ends the test instead of letting it
  // hang, and the rescue count then fails it.
  INT_PTR Run(std::vector<Step> steps) {
    ModalScript script(std::move(steps), [] { PostMessageW(FindDialog(), WM_COMMAND, IDCANCEL, 0); });
    const INT_PTR result = dialog.DoModal(nullptr);
    EXPECT_EQ(script.rescues(), 0) << "the dialog stayed open after the last step";
    return result;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const RecordingMessages::Shown& shown : messages.shown) texts.push_back(shown.text);
    return texts;
  }

  TempFolder folder;
  RecordingMessages messages;
  ShellToolDoubles tools;
  // Refers into tools, which must stay declared above it, since members are built in the order of
  // their declaration.
  FolderBrowserDouble& browser = tools.folderBrowser;
  CMediaListConvDlg dialog;
  const std::string failed = "ﾒﾃﾞｨｱﾘｽﾄの読み込みに失敗しました。";
};

TEST_F(MediaListConvTest, ReadsEveryListedFileAndReportsEachFailure) {
  CreateDirectoryW(ui::Wide(folder.Join("下").c_str()).c_str(), nullptr);
  folder.WriteFile("a.MFL", CacheFile("3.50"));
  folder.WriteFile("b.mfl", CacheFile("3.55", 3));
  folder.WriteFile("下\\c.MFL", CacheFile("3.63"));
  folder.WriteFile("old.MFL", CacheFile("3.00"));
  folder.WriteFile("list.MFL", "TDLE" + std::string(1156, '\0'));
  folder.WriteFile("notes.txt", CacheFile("3.63"));
  browser.Choose(Whole(folder.path()));
  browser.Choose(Whole("D:\\変換後"));

  std::vector<std::string> rows;
  std::string destination;
  int width = 0;
  std::string heading;
  auto look = [&] {
    rows = Rows();
    destination = ui::WindowText(GetDlgItem(FindDialog(), IDE_CONV_DESTINATION));
    const HWND list = GetDlgItem(FindDialog(), IDL_CONV_FILES);
    width = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
    wchar_t text[64] = {};
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = 64;
    SendMessageW(list, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    heading = ui::Narrow(text);
  };
  EXPECT_EQ(Run({Click(IDB_CONV_ADD_FOLDER), Click(IDB_CONV_DESTINATION), look, Click(IDOK)}), IDOK);
  EXPECT_EQ(FindDialog(), nullptr);

  ASSERT_EQ(rows.size(), 5u);  // the text file is left out; letter case does not matter
  std::vector<std::string> sorted = rows;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{folder.Join("a.MFL"), folder.Join("b.mfl"), folder.Join("list.MFL"),
                                              folder.Join("old.MFL"), folder.Join("下\\c.MFL")}));
  EXPECT_EQ(dialog.files, rows);
  EXPECT_EQ(destination, "D:\\変換後");
  EXPECT_EQ(dialog.destination, platform::Cp932ToUtf8("D:\\変換後"));
  EXPECT_EQ(width, 600);
  EXPECT_EQ(heading, "ﾌｧｲﾙ名");

  // One failure for each of the two files that are no readable cache
  // files, then what was done.
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{failed, failed, "3 個のﾌｧｲﾙを読み込みました。ﾒﾃﾞｨｱﾘｽﾄは書き出していません。"}));
  EXPECT_EQ(messages.shown[0].kind, MessageKind::kPlain);
  EXPECT_EQ(messages.shown[2].kind, MessageKind::kInformation);
  EXPECT_EQ(dialog.filesRead, 3);
}

// A folder, and a file in it, whose names code page 932 lacks: the row shows
// the file whole, the file is read, and a destination of any name is kept
// whole.
TEST_F(MediaListConvTest, AFolderOfAnyNameIsWalkedAndItsFilesShownWhole) {
  const std::string whole = platform::Cp932ToUtf8(folder.path()) + u8"\\Sigur Rós";
  ASSERT_TRUE(CreateDirectoryW(platform::win::WideOfWhole({whole}).c_str(), nullptr));
  const std::string file = whole + u8"\\Björk.MFL", bytes = CacheFile("3.63");
  const HANDLE handle =
      CreateFileW(platform::win::WideOfWhole({file}).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(handle);
  const std::string destination = u8"D:\\아이유";
  browser.Choose({whole});
  browser.Choose({destination});
  std::string row, shownDestination;
  auto look = [&] {
    const HWND list = GetDlgItem(FindDialog(), IDL_CONV_FILES);
    wchar_t text[MAX_PATH] = {};
    LVITEMW item = {};
    item.pszText = text;
    item.cchTextMax = MAX_PATH;
    SendMessageW(list, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
    row = ui::Utf8OfWide(text);
    shownDestination = ui::WholeWindowText(GetDlgItem(FindDialog(), IDE_CONV_DESTINATION));
  };
  EXPECT_EQ(Run({Click(IDB_CONV_ADD_FOLDER), Click(IDB_CONV_DESTINATION), look, Click(IDOK)}), IDOK);
  EXPECT_EQ(row, file);
  EXPECT_EQ(shownDestination, destination);
  EXPECT_EQ(dialog.destination, destination);
  EXPECT_EQ(browser.calls[1].start.text, "");
  EXPECT_EQ(dialog.filesRead, 1);
  DeleteFileW(platform::win::WideOfWhole({file}).c_str());
  RemoveDirectoryW(platform::win::WideOfWhole({whole}).c_str());
}

TEST_F(MediaListConvTest, RowsOfASecondFolderFollowTheFirst) {
  TempFolder other;
  folder.WriteFile("one.MFL", CacheFile("3.63"));
  other.WriteFile("two.MFL", CacheFile("3.63"));
  browser.Choose(Whole(folder.path()));
  browser.Choose(Whole(other.path()));
  std::vector<std::string> rows;
  EXPECT_EQ(Run({Click(IDB_CONV_ADD_FOLDER), Click(IDB_CONV_ADD_FOLDER), Click(IDB_CONV_ADD_FOLDER),
                 [&] { rows = Rows(); }, Click(IDCANCEL)}),
            IDCANCEL);
  EXPECT_EQ(rows, (std::vector<std::string>{folder.Join("one.MFL"), other.Join("two.MFL")}));
  EXPECT_TRUE(messages.shown.empty());  // cancelled: nothing read
  EXPECT_EQ(dialog.filesRead, 0);
}

TEST_F(MediaListConvTest, AFolderWithoutListsAddsNoRowsAndConvertSaysNothingWasRead) {
  folder.WriteFile("a.mp3", "ID3");
  browser.Choose(Whole(folder.path()));
  std::vector<std::string> rows = {"not looked at"};
  EXPECT_EQ(Run({Click(IDB_CONV_ADD_FOLDER), [&] { rows = Rows(); }, Click(IDOK)}), IDOK);
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(Texts(), std::vector<std::string>{"0 個のﾌｧｲﾙを読み込みました。ﾒﾃﾞｨｱﾘｽﾄは書き出していません。"});
}

TEST_F(MediaListConvTest, AFileHeldOpenByAnotherGivesTheFileReportThenTheFailure) {
  folder.WriteFile("held.MFL", CacheFile("3.63"));
  folder.WriteFile("free.MFL", CacheFile("3.63"));
  // A share mode of 0 makes any other attempt to open the file fail while this handle is open, so
  // it is closed only after Run.
  const HANDLE held = CreateFileW(ui::Wide(folder.Join("held.MFL").c_str()).c_str(), GENERIC_READ, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // Filled in before the dialog opens, so the rows stand there from the start and no folder is
  // browsed.
  dialog.files = {folder.Join("held.MFL"), folder.Join("free.MFL")};
  std::vector<std::string> rows;
  EXPECT_EQ(Run({[&] { rows = Rows(); }, Click(IDOK)}), IDOK);
  CloseHandle(held);
  EXPECT_EQ(rows, dialog.files);
  ASSERT_EQ(messages.shown.size(), 3u);
  EXPECT_NE(messages.shown[0].text, failed);  // the file layer's own report comes first
  EXPECT_EQ(messages.shown[1].text, failed);
  EXPECT_EQ(messages.shown[2].text, "1 個のﾌｧｲﾙを読み込みました。ﾒﾃﾞｨｱﾘｽﾄは書き出していません。");
}

TEST_F(MediaListConvTest, F1OpensTheHelpAtTheConversionPage) {
  EXPECT_EQ(Run({[] {
                   HELPINFO info = {};
                   info.cbSize = sizeof info;
                   info.iContextType = HELPINFO_WINDOW;
                   info.hItemHandle = GetDlgItem(FindDialog(), IDL_CONV_FILES);
                   SendMessageW(FindDialog(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
                 },
                 Click(IDCANCEL)}),
            IDCANCEL);
  ASSERT_EQ(tools.help.calls.size(), 1u);
  EXPECT_EQ(tools.help.calls[0].file, "velmodex.CHM");
  EXPECT_EQ(tools.help.calls[0].command, ui::HelpCommand::kContext);
  EXPECT_EQ(tools.help.calls[0].context, 73u);
}

TEST_F(MediaListConvTest, ScreenshotOfTheDialogWithItsRows) {
  dialog.files = {"C:\\旧ﾘｽﾄ\\ロック.MFL", "C:\\旧ﾘｽﾄ\\ジャズ.MFL", "D:\\backup\\classic.MFL"};
  dialog.destination = "C:\\Velmodex\\Temp";
  bool written = false;
  std::vector<std::string> rows;
  // RDW_UPDATENOW paints the dialog and its children before the call returns, so the bitmap taken
  // in the next step shows finished controls.
  auto redraw = [] { RedrawWindow(FindDialog(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN); };
  EXPECT_EQ(Run({redraw,
                 [&] {
                   rows = Rows();
                   written = WriteWindowBitmap(FindDialog(), L"convert-dialog.bmp");
                 },
                 Click(IDCANCEL)}),
            IDCANCEL);
  EXPECT_TRUE(written);
  EXPECT_EQ(rows.size(), 3u);
}

}  // namespace
