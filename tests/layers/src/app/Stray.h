#pragma once

// src/app/ holds only the program's shell in win/: a file beside it belongs
// to no floor, so the floors' check must name it.
#include "base/Result.h"
