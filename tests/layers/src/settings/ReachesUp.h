#pragma once

// The settings record sits below the catalogue: the floors' check must name
// this include of it. Its include of the platform is allowed.
#include "catalogue/MediaItem.h"
#include "platform/File.h"
