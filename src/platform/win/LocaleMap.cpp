/*
 * Changes case, width or symbols of code page 932 text under Japanese rules by way of UTF-16, then
 * hands the result to StoreMapped with the caller's buffer.
 */
#include "platform/LocaleMap.h"

#include <windows.h>

#include <string>
#include <utility>

#include "platform/CodePage.h"
#include "platform/LocaleTables.h"

namespace platform {

namespace {
constexpr LCID kJapanese = 0x0411;
}

bool MapText(unsigned flags, std::string_view src, char* dst, std::size_t size, std::size_t* length) {
  DWORD options = 0;
  if (flags & kMapUpperCase) options |= LCMAP_UPPERCASE;
  if (flags & kMapFullWidth) options |= LCMAP_FULLWIDTH;
  if (flags & kMapIgnoreSymbols) options |= NORM_IGNORESYMBOLS;
  std::u16string wide = Cp932ToUtf16(src);
  std::u16string mapped;
  // LCMapStringW refuses a source length of zero, so empty text skips both calls and goes on as an
  // empty result.
  if (!wide.empty()) {
    const wchar_t* in = reinterpret_cast<const wchar_t*>(wide.data());
    const int n = static_cast<int>(wide.size());
    // The symbol removal answers 0 for a text made only of symbols.
    const int needed = LCMapStringW(kJapanese, options, in, n, nullptr, 0);
    if (needed < 0) return false;
    mapped.resize(static_cast<std::size_t>(needed));
    // The first call only measured; this one must fill exactly that many characters to count as
    // done.
    if (needed > 0 && LCMapStringW(kJapanese, options, in, n, reinterpret_cast<wchar_t*>(&mapped[0]), needed) != needed)
      return false;
  }
  return StoreMapped(std::move(mapped), dst, size, length);
}

}  // namespace platform
