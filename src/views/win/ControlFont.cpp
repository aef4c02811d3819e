/*
 * Fills a zeroed LOGFONTW; the positive height makes GDI match by cell height.
 */
#include "views/win/ControlFont.h"

#include <cwchar>

LOGFONTW ControlFont() {
  LOGFONTW font = {};
  font.lfHeight = 12;
  font.lfWeight = 500;
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfQuality = ANTIALIASED_QUALITY;
  wcscpy(font.lfFaceName, L"ＭＳ Ｐゴシック");
  return font;
}
