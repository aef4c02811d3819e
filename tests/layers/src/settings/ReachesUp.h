#pragma once

// The settings record stands beside the catalogue, not above it: the floors'
// check must name this include of it. Its include of the platform is allowed.
#include "catalogue/MediaItem.h"
#include "platform/File.h"
