#include "platform/WholePath.h"

#include "platform/CodePage.h"

namespace platform {

std::string PathFallbackCp932(std::string_view wholePath) { return Utf8ToCp932(wholePath); }

bool ShortPathCp932(std::string_view, std::string*) { return false; }

}  // namespace platform
