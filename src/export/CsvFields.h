#pragma once

#include <cstdint>

#include "base/Result.h"
#include "settings/SystemData.h"

// CsvField, the codes the settings' CSV slots store, is defined with the record
// (settings/SystemData.h).

// The name the field dialog shows for a code (code page 932); nullptr for
// a code that is none.
const char* CsvFieldName(std::int32_t code);

// The message the CSV export shows for WriteCSV's result.
const char* CsvResultMessage(Result result);
