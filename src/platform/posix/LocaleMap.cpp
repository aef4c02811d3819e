/*
 * Maps text by handing every argument unchanged to the portable implementation.
 */
#include "platform/LocaleMap.h"

namespace platform {

bool MapText(unsigned flags, std::string_view src, char* dst, std::size_t size, std::size_t* length) {
  return MapTextPortable(flags, src, dst, size, length);
}

}  // namespace platform
