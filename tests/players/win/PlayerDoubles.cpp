/*
 * Starts, watches and ends the player doubles, and reads the logs they write. Settings reach a
 * double through this process's environment, which a child copies when it starts, so they must be
 * set beforehand. Since a double writes its log at its own pace, WaitForLine and WaitForWindow
 * poll with a time limit, while ReadLog and ProtocolMessages take the log as it stands.
 */
#include "win/PlayerDoubles.h"

#include <string>

#include "platform/File.h"
#include "platform/win/WinText.h"

std::string BesideTests(const std::string& name) {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring folder(self, length);
  // Keeps the last backslash, so the name can be appended directly. The search runs on wide text,
  // where a Japanese character's second byte cannot pass for a backslash.
  folder.erase(folder.find_last_of(L'\\') + 1);
  return platform::win::Narrow(folder.c_str()) + name;
}

void SetDoubleEnvironment(const char* name, const std::string& value) {
  // A null value removes the variable, so an empty text means "not set".
  SetEnvironmentVariableW(platform::win::Wide(name).c_str(),
                          value.empty() ? nullptr : platform::win::Wide(value.c_str()).c_str());
}

PlayerDouble::PlayerDouble(const std::string& exe, const std::string& logPath, const std::vector<std::string>& extra) {
  SetDoubleEnvironment("VEL_PLAYER_LOG", logPath);
  for (const std::string& setting : extra) {
    // Split at the first "=", so a value may contain further ones.
    const std::size_t equals = setting.find('=');
    SetDoubleEnvironment(setting.substr(0, equals).c_str(), setting.substr(equals + 1));
  }
  std::wstring commandLine = L"\"" + platform::win::Wide(BesideTests(exe).c_str()) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // The command line is a writable buffer because CreateProcessW may change it.
  CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_);
  // The child has its copy by now; removing the extras keeps them from players started later. The
  // log's path stays set.
  for (const std::string& setting : extra) SetDoubleEnvironment(setting.substr(0, setting.find('=')).c_str(), "");
}

// A double that does not end within Close's five seconds is terminated, so it cannot outlive its
// test.
PlayerDouble::~PlayerDouble() {
  if (process_.hProcess == nullptr) return;
  if (!Close()) TerminateProcess(process_.hProcess, 1);
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

// Tries for about 10 seconds (200 times 50 ms). The owner is compared because another process may
// have a window of the same class.
bool PlayerDouble::WaitForWindow(const wchar_t* className) {
  if (process_.hProcess == nullptr) return false;
  for (int i = 0; i < 200; ++i) {
    HWND window = FindWindowW(className, nullptr);
    DWORD owner = 0;
    if (window && GetWindowThreadProcessId(window, &owner) && owner == process_.dwProcessId) {
      window_ = window;
      return true;
    }
    Sleep(50);
  }
  return false;
}

// True also when the process had already ended. Without a window from WaitForWindow no close is
// posted, and this only waits.
bool PlayerDouble::Close() {
  if (process_.hProcess == nullptr) return false;
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0) return true;
  if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
  return WaitForSingleObject(process_.hProcess, 5000) == WAIT_OBJECT_0;
}

// A log that cannot be opened gives no lines. A last line still without its line end is left out,
// so a half-written one is not returned.
std::vector<std::string> ReadLog(const std::string& logPath) {
  std::vector<std::string> lines;
  platform::File file;
  if (file.Open(logPath.c_str(), platform::File::kRead) != 0) return lines;
  std::string bytes;
  char block[4096];
  std::size_t done = 0;
  while (file.Read(block, sizeof block, &done) == 0 && done > 0) bytes.append(block, done);
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}

std::vector<std::string> ProtocolMessages(const std::string& logPath) {
  std::vector<std::string> out;
  for (const std::string& line : ReadLog(logPath))
    if (line.rfind("msg 0400 ", 0) == 0 || line.rfind("msg 0111 ", 0) == 0 || line.rfind("copydata ", 0) == 0 ||
        line.rfind("msg 0112 ", 0) == 0)
      out.push_back(line);
  return out;
}

bool WaitForLine(const std::string& logPath, const std::string& line) {
  for (int i = 0; i < 100; ++i) {
    for (const std::string& got : ReadLog(logPath))
      if (got == line) return true;
    Sleep(50);
  }
  return false;
}

// The bytes are taken as unsigned, so that 0x95 gives the digits 9 and 5 and not a negative index.
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

void CloseAllOfClass(const wchar_t* className) {
  for (int i = 0; i < 10; ++i) {
    HWND window = FindWindowW(className, nullptr);
    if (window == nullptr) return;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // Opened before the close is posted, so that the process can still be waited for if it ends at
    // once.
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, processId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (process) {
      if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) TerminateProcess(process, 1);
      // Termination is not immediate; this waits until the process is really gone before the next
      // window is looked for.
      WaitForSingleObject(process, 5000);
      CloseHandle(process);
    }
  }
}
