#pragma once

#include <windows.h>

#include <memory>

#include "ui/ShellTools.h"

namespace ui {

using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

// The real help tool over the HTML Help library of that name, loaded on
// first use ("hhctrl.ocx" for the program; tests name a missing one).
std::unique_ptr<IHelp> NewHtmlHelp(const wchar_t* library);
// The same over that function instead of the library's (tests record the
// calls).
std::unique_ptr<IHelp> NewHtmlHelp(HtmlHelpFunction function);

}  // namespace ui
