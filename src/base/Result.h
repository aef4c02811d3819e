#pragma once

#include <cstdint>

// Operations answer 32-bit result codes: 0 success, a value with the top bit
// set a failure (callers test for a negative value), a few positive values
// carry information. Each module has its block of codes in results/.
using Result = std::int32_t;

constexpr Result ResultCode(std::uint32_t value) { return static_cast<Result>(value); }
constexpr bool Failed(Result result) { return result < 0; }
constexpr bool Succeeded(Result result) { return result >= 0; }

constexpr Result kResultOk = 0;
constexpr Result kResultOutOfMemory = ResultCode(0x90000000);
