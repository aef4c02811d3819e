#pragma once

// A catalogue file that reaches up into the engine: the floors' check must
// name it. Its include of base/ is allowed and must not be named.
#include "base/Result.h"
#include "engine/EngineJob.h"
