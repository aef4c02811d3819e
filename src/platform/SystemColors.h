#pragma once

#include <cstdint>

namespace platform {

// The system's display colours that the settings' colour defaults name.
enum class SystemColor { kWindowText, kWindow, kHighlightText, kHighlight, kGrayText, kHotTrack };

// An RGB value, red in the low byte, top byte 0.
std::uint32_t GetSystemColor(SystemColor which);

}  // namespace platform
