#pragma once

#include <cstddef>
#include <string>

#include "base/TextField.h"

// The text of a fixed field as a string, for comparing and joining.
inline std::string Text(const char* field, std::size_t size) { return std::string(FieldText(field, size)); }
