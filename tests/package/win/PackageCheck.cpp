// package_check PROGRAM ABOUT-TEXT: starts an unpacked Velmodex.exe in its
// own folder, as a double click would, twice. The first time it checks what
// a new user meets: the first-start messages, beginning with the one about
// the missing settings file (each answered with OK), the main window, the
// about box with the given text, and a normal end that writes the settings
// file beside the program. The second time, a returning user's, no message
// box comes before the main window. Prints what it sees; exit status 0 when
// all of it holds.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const wchar_t kFirstStart[] = L"ｼｽﾃﾑﾃﾞｰﾀ読み込み中にﾌｧｲﾙｴﾗｰが発生しました。\nｼｽﾃﾑﾃﾞｰﾀは初期化されました。";
constexpr WPARAM kAboutCommand = 57664;  // ID_APP_ABOUT

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
  out.resize(size - 1);
  return out;
}

std::wstring TextOf(HWND window) {
  wchar_t text[1024] = {};
  SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr);
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

struct Search {
  DWORD pid;
  HWND frame = nullptr;
  HWND dialog = nullptr;
};

BOOL CALLBACK Look(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != search->pid) return TRUE;
  if (GetPropW(window, L"Velmodex") && ClassOf(window) == L"VelmodexMainFrame") search->frame = window;
  if (IsWindowVisible(window) && ClassOf(window) == L"#32770") search->dialog = window;
  return TRUE;
}

Search LookFor(DWORD pid) {
  Search search{pid};
  EnumWindows(&Look, reinterpret_cast<LPARAM>(&search));
  return search;
}

BOOL CALLBACK CollectTexts(HWND child, LPARAM lParam) {
  reinterpret_cast<std::vector<std::wstring>*>(lParam)->push_back(TextOf(child));
  return TRUE;
}

// Presses a dialog's button from outside and waits until the dialog is gone.
bool Press(HWND dialog, int button) {
  HWND control = GetDlgItem(dialog, button);
  if (!control) return false;
  PostMessageW(control, BM_CLICK, 0, 0);
  for (int i = 0; i < 200 && IsWindow(dialog); ++i) Sleep(25);
  return !IsWindow(dialog);
}

std::wstring MessageOf(HWND box) {
  HWND text = GetDlgItem(box, 0xFFFF);
  return text ? TextOf(text) : L"(no text)";
}

class Run {
 public:
  ~Run() {
    if (process_.hProcess) {
      if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 1);
      CloseHandle(process_.hProcess);
      CloseHandle(process_.hThread);
    }
  }

  // Starts the program in folder and answers every message box with OK
  // until the main window shows; false (and why) when it does not.
  bool Start(const std::wstring& program, const std::wstring& folder) {
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &process_)) {
      return Problem("the program did not start");
    }
    for (int waited = 0; waited < 20000; waited += 50) {
      if (WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0) return Problem("the program ended early");
      const Search seen = LookFor(process_.dwProcessId);
      if (seen.dialog) {
        boxes.push_back(MessageOf(seen.dialog));
        std::printf("message box: %s\n", Utf8(boxes.back()).c_str());
        if (boxes.size() > 8) return Problem("message boxes without end");
        if (!Press(seen.dialog, IDOK)) return Problem("the message box did not close with OK");
      } else if (seen.frame && IsWindowVisible(seen.frame)) {
        frame = seen.frame;
        std::printf("main window: %s\n", Utf8(TextOf(frame)).c_str());
        return true;
      } else {
        Sleep(50);
      }
    }
    return Problem("no main window");
  }

  // The about box from the help menu shows text.
  bool AboutShows(const std::wstring& text) {
    PostMessageW(frame, WM_COMMAND, kAboutCommand, 0);
    HWND about = nullptr;
    for (int waited = 0; !about && waited < 10000; waited += 50) {
      about = LookFor(process_.dwProcessId).dialog;
      if (!about) Sleep(50);
    }
    if (!about) return Problem("no about box");
    Sleep(300);  // its controls are filled while it opens
    std::vector<std::wstring> texts;
    EnumChildWindows(about, &CollectTexts, reinterpret_cast<LPARAM>(&texts));
    bool found = false;
    for (const std::wstring& shown : texts) {
      // Pictures have a resource number, not a text.
      if (!shown.empty() && shown[0] != 0xFFFF) std::printf("about box: %s\n", Utf8(shown).c_str());
      found = found || shown == text;
    }
    if (!found) return Problem("the about box does not show the version");
    return Press(about, IDOK) || Problem("the about box did not close with OK");
  }

  // Closes the main window; the end saves the settings, and a message box
  // there would keep the program open.
  bool Close() {
    PostMessageW(frame, WM_CLOSE, 0, 0);
    for (int waited = 0; WaitForSingleObject(process_.hProcess, 50) == WAIT_TIMEOUT; waited += 50) {
      if (HWND box = LookFor(process_.dwProcessId).dialog) {
        std::printf("message box: %s\n", Utf8(MessageOf(box)).c_str());
        return Problem("a message box at the end");
      }
      if (waited > 15000) return Problem("the program did not end");
    }
    DWORD code = 1;
    GetExitCodeProcess(process_.hProcess, &code);
    std::printf("ended with %lu\n", code);
    return code == 0 || Problem("the program ended with an error");
  }

  static bool Problem(const char* what) {
    std::printf("problem: %s\n", what);
    return false;
  }

  std::vector<std::wstring> boxes;
  HWND frame = nullptr;

 private:
  PROCESS_INFORMATION process_ = {};
};

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: package_check PROGRAM ABOUT-TEXT\n");
    return 2;
  }
  const std::wstring program = argv[1], aboutText = argv[2];
  const std::wstring folder = program.substr(0, program.find_last_of(L"\\/"));
  const std::wstring settings = folder + L"\\Velmodex.ini";
  std::printf("%s\n", Utf8(program).c_str());
  if (Exists(settings)) return Run::Problem("the unpacked folder already has Velmodex.ini"), 1;

  std::printf("-- first start\n");
  {
    Run first;
    if (!first.Start(program, folder)) return 1;
    if (first.boxes.empty() || first.boxes[0] != kFirstStart) {
      return Run::Problem("the first start does not begin with the message about the settings file"), 1;
    }
    if (!first.AboutShows(aboutText) || !first.Close()) return 1;
    if (!Exists(settings)) return Run::Problem("no Velmodex.ini beside the program after the end"), 1;
  }
  std::printf("-- second start\n");
  Run second;
  if (!second.Start(program, folder)) return 1;
  if (!second.boxes.empty()) return Run::Problem("message boxes at the second start"), 1;
  return second.Close() ? 0 : 1;
}
