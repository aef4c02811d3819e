/*
 * Converts text between the UTF-16 the W calls take and the program's two byte forms, code page
 * 932 and UTF-8. Both window text readers share one UTF-16 read and differ only in the conversion
 * after it. The message boxes pass straight through to the platform.
 */
#include "ui/Text.h"

namespace ui {

std::wstring LoadWide(UINT id) {
  const wchar_t* text = nullptr;
  // With a zero length the call answers a read-only pointer into the
  // resource itself (not zero-terminated) and its length.
  const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<wchar_t*>(&text), 0);
  // A missing and an empty string both come back as an empty text.
  if (length <= 0 || !text) return std::wstring();
  return std::wstring(text, static_cast<std::size_t>(length));
}

// Cuts at the first line break: "Opens a file\nOpen" gives "Opens a file" for the status bar and
// "Open" for the tooltip; without a break the tooltip is empty.
std::wstring PromptPart(const std::wstring& prompt, bool tooltip) {
  const std::size_t cut = prompt.find(L'\n');
  if (cut == std::wstring::npos) return tooltip ? std::wstring() : prompt;
  return tooltip ? prompt.substr(cut + 1) : prompt.substr(0, cut);
}

std::wstring WideOfUtf8(std::string_view utf8) {
  const std::u16string wide = platform::Utf8ToUtf16(utf8);
  return std::wstring(wide.begin(), wide.end());
}

std::string Utf8OfWide(std::wstring_view wide) {
  return platform::Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

namespace {

std::wstring WideWindowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(hwnd, text.data(), length + 1);
  // The length asked for can be larger than the text copied, so the string is cut at its first
  // zero.
  text.resize(wcslen(text.c_str()));
  return text;
}

}  // namespace

std::string WindowText(HWND hwnd) { return Narrow(WideWindowText(hwnd).c_str()); }

void SetWindowText(HWND hwnd, const std::string& text) { SetWindowTextW(hwnd, Wide(text.c_str()).c_str()); }

std::string WholeWindowText(HWND hwnd) { return Utf8OfWide(WideWindowText(hwnd)); }

void SetWholeWindowText(HWND hwnd, const std::string& utf8) { SetWindowTextW(hwnd, WideOfUtf8(utf8).c_str()); }

platform::MessageAnswer ShowMessage(platform::MessageKind kind, const std::string& text) {
  return platform::ShowMessage(kind, text);
}

platform::MessageAnswer ShowWholeMessage(platform::MessageKind kind, const std::string& utf8Text) {
  return platform::ShowWholeMessage(kind, utf8Text);
}

}  // namespace ui
