// A pretend Winamp (built with PLAYER_DOUBLE_WINAMP) or SCMPX: a window of
// the player's class that answers the player's window messages from a
// playlist kept in this process, and logs every message it receives. It
// never plays anything; "playing" is a flag.
//
// Environment: VEL_PLAYER_LOG the log file; VEL_PLAYER_DELAY_MS a wait
// before the window exists (a player that starts slowly);
// VEL_PLAYER_SHOW=minimised or normal shows the window so. The Winamp
// double answers its version as 5.66, which takes whole names (copy-data
// kind 1100, UTF-16); VEL_WINAMP_VERSION (hex, "2095" for 2.95) makes it an
// older one that ignores them, as such a Winamp would. As 5.66 it also
// gives each entry's title in UTF-16 (WM_USER 213).

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "DoubleLog.h"

namespace {

#ifdef PLAYER_DOUBLE_WINAMP
const wchar_t kClass[] = L"Winamp v1.x";
#else
const wchar_t kClass[] = L"SCMPX";
#endif

constexpr UINT kUser = 0x400;
constexpr int kTrackSeconds = 180;
// Entry index whose text address cannot be read: tests of a failed copy.
constexpr WPARAM kUnreadableEntry = 999;

// Entries are longer than the 260 units a reader copies, so that a copy
// from any entry stays inside this process's memory.
struct Entry {
  char file[320];
  char title[320];
  wchar_t wideTitle[320];
};
Entry entries[64];
int count = 0;
int current = 0;
#ifdef PLAYER_DOUBLE_WINAMP
LRESULT version = 0x5066;
constexpr LRESULT kFirstWideVersion = 0x5030;
#endif
bool playing = false;
int positionMs = 0;
#ifndef PLAYER_DOUBLE_WINAMP
char pending[320];  // the name arriving byte by byte
std::size_t pendingLength = 0;
#endif
DoubleLog* logFile = nullptr;

bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Winamp shows a file's name as its title.
void SetTitle(Entry* entry) {
  const char* name = entry->file;
  for (const char* p = entry->file; *p; ++p) {
    if (IsLead(static_cast<unsigned char>(*p)) && p[1]) {
      ++p;
      continue;
    }
    if (*p == '\\') name = p + 1;
  }
  std::strncpy(entry->title, name, sizeof entry->title - 1);
  MultiByteToWideChar(932, 0, entry->title, -1, entry->wideTitle, 319);
}

Entry* NewEntry() {
  if (count == static_cast<int>(sizeof entries / sizeof entries[0])) return nullptr;
  Entry& entry = entries[count++];
  std::memset(&entry, 0, sizeof entry);
  return &entry;
}

void Append(const char* name, std::size_t length) {
  Entry* entry = NewEntry();
  if (!entry) return;
  if (length > sizeof entry->file - 1) length = sizeof entry->file - 1;
  std::memcpy(entry->file, name, length);
  SetTitle(entry);
  logFile->Line("added %s", DoubleLog::Hex(entry->file, length).c_str());
}

#ifdef PLAYER_DOUBLE_WINAMP
// A file added by its whole name: the log has it in UTF-8, and whether this
// process can open it; the playlist's narrow texts are its code page 932
// form, as a player's narrow interface gives them.
void AppendWide(const wchar_t* name, std::size_t length) {
  const std::wstring text(name, length);
  char utf8[1024] = {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8, sizeof utf8, nullptr, nullptr);
  const HANDLE file =
      CreateFileW(text.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  const bool opens = file != INVALID_HANDLE_VALUE;
  if (opens) CloseHandle(file);
  logFile->Line("addedw %s%s", DoubleLog::Hex(utf8, size > 0 ? size - 1 : 0).c_str(), opens ? " opens" : "");
  Entry* entry = NewEntry();
  if (!entry) return;
  WideCharToMultiByte(932, 0, text.c_str(), -1, entry->file, sizeof entry->file - 1, nullptr, nullptr);
  SetTitle(entry);
  // The wide title is the whole name's, not its code page 932 form's.
  const std::size_t slash = text.rfind(L'\\');
  const std::wstring title = slash == std::wstring::npos ? text : text.substr(slash + 1);
  std::memset(entry->wideTitle, 0, sizeof entry->wideTitle);
  wcsncpy(entry->wideTitle, title.c_str(), 319);
}
#endif

enum class Text { kFile, kTitle, kWideTitle };

LRESULT EntryAddress(WPARAM index, Text text) {
  if (index == kUnreadableEntry) return 0x1000;
  if (index >= static_cast<WPARAM>(count)) return 0;
  const Entry& entry = entries[index];
  switch (text) {
    case Text::kFile: return reinterpret_cast<LRESULT>(entry.file);
    case Text::kTitle: return reinterpret_cast<LRESULT>(entry.title);
    case Text::kWideTitle: return reinterpret_cast<LRESULT>(entry.wideTitle);
  }
  return 0;
}

void Transport(WPARAM id) {
#ifdef PLAYER_DOUBLE_WINAMP
  const WPARAM previous = 40044, play = 40045, pause = 40046, stop = 40047, next = 40048;
#else
  const WPARAM previous = 40024, play = 40021, pause = 0, stop = 40022, next = 40023;
#endif
  if (id == play && count > 0) playing = true;
  if (id == pause && pause != 0) playing = !playing;
  if (id == stop) {
    playing = false;
    positionMs = 0;
  }
  if (id == previous && current > 0) --current;
  if (id == next && current + 1 < count) ++current;
}

LRESULT Request(WPARAM wParam, LPARAM lParam) {
  switch (lParam) {
#ifdef PLAYER_DOUBLE_WINAMP
    case 0: return version;
#endif
#ifndef PLAYER_DOUBLE_WINAMP
    case 100: {
      const char byte = static_cast<char>(wParam & 0xFF);
      if (byte == '\0') {
        if (pendingLength > 0) Append(pending, pendingLength);
        pendingLength = 0;
      } else if (pendingLength < sizeof pending) {
        pending[pendingLength++] = byte;
      }
      return 0;
    }
    case 102: playing = count > 0; return 0;
#endif
    case 101:
      count = 0;
      current = 0;
      playing = false;
      return 0;
    case 105:
      if (wParam == 1) return count > 0 ? kTrackSeconds : -1;
      return playing ? positionMs : 0;
#ifdef PLAYER_DOUBLE_WINAMP
    case 106:
      if (!playing) return -1;
      if (static_cast<int>(wParam) > kTrackSeconds * 1000) return 1;
      positionMs = static_cast<int>(wParam);
      return 0;
    case 121:
      if (wParam < static_cast<WPARAM>(count)) current = static_cast<int>(wParam);
      return 0;
    case 212: return EntryAddress(wParam, Text::kTitle);
    // An older Winamp does not know the request.
    case 213: return version >= kFirstWideVersion ? EntryAddress(wParam, Text::kWideTitle) : 0;
#endif
    case 124: return count;
    case 125: return current;
    case 211: return EntryAddress(wParam, Text::kFile);
  }
  return 0;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  logFile->Line("msg %04X w=%llX l=%llX", message, static_cast<unsigned long long>(wParam),
                static_cast<unsigned long long>(lParam));
  switch (message) {
    case kUser: return Request(wParam, lParam);
    case WM_COMMAND: Transport(LOWORD(wParam)); return 0;
#ifdef PLAYER_DOUBLE_WINAMP
    case WM_COPYDATA: {
      const COPYDATASTRUCT* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      logFile->Line("copydata kind=%llu size=%lu data=%s", static_cast<unsigned long long>(record->dwData),
                    record->cbData, DoubleLog::Hex(record->lpData, record->cbData).c_str());
      if (record->dwData == 100 && record->cbData > 0) {
        const char* text = static_cast<const char*>(record->lpData);
        Append(text, strnlen(text, record->cbData));
        return TRUE;
      }
      // An older Winamp knows no whole names: the record goes unanswered.
      if (record->dwData == 1100 && version >= kFirstWideVersion && record->cbData >= sizeof(wchar_t)) {
        const wchar_t* text = static_cast<const wchar_t*>(record->lpData);
        AppendWide(text, wcsnlen(text, record->cbData / sizeof(wchar_t)));
        return TRUE;
      }
      return FALSE;
    }
#endif
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  DoubleLog log;
  logFile = &log;
  wchar_t value[64];
  if (GetEnvironmentVariableW(L"VEL_PLAYER_DELAY_MS", value, 64) > 0) Sleep(std::wcstoul(value, nullptr, 10));
#ifdef PLAYER_DOUBLE_WINAMP
  if (GetEnvironmentVariableW(L"VEL_WINAMP_VERSION", value, 64) > 0)
    version = static_cast<LRESULT>(std::wcstoul(value, nullptr, 16));
#endif

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kClass;
  if (!RegisterClassW(&windowClass)) return 1;
  HWND window =
      CreateWindowExW(0, kClass, kClass, WS_OVERLAPPEDWINDOW, 10, 10, 300, 120, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  // Hidden unless asked: Wine takes two seconds to destroy a window that
  // was shown, and the tests start and close many doubles.
  if (GetEnvironmentVariableW(L"VEL_PLAYER_SHOW", value, 64) > 0)
    ShowWindow(window, value[0] == L'm' ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE);
  log.Line("ready pid=%lu", GetCurrentProcessId());

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  log.Line("exit");
  return 0;
}
