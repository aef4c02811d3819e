#pragma once

// Another process that holds a file open without sharing (tools/holdfile),
// for as long as this object lives.
#include <windows.h>

#include <string>

#include "platform/CodePage.h"

class HeldFile {
 public:
  // path: Windows path, code page 932. held() tells whether it worked.
  explicit HeldFile(const std::string& path) : path_(Wide(path)) {
    wchar_t self[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring tool(self, n);
    // unit_tests.exe is in <build>/tests/unit, the tool in <build>/tools/holdfile.
    for (int up = 0; up < 3; ++up) tool.erase(tool.find_last_of(L'\\'));
    tool += L"\\tools\\holdfile\\holdfile.exe";
    std::wstring command = L"\"" + tool + L"\" \"" + path_ + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(tool.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_))
      return;
    CloseHandle(process_.hThread);
    started_ = true;
    const std::wstring marker = path_ + L".held";
    for (int waited = 0; waited < 20000; waited += 10) {
      if (GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES) {
        held_ = true;
        break;
      }
      if (WaitForSingleObject(process_.hProcess, 10) == WAIT_OBJECT_0) break;
    }
  }
  ~HeldFile() { Release(); }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  bool held() const { return held_; }

  // Lets the other process close the file and waits for it to end.
  void Release() {
    if (!started_) return;
    HANDLE release = CreateFileW((path_ + L".release").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (release != INVALID_HANDLE_VALUE) CloseHandle(release);
    WaitForSingleObject(process_.hProcess, 20000);
    CloseHandle(process_.hProcess);
    DeleteFileW((path_ + L".release").c_str());
    DeleteFileW((path_ + L".held").c_str());
    started_ = held_ = false;
  }

 private:
  static std::wstring Wide(const std::string& cp932) {
    const std::u16string wide = platform::Cp932ToUtf16(cp932);
    return std::wstring(wide.begin(), wide.end());
  }

  std::wstring path_;
  PROCESS_INFORMATION process_{};
  bool started_ = false;
  bool held_ = false;
};
