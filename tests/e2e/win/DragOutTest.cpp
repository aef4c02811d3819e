// Dragging a group of the media tree out of the real program: the mouse
// picks up an album and lets it go over a window of this process, whose
// drop target records what the program's OLE drag offered and dropped.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <ole2.h>
#include <shellapi.h>

#include <algorithm>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "CatalogueRun.h"
#include "E2eSupport.h"
#include "platform/CodePage.h"

using namespace e2e;

namespace {

// What the drop target was told, in the order of the calls.
struct DropRecord {
  int enters = 0;
  int leaves = 0;
  int drops = 0;
  DWORD enterOffered = 0;  // the effects the first DragEnter offered
  DWORD overOffered = 0;   // every effect any DragOver offered
  DWORD dropOffered = 0;
  bool enterHasFiles = false;  // the data offered CF_HDROP when it came in
  std::vector<std::string> files;
};

std::string EffectText(DWORD effect) {
  std::string text;
  if (effect & DROPEFFECT_COPY) text += " copy";
  if (effect & DROPEFFECT_MOVE) text += " move";
  if (effect & DROPEFFECT_LINK) text += " link";
  return text.empty() ? " none" : text;
}

// A top-level window of this process registered as a drop target. It runs
// on a thread of its own that pumps messages as long as the window lives:
// the program's drag calls the target through that thread's apartment, so
// the test's own thread is free to move the mouse and to wait.
class DropWindow : public IDropTarget {
 public:
  DropWindow() = default;
  DropWindow(const DropWindow&) = delete;
  DropWindow& operator=(const DropWindow&) = delete;
  ~DropWindow() { Close(); }

  bool Open(const RECT& area) {
    area_ = area;
    ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, &DropWindow::Run, this, 0, &threadId_);
    if (!thread_) return false;
    HANDLE waits[] = {ready_, thread_};
    WaitForMultipleObjects(2, waits, FALSE, 10000);
    return registered_;
  }

  // Ends the thread; it takes the window and its registration with it.
  void Close() {
    if (thread_) {
      PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
      const bool ended = WaitForSingleObject(thread_, 10000) == WAIT_OBJECT_0;
      EXPECT_TRUE(ended) << "the drop window's thread did not end";
      if (!ended) TerminateThread(thread_, 1);
      CloseHandle(thread_);
      thread_ = nullptr;
    }
    if (ready_) CloseHandle(ready_);
    ready_ = nullptr;
  }

  HWND hwnd() const { return window_; }
  DropRecord Record() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return record_;
  }

  // IDropTarget: this object lives on the test's stack.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
      *object = static_cast<IDropTarget*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    FORMATETC drop = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    const bool hasFiles = data && data->QueryGetData(&drop) == S_OK;
    Update([&](DropRecord& r) {
      if (r.enters++ == 0) r.enterOffered = *effect;
      r.enterHasFiles = hasFiles;
    });
    *effect = Wanted(*effect);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
    Update([&](DropRecord& r) { r.overOffered |= *effect; });
    *effect = Wanted(*effect);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override {
    Update([](DropRecord& r) { ++r.leaves; });
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    std::vector<std::string> files;
    FORMATETC drop = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    if (data && data->GetData(&drop, &medium) == S_OK) {
      auto* block = static_cast<HDROP>(medium.hGlobal);
      const UINT count = DragQueryFileW(block, 0xFFFFFFFF, nullptr, 0);
      for (UINT i = 0; i < count; ++i) {
        wchar_t path[MAX_PATH] = {};
        DragQueryFileW(block, i, path, MAX_PATH);
        files.push_back(Narrow(path));
      }
      ReleaseStgMedium(&medium);
    }
    const DWORD offered = *effect;
    Update([&](DropRecord& r) {
      ++r.drops;
      r.dropOffered = offered;
      r.files = files;
    });
    *effect = Wanted(offered);
    return S_OK;
  }

 private:
  // Like a folder on the same drive: a move when the source allows one.
  static DWORD Wanted(DWORD offered) {
    if (offered & DROPEFFECT_MOVE) return DROPEFFECT_MOVE;
    return offered & DROPEFFECT_COPY;
  }

  template <typename Change>
  void Update(Change change) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      change(record_);
    }
    InvalidateRect(window_, nullptr, TRUE);
  }

  // What the window shows, so that a screenshot tells how far the drag got.
  std::wstring Text() const {
    const DropRecord r = Record();
    std::ostringstream text;
    text << "drop target\nenter " << r.enters << ":" << EffectText(r.enterOffered)
         << "\nover:" << EffectText(r.overOffered) << "\ndrop " << r.drops << ":" << EffectText(r.dropOffered);
    std::wstring out = Wide(text.str().c_str());
    for (const std::string& file : r.files) {
      const std::size_t slash = file.find_last_of('\\');
      out += L"\n" + Wide(file.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
    }
    return out;
  }

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<DropWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_PAINT && self) {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      InflateRect(&client, -6, -6);
      HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
      const std::wstring text = self->Text();
      DrawTextW(dc, text.c_str(), -1, &client, DT_LEFT | DT_TOP | DT_NOPREFIX);
      SelectObject(dc, old);
      EndPaint(window, &paint);
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  static DWORD WINAPI Run(void* parameter) {
    auto* self = static_cast<DropWindow*>(parameter);
    const bool ole = SUCCEEDED(OleInitialize(nullptr));
    WNDCLASSW type = {};
    type.lpfnWndProc = &DropWindow::WindowProc;
    type.hInstance = GetModuleHandleW(nullptr);
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    type.lpszClassName = L"VelmodexE2eDropWindow";
    RegisterClassW(&type);  // already there from an earlier test is fine
    const RECT& a = self->area_;
    // Not activated: the program keeps the foreground, as a user's
    // Explorer window beside it would not take it during the drag either.
    HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, type.lpszClassName, L"drop",
                                  WS_POPUP | WS_BORDER, a.left, a.top, a.right - a.left, a.bottom - a.top, nullptr,
                                  nullptr, type.hInstance, nullptr);
    if (window) {
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
      self->window_ = window;
      ShowWindow(window, SW_SHOWNOACTIVATE);
      UpdateWindow(window);
      self->registered_ = ole && RegisterDragDrop(window, self) == S_OK;
    }
    SetEvent(self->ready_);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (window) {
      if (self->registered_) RevokeDragDrop(window);
      DestroyWindow(window);
    }
    if (ole) OleUninitialize();
    return 0;
  }

  RECT area_ = {};
  HANDLE ready_ = nullptr;
  HANDLE thread_ = nullptr;
  DWORD threadId_ = 0;
  HWND window_ = nullptr;
  bool registered_ = false;
  mutable std::mutex mutex_;
  DropRecord record_;
};

