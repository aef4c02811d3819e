/*
 * Translates the program's colour names to Win32 indices and reads the colour now set for them.
 */
#include "platform/SystemColors.h"

#include <windows.h>

namespace platform {

std::uint32_t GetSystemColor(SystemColor which) {
  int index = COLOR_WINDOW;
  switch (which) {
    case SystemColor::kWindowText: index = COLOR_WINDOWTEXT; break;
    case SystemColor::kWindow: index = COLOR_WINDOW; break;
    case SystemColor::kHighlightText: index = COLOR_HIGHLIGHTTEXT; break;
    case SystemColor::kHighlight: index = COLOR_HIGHLIGHT; break;
    case SystemColor::kGrayText: index = COLOR_GRAYTEXT; break;
    case SystemColor::kHotTrack: index = COLOR_HOTLIGHT; break;
  }
  // A COLORREF is laid out 0x00BBGGRR, so pure red is 0x000000FF; the mask keeps the top byte
  // zero.
  return static_cast<std::uint32_t>(GetSysColor(index)) & 0x00FFFFFFu;
}

}  // namespace platform
