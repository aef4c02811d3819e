#pragma once

#include <memory>

#include "ui/ShellTools.h"

namespace ui {

// The real help tool over the HTML Help library of that name, loaded on
// first use ("hhctrl.ocx" for the program; tests name a missing one).
std::unique_ptr<IHelp> NewHtmlHelp(const wchar_t* library);

}  // namespace ui
