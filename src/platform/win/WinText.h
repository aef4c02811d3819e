#pragma once

#include <windows.h>

#include <string>

#include "platform/CodePage.h"
#include "platform/WholePath.h"

namespace platform::win {

// Code page 932 text to a wide string for the W APIs, and back.
inline std::wstring Wide(const char* text) {
  const std::u16string wide = Cp932ToUtf16(text ? text : "");
  return std::wstring(wide.begin(), wide.end());
}

// A whole path (UTF-8) for the W APIs.
inline std::wstring WideOfWhole(const WholePath& path) {
  const std::string& text = path.text;
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), size, &out[0], n);
  return out;
}

inline std::string Narrow(const wchar_t* text) {
  std::string out;
  const std::wstring_view view(text ? text : L"");
  Utf16ToCp932(std::u16string(view.begin(), view.end()), &out);
  return out;
}

}  // namespace platform::win
