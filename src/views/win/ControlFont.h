#pragma once

#include <windows.h>

// The font of the program's own small controls (the toolbars' boxes, the
// playlist's file box): 12 pixels of "ＭＳ Ｐゴシック" in the Japanese set.
LOGFONTW ControlFont();
