#include "ui/ShellTools.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <htmlhelp.h>
#include <shellapi.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FileDropTarget.h"
#include "ShellToolDoubles.h"
#include "UiTest.h"
#include "platform/CodePage.h"
#include "res/HelpContext.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"
#include "ui/FileDrag.h"
#include "ui/HtmlHelp.h"
#include "ui/Text.h"

namespace {

// Code page 932 paths as the whole paths a drag takes.
std::vector<platform::WholePath> WholePaths(const std::vector<std::string>& cp932Paths) {
  std::vector<platform::WholePath> whole;
  for (const std::string& path : cp932Paths) whole.push_back({platform::Cp932ToUtf8(path)});
  return whole;
}

// Answers the next dialog box this thread shows: a thread timer (its
// messages run inside the dialog's own loop) waits for a visible #32770,
// hands it to the test's action, and cancels it should it still be open
// two seconds later, so that a failing action cannot hang the run.
class DialogDriver {
 public:
  // Must be built before the call that opens the dialog, as that call returns only when the dialog
  // is closed. A timer procedure gets no pointer to an object, so the driver leaves itself in
  // current_, and a later driver takes its place.
  explicit DialogDriver(std::function<void(HWND)> action) {
    current_ = this;
    action_ = std::move(action);
    // Without a window SetTimer chooses the id itself, and KillTimer needs that returned id.
    timer_ = SetTimer(nullptr, 0, 50, &DialogDriver::Tick);
  }
  ~DialogDriver() {
    // A tick already in the queue can still arrive after KillTimer; the null current_ makes Tick
    // ignore it.
    KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  // True once a dialog was found, whether or not the action managed to close it.
  bool answered() const { return dialog_ != nullptr; }
  std::string caption;  // of the dialog when it was found

 private:
  // Skips dialogs that are not yet visible, so the action meets one that is already on screen. The
  // first match ends the enumeration.
  static BOOL CALLBACK Find(HWND hwnd, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(hwnd, name, 16);
    if (IsWindowVisible(hwnd) && std::wstring(name) == L"#32770") {
      *reinterpret_cast<HWND*>(found) = hwnd;
      return FALSE;
    }
    return TRUE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    DialogDriver* self = current_;
    if (!self) return;
    HWND dialog = nullptr;
    // Looks only at this thread's windows, so a dialog of another program is not answered by
    // mistake.
    EnumThreadWindows(GetCurrentThreadId(), &DialogDriver::Find, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) return;
    if (!self->dialog_) {
      // Set before the action runs: should the action handle messages itself, a nested tick finds
      // dialog_ filled and does not start the action again.
      self->dialog_ = dialog;
      self->caption = ui::WindowText(dialog);
      self->action_(dialog);
    } else if (++self->ticksAfter_ > 40) {
      // At 50 ms a tick, 40 ticks make the two seconds; from the 41st on, each tick posts another
      // cancel until the dialog is gone.
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
  }

  static DialogDriver* current_;
  std::function<void(HWND)> action_;
  UINT_PTR timer_ = 0;
  HWND dialog_ = nullptr;
  int ticksAfter_ = 0;
};
DialogDriver* DialogDriver::current_ = nullptr;

std::string CurrentFolder() {
  wchar_t folder[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, folder);
  return ui::Narrow(folder);
}

// Puts a whole path into the file name box of an open or save dialog (a
// combo box cmb13 in the explorer style, else the edit edt1) and presses OK.
void EnterFileName(HWND dialog, const std::string& path) {
  HWND name = GetDlgItem(dialog, 0x47C);
  if (name) {
    if (HWND edit = FindWindowExW(name, nullptr, L"Edit", nullptr)) name = edit;
  } else {
    name = GetDlgItem(dialog, 0x480);
  }
  ui::SetWholeWindowText(name, path);
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

// Keeps the test's current folder and puts it back afterwards.
class CurrentFolderScope {
 public:
  // saved_ is filled in the initialiser list, before the body changes the folder.
  explicit CurrentFolderScope(const std::string& folder) : saved_(CurrentFolder()) {
    SetCurrentDirectoryW(ui::Wide(folder.c_str()).c_str());
  }
  ~CurrentFolderScope() { SetCurrentDirectoryW(ui::Wide(saved_.c_str()).c_str()); }

 private:
  std::string saved_;
};

// A file named in code page 932 and files of names it lacks, existing and
// new, in a folder whose own name it lacks too: each comes back whole.
TEST(ShellToolsTest, FileDialogsAnswerTheWholePathAndPutTheCurrentFolderBack) {
  struct Case {
    bool save;
    const char* name;  // UTF-8
    bool inWholeFolder;
  };
  const Case cases[] = {{false, u8"既存の曲.txt", false},
                        {true, u8"新規リスト.rt", false},
                        {false, u8"Sigur R\u00f3s.txt", false},
                        {true, u8"Bj\u00f6rk.csv", false},
                        {true, u8"\ud55c\uad6d.csv", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder home, other;
    std::string folder = platform::Cp932ToUtf8(other.path());
    if (c.inWholeFolder) {
      folder += u8"\\Bj\u00f6rk";
      ASSERT_TRUE(CreateDirectoryW(platform::win::WideOfWhole({folder}).c_str(), nullptr));
    }
    const std::string chosen = folder + "\\" + c.name;
    if (!c.save) {
      const HANDLE file =
          CreateFileW(platform::win::WideOfWhole({chosen}).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
      ASSERT_NE(file, INVALID_HANDLE_VALUE);
      CloseHandle(file);
    }
    const CurrentFolderScope scope(home.path());
    ui::FileDialogRequest request;
    request.save = c.save;
    request.title = "ﾃｽﾄのﾀﾞｲｱﾛｸﾞ";
    request.filter = "Text files(*.txt)|*.txt|All files(*.*)|*.*||";
    request.initialFolder = {folder};
    DialogDriver driver([&](HWND dialog) { EnterFileName(dialog, chosen); });
    const platform::WholePath answer = ui::Tools().fileDialogs->Run(nullptr, request);
    EXPECT_TRUE(driver.answered());
    EXPECT_EQ(driver.caption, request.title);
    EXPECT_EQ(answer.text, chosen);
    EXPECT_EQ(CurrentFolder(), home.path());
    if (c.inWholeFolder) RemoveDirectoryW(platform::win::WideOfWhole({folder}).c_str());
    if (!c.save) DeleteFileW(platform::win::WideOfWhole({chosen}).c_str());
  }
}

TEST(ShellToolsTest, CancelledFileDialogAnswersNothing) {
  ui::FileDialogRequest request;
  DialogDriver driver([](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
  EXPECT_TRUE(ui::Tools().fileDialogs->Run(nullptr, request).empty());
  EXPECT_TRUE(driver.answered());
}

// What a caller stores for a chosen path: the path itself where code page
// 932 holds it; else a form that still opens the file (its short form).
TEST(ShellToolsTest, AChosenPathsCodePage932FormIsItselfOrOneThatOpensTheFile) {
  TempFolder folder;
  EXPECT_EQ(ui::Cp932PathOf(Whole(folder.Join("曲.csv"))), folder.Join("曲.csv"));
  EXPECT_EQ(ui::WholePathOf(folder.Join("曲.csv")).text, platform::Cp932ToUtf8(folder.Join("曲.csv")));
  const std::string whole = platform::Cp932ToUtf8(folder.path()) + u8"\\Bj\u00f6rk.csv";
  const HANDLE file =
      CreateFileW(platform::win::WideOfWhole({whole}).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  const std::string narrow = ui::Cp932PathOf({whole});
  EXPECT_NE(narrow, platform::Utf8ToCp932(whole)) << "not the conversion's look-alike";
  EXPECT_NE(GetFileAttributesW(ui::Wide(narrow.c_str()).c_str()), INVALID_FILE_ATTRIBUTES) << narrow;
  DeleteFileW(platform::win::WideOfWhole({whole}).c_str());
}

// A folder at the root of C: (Wine's browser selects only up to the
// user's folder for a start inside the Temp folder of TempFolder).
class RootFolder {
 public:
  explicit RootFolder(const std::string& name) : path_("C:\\" + name) {
    CreateDirectoryW(ui::Wide(path_.c_str()).c_str(), nullptr);
  }
  // RemoveDirectoryW takes away only an empty folder, so anything put inside would make the folder
  // stay.
  ~RootFolder() { RemoveDirectoryW(ui::Wide(path_.c_str()).c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

TEST(ShellToolsTest, FolderBrowserOpensAtTheStartFolderAndAnswersThePath) {
  const RootFolder start("ﾌｫﾙﾀﾞ選択表" + std::to_string(GetCurrentProcessId()));
  DialogDriver driver([](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDOK, 0); });
  const ui::BrowseResult result = ui::Tools().folderBrowser->Browse(nullptr, "ﾌｫﾙﾀﾞの選択", Whole(start.path()));
  EXPECT_TRUE(driver.answered());
  EXPECT_TRUE(result.started);
  EXPECT_TRUE(result.chosen);
  EXPECT_EQ(result.folder.text, platform::Cp932ToUtf8(start.path()));
}

// A folder whose name code page 932 lacks opens and comes back whole.
TEST(ShellToolsTest, FolderBrowserAnswersAFolderOfAnyNameWhole) {
  const platform::WholePath start{u8"C:\\Sigur R\u00f3s " + std::to_string(GetCurrentProcessId())};
  ASSERT_TRUE(CreateDirectoryW(platform::win::WideOfWhole(start).c_str(), nullptr));
  DialogDriver driver([](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDOK, 0); });
  const ui::BrowseResult result = ui::Tools().folderBrowser->Browse(nullptr, "ﾌｫﾙﾀﾞの選択", start);
  RemoveDirectoryW(platform::win::WideOfWhole(start).c_str());
  EXPECT_TRUE(driver.answered());
  EXPECT_TRUE(result.chosen);
  EXPECT_EQ(result.folder.text, start.text);
}

TEST(ShellToolsTest, CancelledFolderBrowserWasStartedButChoseNothing) {
  TempFolder start;
  DialogDriver driver([](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
  const ui::BrowseResult result = ui::Tools().folderBrowser->Browse(nullptr, "ﾌｫﾙﾀﾞの選択", Whole(start.path()));
  EXPECT_TRUE(result.started);
  EXPECT_FALSE(result.chosen);
  EXPECT_TRUE(result.folder.empty());
}

BOOL CALLBACK CollectTexts(HWND child, LPARAM texts) {
  reinterpret_cast<std::vector<std::string>*>(texts)->push_back(ui::WindowText(child));
  return TRUE;
}

// The caption and the default prompt are the program's: a browser asked
// for without a title (the conversion dialog's) shows the program's prompt.
TEST(ShellToolsTest, FolderBrowserShowsTheProgramsCaptionAndItsPromptWhenGivenNoTitle) {
  TempFolder start;
  ui::SetFolderBrowserTexts("ﾌｫﾙﾀﾞ選択", "ﾌｫﾙﾀﾞを選択してください。");
  struct Case {
    std::string title, prompt;
  } cases[] = {{"", "ﾌｫﾙﾀﾞを選択してください。"}, {"TEMPﾌｫﾙﾀﾞを選んでください。", "TEMPﾌｫﾙﾀﾞを選んでください。"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::vector<std::string> texts;
    DialogDriver driver([&](HWND dialog) {
      EnumChildWindows(dialog, &CollectTexts, reinterpret_cast<LPARAM>(&texts));
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_TRUE(ui::Tools().folderBrowser->Browse(nullptr, c.title, Whole(start.path())).started);
    EXPECT_EQ(driver.caption, "ﾌｫﾙﾀﾞ選択");
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.prompt), texts.end()) << testing::PrintToString(texts);
  }
  ui::SetFolderBrowserTexts("", "");
}

// Whether the custom colour part of an open colour dialog lies inside its
// window: its "add to custom colours" button (712) does only when it was
// opened whole.
bool CustomColoursShown(HWND dialog) {
  HWND add = GetDlgItem(dialog, 712);
  RECT window = {}, button = {};
  GetWindowRect(dialog, &window);
  GetWindowRect(add, &button);
  return add && button.right <= window.right;
}

TEST(ShellToolsTest, ColourDialogStartsWithTheGivenColourCompactOrWhole) {
  for (bool whole : {false, true}) {
    SCOPED_TRACE(whole);
    COLORREF color = RGB(12, 34, 56);
    bool shown = !whole;
    DialogDriver driver([&](HWND dialog) {
      shown = CustomColoursShown(dialog);
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(ui::Tools().colorDialog->Choose(nullptr, &color, whole));
    EXPECT_TRUE(driver.answered());
    EXPECT_EQ(color, RGB(12, 34, 56));
    EXPECT_EQ(shown, whole);
  }
  COLORREF color = RGB(12, 34, 56);
  DialogDriver cancel([](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
  EXPECT_FALSE(ui::Tools().colorDialog->Choose(nullptr, &color, false));
}

// Needs the clipboard open. The memory remains the clipboard's, so it is copied and unlocked but
// not freed. GlobalSize can exceed what was asked for, so the copy may have bytes behind the
// terminator, and callers cut text at the first zero.
std::string ClipboardBytes(UINT format) {
  HANDLE data = GetClipboardData(format);
  if (!data) return "(none)";
  const char* bytes = static_cast<const char*>(GlobalLock(data));
  const std::string copy(bytes, GlobalSize(data));
  GlobalUnlock(data);
  return copy;
}

TEST(ShellToolsTest, ClipboardHoldsUnicodeTextCodePage932AndTheJapaneseLocale) {
  const std::string text = "ｱﾙﾊﾞﾑ 表示\\能";  // 0x5C second bytes and a backslash
  ASSERT_TRUE(ui::Tools().clipboard->SetText(nullptr, platform::Cp932ToUtf8(text), text));
  ASSERT_TRUE(OpenClipboard(nullptr));
  const std::wstring wide = ui::Wide(text.c_str());
  const std::string unicode = ClipboardBytes(CF_UNICODETEXT);
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(unicode.data())), wide);
  const std::string ansi = ClipboardBytes(CF_TEXT);
  EXPECT_EQ(std::string(ansi.c_str()), text);
  const std::string locale = ClipboardBytes(CF_LOCALE);
  ASSERT_GE(locale.size(), sizeof(LCID));
  EXPECT_EQ(*reinterpret_cast<const LCID*>(locale.data()), 0x0411u);
  CloseClipboard();
}

// A text code page 932 lacks: whole as Unicode, the given code page 932
// form (a path's short form, say) for the readers of CF_TEXT.
TEST(ShellToolsTest, ClipboardHoldsAWholeTextAndItsCodePage932Form) {
  const std::string whole = u8"C:\\Bj\u00f6rk \ud55c\uad6d.mp3";
  ASSERT_TRUE(ui::Tools().clipboard->SetText(nullptr, whole, "C:\\BJRK~1.MP3"));
  ASSERT_TRUE(OpenClipboard(nullptr));
  const std::string unicode = ClipboardBytes(CF_UNICODETEXT);
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(unicode.data())), L"C:\\Bj\u00f6rk \ud55c\uad6d.mp3");
  EXPECT_EQ(std::string(ClipboardBytes(CF_TEXT).c_str()), "C:\\BJRK~1.MP3");
  CloseClipboard();
}

TEST(ShellToolsTest, ClipboardWithEmptyTextIsEmptied) {
  ASSERT_TRUE(ui::Tools().clipboard->SetText(nullptr, "before", "before"));
  ASSERT_TRUE(ui::Tools().clipboard->SetText(nullptr, "", ""));
  EXPECT_EQ(CountClipboardFormats(), 0);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}

TEST(ShellToolsTest, FileDataObjectOffersTheFilesAsOneDrop) {
  const std::vector<std::string> paths = {"C:\\曲\\表示.mp3", "D:\\ｿﾌﾄ\\b.mp3", "E:\\c.wav"};
  IDataObject* data = ui::NewFileDataObject(WholePaths(paths));
  ASSERT_NE(data, nullptr);
  FORMATETC drop = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  FORMATETC text = {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  EXPECT_EQ(data->QueryGetData(&drop), S_OK);
  EXPECT_EQ(data->QueryGetData(&text), DV_E_FORMATETC);
  STGMEDIUM medium = {};
  ASSERT_EQ(data->GetData(&drop, &medium), S_OK);
  EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
  EXPECT_EQ(DroppedFiles(medium.hGlobal), paths);
  ReleaseStgMedium(&medium);

  IEnumFORMATETC* formats = nullptr;
  ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
  FORMATETC offered[4] = {};
  ULONG got = 0;
  formats->Next(4, offered, &got);
  ASSERT_EQ(got, 1u);
  EXPECT_EQ(offered[0].cfFormat, CF_HDROP);
  formats->Release();
  EXPECT_EQ(data->Release(), 0u);
}

TEST(ShellToolsTest, TheDropBlockHoldsWholePaths) {
  const std::vector<platform::WholePath> paths = {{u8"C:\\Bj\u00f6rk\\\ud55c.mp3"}, {u8"D:\\\u66f2.mp3"}};
  HGLOBAL block = ui::MakeDropFiles(paths);
  ASSERT_NE(block, nullptr);
  auto* drop = reinterpret_cast<HDROP>(block);
  ASSERT_EQ(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0), 2u);
  wchar_t path[MAX_PATH] = {};
  DragQueryFileW(drop, 0, path, MAX_PATH);
  EXPECT_STREQ(path, L"C:\\Bj\u00f6rk\\\ud55c.mp3");
  DragQueryFileW(drop, 1, path, MAX_PATH);
  EXPECT_STREQ(path, L"D:\\\u66f2.mp3");
  GlobalFree(block);
}

TEST(ShellToolsTest, NoFilesMakeNoDropAndNoDrag) {
  EXPECT_EQ(ui::MakeDropFiles({}), nullptr);
  EXPECT_EQ(ui::NewFileDataObject({}), nullptr);
  EXPECT_EQ(ui::Tools().fileDrag->DragFiles({}, {}), static_cast<DWORD>(DROPEFFECT_NONE));
}

TEST(ShellToolsTest, DraggedFilesReachADropTargetAsACopy) {
  RecordingWindow window;
  ASSERT_TRUE(window.Create());
  SetWindowPos(window.hwnd(), HWND_TOPMOST, 100, 100, 300, 200, SWP_SHOWWINDOW);
  FileDropTarget target;
  ASSERT_EQ(RegisterDragDrop(window.hwnd(), &target), S_OK);
  SetCursorPos(250, 200);
  Pump();
  const std::vector<std::string> paths = {"C:\\曲\\表示.mp3", "C:\\b.mp3"};
  // No mouse button is down: the drag drops where the cursor is at once.
  EXPECT_EQ(ui::Tools().fileDrag->DragFiles(WholePaths(paths), {}), static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(target.offered, static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(target.files, paths);
  RevokeDragDrop(window.hwnd());
}

// One rule for every file drag: Escape cancels, the release of the button
// that started it drops, any other button or key changes nothing; strictly
// inside the hand-back rectangle the drag ends undropped.
TEST(ShellToolsTest, DropSourceDropsOnReleaseOfItsButtonCancelsOnEscapeAndHandsBackInside) {
  const RECT none = {0, 0, 0, 0};
  const RECT main = {100, 100, 300, 200};
  struct Case {
    DWORD button;
    RECT handBack;
    POINT at;
    BOOL escape;
    DWORD keys;
    HRESULT answer;
  } cases[] = {
      {MK_LBUTTON, none, {50, 50}, FALSE, MK_LBUTTON, S_OK},
      {MK_LBUTTON, none, {50, 50}, FALSE, 0, DRAGDROP_S_DROP},
      {MK_LBUTTON, none, {50, 50}, TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
      {MK_LBUTTON, none, {50, 50}, TRUE, 0, DRAGDROP_S_CANCEL},            // Escape before the drop
      {MK_LBUTTON, none, {50, 50}, FALSE, MK_LBUTTON | MK_RBUTTON, S_OK},  // the other button
      {MK_LBUTTON, none, {50, 50}, FALSE, MK_RBUTTON, DRAGDROP_S_DROP},    // its own button is up
      {MK_LBUTTON, none, {50, 50}, FALSE, MK_LBUTTON | MK_SHIFT | MK_CONTROL, S_OK},
      {MK_LBUTTON, none, {0, 0}, FALSE, MK_LBUTTON, S_OK},  // an empty rectangle hands nothing back
      {MK_RBUTTON, none, {50, 50}, FALSE, MK_RBUTTON, S_OK},
      {MK_RBUTTON, none, {50, 50}, FALSE, MK_LBUTTON, DRAGDROP_S_DROP},
      {MK_RBUTTON, none, {50, 50}, TRUE, MK_RBUTTON, DRAGDROP_S_CANCEL},
      {MK_LBUTTON, main, {150, 150}, FALSE, MK_LBUTTON, DRAGDROP_S_CANCEL},  // back inside
      {MK_LBUTTON, main, {150, 150}, FALSE, 0, DRAGDROP_S_CANCEL},           // released inside: no drop
      {MK_LBUTTON, main, {100, 150}, FALSE, MK_LBUTTON, S_OK},               // on the edge is outside
      {MK_LBUTTON, main, {150, 200}, FALSE, MK_LBUTTON, S_OK},
      {MK_LBUTTON, main, {50, 50}, FALSE, 0, DRAGDROP_S_DROP},
      {MK_LBUTTON, main, {50, 50}, TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
  };
  for (const Case& c : cases) {
    ui::FileDropSource source(c.button, c.handBack);
    EXPECT_EQ(source.ContinueAt(c.at, c.escape, c.keys), c.answer)
        << c.button << " at " << c.at.x << "," << c.at.y << " escape " << c.escape << " keys " << c.keys;
  }
  // The drag itself asks with the cursor where it is now.
  ui::FileDropSource source(MK_LBUTTON, main);
  ASSERT_TRUE(SetCursorPos(150, 150));
  EXPECT_EQ(source.QueryContinueDrag(FALSE, MK_LBUTTON), DRAGDROP_S_CANCEL);
  ASSERT_TRUE(SetCursorPos(50, 50));
  EXPECT_EQ(source.QueryContinueDrag(FALSE, MK_LBUTTON), S_OK);
  void* object = nullptr;
  EXPECT_EQ(source.QueryInterface(IID_IDropSource, &object), S_OK);
  EXPECT_EQ(object, static_cast<IDropSource*>(&source));
  EXPECT_EQ(source.QueryInterface(IID_IDropTarget, &object), E_NOINTERFACE);
}

// The real drag with a hand-back window (the list views give the main
// window, so that their row drag goes on there): over that window nothing
// is dropped, beside it the files are dropped as copies.
TEST(ShellToolsTest, AFileDragIsHandedBackInsideItsWindowAndDropsBesideIt) {
  RecordingWindow main;
  ASSERT_TRUE(main.Create());
  SetWindowPos(main.hwnd(), HWND_TOPMOST, 100, 100, 400, 300, SWP_SHOWWINDOW);
  RecordingWindow window;
  ASSERT_TRUE(window.Create());
  FileDropTarget target;
  ASSERT_EQ(RegisterDragDrop(window.hwnd(), &target), S_OK);
  const std::vector<std::string> paths = {"C:\\曲\\表示.mp3"};
  struct Case {
    POINT at;  // inside the hand-back window, then beside it
    DWORD effect;
    std::vector<std::string> files;
  } cases[] = {
      {{200, 300}, DROPEFFECT_NONE, {}},
      {{600, 160}, DROPEFFECT_COPY, paths},
  };
  for (const Case& c : cases) {
    target.files.clear();
    SetWindowPos(window.hwnd(), HWND_TOPMOST, c.at.x - 20, c.at.y - 20, 40, 40, SWP_SHOWWINDOW);
    SetCursorPos(c.at.x, c.at.y);
    Pump();
    EXPECT_EQ(ui::Tools().fileDrag->DragFiles(WholePaths(paths), {MK_LBUTTON, main.hwnd()}), c.effect) << c.at.x;
    EXPECT_EQ(target.files, c.files);
  }
  RevokeDragDrop(window.hwnd());
}

TEST(ShellToolsTest, HelpWithAMissingFileSaysSoInsteadOfOpening) {
  TempFolder folder;
  RecordingMessages messages;
  const std::string file = folder.Join("velmodex.CHM");
  EXPECT_FALSE(ui::Tools().help->Show(nullptr, file, ui::HelpCommand::kContents, 0));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::kError);
  EXPECT_EQ(messages.shown[0].text, "ﾍﾙﾌﾟﾌｧｲﾙ " + file + " が見つかりません。");
}

TEST(ShellToolsTest, HelpWithoutTheHtmlHelpLibrarySaysSoInsteadOfOpening) {
  TempFolder folder;
  // The file has to exist, so that the refusal comes from the library and not from the search for
  // the file.
  folder.WriteFile("velmodex.CHM", "ITSF");
  RecordingMessages messages;
  const std::unique_ptr<ui::IHelp> help = ui::NewHtmlHelp(L"velmodex-no-such-hhctrl.ocx");
  for (ui::HelpCommand command : {ui::HelpCommand::kContents, ui::HelpCommand::kIndex, ui::HelpCommand::kContext})
    EXPECT_FALSE(help->Show(nullptr, folder.Join("velmodex.CHM"), command, 1001));
  // Each of the three commands reports the failure anew; the first message does not silence the
  // later ones.
  ASSERT_EQ(messages.shown.size(), 3u);
  EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::kError);
  EXPECT_EQ(messages.shown[0].text, "HTML ﾍﾙﾌﾟ (hhctrl.ocx) が見つからないため、ﾍﾙﾌﾟを表示できません。");
}

// What the real help tool asked of HTML Help.
struct HelpCall {
  std::string file;
  UINT command;
  DWORD_PTR data;
};
// Global because a plain function pointer carries no object to record into; tests clear it before
// they use it.
std::vector<HelpCall> g_helpCalls;
HWND WINAPI RecordHelpCall(HWND, LPCWSTR file, UINT command, DWORD_PTR data) {
  g_helpCalls.push_back({ui::Narrow(file), command, data});
  // A window handle that is not null counts as success, so Show answers true without any help
  // window.
  return reinterpret_cast<HWND>(1);
}

// A context opens its page by name; one the file does not know, the start
// page.
TEST(ShellToolsTest, HelpOpensAContextsPageByName) {
  TempFolder folder;
  folder.WriteFile("velmodex.CHM", "ITSF");
  const std::string file = folder.Join("velmodex.CHM");
  g_helpCalls.clear();
  const std::unique_ptr<ui::IHelp> help = ui::NewHtmlHelp(&RecordHelpCall);
  // Supplies the table that turns a context number into a page name.
  ui::SetHelpPages(&HelpPageOf);
  EXPECT_TRUE(help->Show(nullptr, file, ui::HelpCommand::kContext, IDH_PROPERTIES));
  EXPECT_TRUE(help->Show(nullptr, file, ui::HelpCommand::kContext, 9999));
  EXPECT_TRUE(help->Show(nullptr, file, ui::HelpCommand::kContents, 0));
  // Takes the table away again, for the last call here and for the tests that follow.
  ui::SetHelpPages(nullptr);
  EXPECT_TRUE(help->Show(nullptr, file, ui::HelpCommand::kContext, IDH_PROPERTIES));
  ASSERT_EQ(g_helpCalls.size(), 4u);
  EXPECT_EQ(g_helpCalls[0].file, file + "::/properties.htm");
  EXPECT_EQ(g_helpCalls[0].command, static_cast<UINT>(HH_DISPLAY_TOPIC));
  EXPECT_EQ(g_helpCalls[0].data, 0u);
  // 9999 has no page of its own and still opens as a topic, on the start page.
  EXPECT_EQ(g_helpCalls[1].file, file + "::/index.htm");
  EXPECT_EQ(g_helpCalls[2].file, file);
  EXPECT_EQ(g_helpCalls[2].command, static_cast<UINT>(HH_DISPLAY_TOC));
  EXPECT_EQ(g_helpCalls[3].file, file) << "no pages: the contents";
  EXPECT_EQ(g_helpCalls[3].command, static_cast<UINT>(HH_DISPLAY_TOC));
}

// The program runs in the catalogue folder; its help file sits beside it.
TEST(ShellToolsTest, HelpFindsABareFileNameBesideTheProgramWhenTheCurrentFolderHasNone) {
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring beside(program);
  // Cuts behind the last backslash and keeps it, so the file name can simply be appended.
  beside.resize(beside.find_last_of(L'\\') + 1);
  const std::wstring name = L"velmodex-help-test.CHM";
  HANDLE created = CreateFileW((beside + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(created, INVALID_HANDLE_VALUE);
  CloseHandle(created);
  TempFolder folder;
  wchar_t before[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, before);
  // The new folder is empty, so the first call can find the file only beside the program.
  ASSERT_TRUE(SetCurrentDirectoryW(WideOf(folder.path()).c_str()));
  RecordingMessages messages;
  g_helpCalls.clear();
  const std::unique_ptr<ui::IHelp> help = ui::NewHtmlHelp(&RecordHelpCall);
  EXPECT_TRUE(help->Show(nullptr, ui::Narrow(name.c_str()), ui::HelpCommand::kIndex, 0));
  // The current folder's file comes first.
  folder.WriteFile("velmodex-help-test.CHM", "ITSF");
  EXPECT_TRUE(help->Show(nullptr, ui::Narrow(name.c_str()), ui::HelpCommand::kContents, 0));
  // Neither here nor there; a path is only looked for where it says.
  EXPECT_FALSE(help->Show(nullptr, "velmodex-no-help.CHM", ui::HelpCommand::kContents, 0));
  EXPECT_FALSE(help->Show(nullptr, "sub\\velmodex-help-test.CHM", ui::HelpCommand::kContents, 0));
  // Both are undone before the asserts below: a failed assert leaves the test at once and would
  // leave the file behind, and the temporary folder cannot be removed while it is current.
  SetCurrentDirectoryW(before);
  DeleteFileW((beside + name).c_str());
  // Of the four calls, the two that found a file reached HTML Help and the other two each showed a
  // message.
  ASSERT_EQ(g_helpCalls.size(), 2u);
  EXPECT_EQ(g_helpCalls[0].file, ui::Narrow((beside + name).c_str()));
  EXPECT_EQ(g_helpCalls[0].command, static_cast<UINT>(HH_DISPLAY_INDEX));
  EXPECT_EQ(g_helpCalls[1].file, folder.Join("velmodex-help-test.CHM"));
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].text, "ﾍﾙﾌﾟﾌｧｲﾙ velmodex-no-help.CHM が見つかりません。");
}

TEST(ShellToolsTest, DoublesStandInAndTheRealToolsComeBack) {
  ui::IFileDialogs* real = ui::Tools().fileDialogs;
  {
    ShellToolDoubles doubles;
    doubles.fileDialogs.answers.push_back(Whole("C:\\a.rt"));
    ui::FileDialogRequest request;
    request.title = "読み込み";
    EXPECT_EQ(ui::Tools().fileDialogs->Run(nullptr, request).text, "C:\\a.rt");
    EXPECT_TRUE(ui::Tools().fileDialogs->Run(nullptr, request).empty());
    ASSERT_EQ(doubles.fileDialogs.requests.size(), 2u);
    EXPECT_EQ(doubles.fileDialogs.requests[0].title, "読み込み");
    doubles.folderBrowser.Choose(Whole("C:\\曲"));
    EXPECT_EQ(ui::Tools().folderBrowser->Browse(nullptr, "t", {"C:\\"}).folder.text, u8"C:\\曲");
    EXPECT_FALSE(ui::Tools().folderBrowser->Browse(nullptr, "t", {"C:\\"}).chosen);
  }
  EXPECT_EQ(ui::Tools().fileDialogs, real);
}

}  // namespace
