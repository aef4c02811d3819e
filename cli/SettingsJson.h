#pragma once

#include "Json.h"
#include "app/SystemData.h"

// Every field of the settings record, texts decoded to UTF-8.
Json SettingsToJson(const SystemDataRecord& record);
