#pragma once

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <string>

// The log the tests read: the file named by VEL_PLAYER_LOG, one line per
// event, appended and written through at once so that a test sees a line
// as soon as the message that caused it has been answered.
class DoubleLog {
 public:
  DoubleLog() {
    wchar_t path[1024];
    const DWORD length = GetEnvironmentVariableW(L"VEL_PLAYER_LOG", path, 1024);
    if (length == 0 || length >= 1024) return;
    file_ = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  ~DoubleLog() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }

  void Line(const char* format, ...) {
    char text[2048];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(text, sizeof text - 2, format, arguments);
    va_end(arguments);
    if (length < 0) return;
    if (length > static_cast<int>(sizeof text) - 3) length = sizeof text - 3;
    text[length++] = '\r';
    text[length++] = '\n';
    DWORD written = 0;
    if (file_ != INVALID_HANDLE_VALUE) WriteFile(file_, text, length, &written, nullptr);
  }

  static std::string Hex(const void* data, std::size_t size) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      out.push_back(digits[bytes[i] >> 4]);
      out.push_back(digits[bytes[i] & 15]);
    }
    return out;
  }

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
};
