#include "platform/SystemColors.h"

namespace platform {

// The display colours of a standard Windows XP desktop.
std::uint32_t GetSystemColor(SystemColor which) {
  switch (which) {
    case SystemColor::kWindowText: return 0x000000;
    case SystemColor::kWindow: return 0xFFFFFF;
    case SystemColor::kHighlightText: return 0xFFFFFF;
    case SystemColor::kHighlight: return 0xC56A31;
    case SystemColor::kGrayText: return 0x99A8AC;
    case SystemColor::kHotTrack: return 0x800000;
  }
  return 0;
}

}  // namespace platform
