#pragma once

// The window framework knows nothing of the program: the floors' check must
// name this include of the program's frame.
#include "app/win/MainFrame.h"
#include "platform/CodePage.h"