// The item's label rectangle in screen coordinates; the item must be shown.
bool ItemScreenRect(HWND tree, HTREEITEM item, RECT* rect) {
  RemoteMemory memory(tree);
  if (!memory.ok()) return false;
  // TVM_GETITEMRECT takes the item in the rectangle it fills.
  if (!memory.Write(&item, sizeof item)) return false;
  if (!SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(memory.StructAddress()))) return false;
  if (!memory.Read(rect, sizeof *rect)) return false;
  MapWindowPoints(tree, nullptr, reinterpret_cast<POINT*>(rect), 2);
  return rect->right > rect->left && rect->bottom > rect->top;
}

void MouseTo(POINT at) {
  SetCursorPos(at.x, at.y);
  mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
  Sleep(30);
}

void MouseAlong(POINT from, POINT to, int steps) {
  for (int step = 1; step <= steps; ++step)
    MouseTo({from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps});
}

// The left button of a drag. Whatever way the test leaves, the button goes
// up, and a drag the target has not seen end is cancelled with Escape, so a
// failing drag never leaves the program in its drag loop.
class HeldButton {
 public:
  explicit HeldButton(const DropWindow& target) : target_(target) {}
  ~HeldButton() {
    const bool wasDown = down_;
    Release();
    if (!wasDown) return;
    const bool seen = target_.Record().enters > 0;
    if (seen && WaitUntil([&] { return Over(); }, 3000)) return;
    keybd_event(VK_ESCAPE, 0, 0, 0);
    keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
    if (seen)
      EXPECT_TRUE(WaitUntil([&] { return Over(); }, 3000)) << "the drag did not end on Escape";
    else
      Sleep(300);
  }
  void Press() {
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    down_ = true;
    Sleep(100);
  }
  void Release() {
    if (!down_) return;
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    down_ = false;
  }

 private:
  // The target has seen the drag leave or drop every time it came in.
  bool Over() const {
    const DropRecord r = target_.Record();
    return r.enters > 0 && r.drops + r.leaves >= r.enters;
  }

  const DropWindow& target_;
  bool down_ = false;
};

// The full paths the list file holds for the items of album, in list
// order, from the CLI's dump (JSON lines in UTF-8) as code page 932.
std::vector<std::string> AlbumPaths(const std::string& dump, const std::string& album) {
  std::vector<std::string> paths;
  std::istringstream lines(dump);
  std::string line;
  while (std::getline(lines, line)) {
    if (JsonText(line, "album") != album) continue;
    std::string path = JsonText(line, "path");
    for (std::size_t at = path.find("\\\\"); at != std::string::npos; at = path.find("\\\\", at + 1)) path.erase(at, 1);
    paths.push_back(platform::Utf8ToCp932(path));
  }
  return paths;
}

POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

}  // namespace

