#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/UserMessages.h"
#include "platform/win/WinText.h"

namespace ui {

using platform::win::Narrow;
using platform::win::Wide;

// A string of the string table, as UTF-16 and as code page 932.
std::wstring LoadWide(UINT id);
inline std::string LoadText(UINT id) { return Narrow(LoadWide(id).c_str()); }

// The part of a prompt before "\n" (status bar) or after it (tooltip).
std::wstring PromptPart(const std::wstring& prompt, bool tooltip);

// A whole text (UTF-8, any script) for the W APIs, and back.
std::wstring WideOfUtf8(std::string_view utf8);
std::string Utf8OfWide(std::wstring_view wide);

// A window's text as code page 932, and setting it from code page 932.
std::string WindowText(HWND hwnd);
void SetWindowText(HWND hwnd, const std::string& text);
// The same as whole texts (UTF-8).
std::string WholeWindowText(HWND hwnd);
void SetWholeWindowText(HWND hwnd, const std::string& utf8);

// Every message box of the program goes through the platform's message
// seam, so that tests see each text and answer each question.
platform::MessageAnswer ShowMessage(platform::MessageKind kind, const std::string& text);
// The same for a text in UTF-8 (whole file names).
platform::MessageAnswer ShowWholeMessage(platform::MessageKind kind, const std::string& utf8Text);

}  // namespace ui
