/*
 * Converts between CP932 and UTF-16, asking Windows for the size first and converting in a second
 * call.
 */
#include "platform/CodePage.h"

#include <windows.h>

namespace platform {

std::u16string Cp932ToUtf16(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // The explicit length keeps a terminator out of the count: three bytes holding "A" and one kana
  // give n = 2.
  const int n = MultiByteToWideChar(932, 0, text.data(), size, nullptr, 0);
  std::u16string out(static_cast<std::size_t>(n > 0 ? n : 0), u'\0');
  if (n > 0) MultiByteToWideChar(932, 0, text.data(), size, reinterpret_cast<wchar_t*>(&out[0]), n);
  return out;
}

bool Utf16ToCp932(std::u16string_view text, std::string* out) {
  out->clear();
  if (text.empty()) return true;
  const wchar_t* in = reinterpret_cast<const wchar_t*>(text.data());
  const int size = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(932, 0, in, size, nullptr, 0, nullptr, nullptr);
  // A failed conversion leaves out empty.
  if (n <= 0) return false;
  out->resize(static_cast<std::size_t>(n));
  return WideCharToMultiByte(932, 0, in, size, &(*out)[0], n, nullptr, nullptr) == n;
}

}  // namespace platform