// An album dragged out of the tree with the mouse and let go over another
// program's window drops exactly its files, offered as a copy and never as
// a move, and the program's list stays as it was.
TEST(DragOut, AnAlbumDraggedOntoAnotherProgramsWindowDropsItsFilesAsCopies) {
  const std::wstring folder = NewFolder();
  ASSERT_NO_FATAL_FAILURE(WriteCatalogueSettings(folder));
  // A name with a 0x5C second byte (表): a double-byte path must reach the
  // other program whole.
  const std::wstring music = WriteMusic(
      folder, {{"ソナタ表", "Ann", "First", 1}, {"Bravo", "Bob", "First", 2}, {"Charlie", "Cid", "Second", 1}});
  std::string out;
  ASSERT_EQ(RunCli(folder, L"scan -q \"" + music + L"\"", &out), 0) << out;
  const std::vector<std::wstring> lists = FilesEndingIn(folder, L".MLF");
  ASSERT_EQ(lists.size(), 1u) << out;
  std::string dump;
  ASSERT_EQ(RunCli(folder, L"dump \"" + lists[0] + L"\"", &dump), 0) << dump;
  const std::vector<std::string> album = AlbumPaths(dump, "First");
  ASSERT_EQ(album.size(), 2u) << dump;
  for (const char* name : {"\\ソナタ表.mp3", "\\Bravo.mp3"}) {
    const std::string expected = Narrow(music.c_str()) + name;
    EXPECT_NE(std::find(album.begin(), album.end(), expected), album.end()) << expected;
  }
  const std::string listBefore = ReadBytes(lists[0]);

  Program program;
  ASSERT_TRUE(program.Start(folder));
  HWND frame = WaitForMainWindow(program.Pid());
  ASSERT_NE(frame, nullptr);
  const Views views = ViewsOf(frame);
  ASSERT_NE(views.tree, nullptr);
  HTREEITEM group = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (group = FindTreeItem(views.tree, "First")) != nullptr; }))
      << TreeDump(views.tree);
  SendMessageW(views.tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(group));
  RECT itemRect = {};
  ASSERT_TRUE(WaitUntil([&] { return ItemScreenRect(views.tree, group, &itemRect); }, 5000));
  const std::string treeBefore = TreeDump(views.tree);

  // The drop window sits beside the program's frame, on the screen.
  RECT frameRect;
  GetWindowRect(frame, &frameRect);
  const RECT dropArea = {frameRect.right + 20, frameRect.top + 120, frameRect.right + 220, frameRect.top + 420};
  ASSERT_LE(dropArea.right, GetSystemMetrics(SM_CXSCREEN));
  DropWindow target;
  ASSERT_TRUE(target.Open(dropArea));

  {
    HeldButton button(target);
    const POINT start = Centre(itemRect);
    const POINT insideEdge = {frameRect.right - 30, Centre(frameRect).y};
    const POINT over = Centre(dropArea);
    MouseTo(start);
    button.Press();
    // Over the program first (the tree, then the list views), then out.
    MouseAlong(start, insideEdge, 16);
    MouseAlong(insideEdge, over, 6);
    bool entered = false;
    for (int i = 0; i < 100 && !entered; ++i) {
      MouseTo({over.x + i % 2, over.y});
      entered = target.Record().enters > 0;
    }
    ASSERT_TRUE(entered) << "the drag never reached the drop window";
    Sleep(200);  // the window has drawn what it was offered
    RECT shot;
    UnionRect(&shot, &frameRect, &dropArea);
    EXPECT_TRUE(WriteBitmap(ScreenshotPath(L"e2e-drag-out.bmp"), shot));
    button.Release();
    EXPECT_TRUE(WaitUntil([&] { return target.Record().drops > 0; }, 5000)) << "no drop";
  }

  const DropRecord seen = target.Record();
  EXPECT_EQ(seen.enters, 1);
  EXPECT_EQ(seen.drops, 1);
  EXPECT_TRUE(seen.enterHasFiles);
  EXPECT_EQ(seen.enterOffered, static_cast<DWORD>(DROPEFFECT_COPY)) << EffectText(seen.enterOffered);
  EXPECT_EQ(seen.overOffered & ~static_cast<DWORD>(DROPEFFECT_COPY), 0u) << EffectText(seen.overOffered);
  EXPECT_EQ(seen.dropOffered, static_cast<DWORD>(DROPEFFECT_COPY)) << EffectText(seen.dropOffered);
  EXPECT_EQ(seen.files, album);

  // The group was not taken for a media list being moved.
  EXPECT_EQ(TreeDump(views.tree), treeBefore);
  EXPECT_EQ(CloseAnswering(program, frame), std::vector<std::string>{});
  EXPECT_TRUE(ReadBytes(lists[0]) == listBefore) << "the list file changed";
  target.Close();
}
