#pragma once

#include "Json.h"
#include "settings/SystemData.h"

// Every field of the settings record, texts decoded to UTF-8.
Json SettingsToJson(const SystemDataRecord& record);
