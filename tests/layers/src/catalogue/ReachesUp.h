#pragma once

// A catalogue file that reaches up into the engine and across into the
// settings, which it needs nothing of: the floors' check must name both. Its
// include of base/ is allowed and must not be named.
#include "base/Result.h"
#include "engine/EngineJob.h"
#include "settings/SystemData.h"
