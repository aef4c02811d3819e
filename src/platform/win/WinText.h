#pragma once

#include <windows.h>

#include <string>

#include "platform/CodePage.h"

namespace platform::win {

// Code page 932 text to a wide string for the W APIs, and back.
inline std::wstring Wide(const char* text) {
  const std::u16string wide = Cp932ToUtf16(text ? text : "");
  return std::wstring(wide.begin(), wide.end());
}

inline std::string Narrow(const wchar_t* text) {
  std::string out;
  const std::wstring_view view(text ? text : L"");
  Utf16ToCp932(std::u16string(view.begin(), view.end()), &out);
  return out;
}

}  // namespace platform::win
