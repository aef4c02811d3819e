#pragma once

#include <cstdint>
#include <string>

// The CSV fields as the tool names them: "title,artist,3,path" into the 18
// slots of the settings record (the slots after the fields given hold the
// end). Names and numbers mix; "host_path" is kCsvHostPathField; false with a reason for a word that is
// neither, or for more than 18 fields.
bool ParseCsvFields(const std::string& text, std::int32_t* slots, std::string* problem);

// The tool's name of a field code ("title"), or its number for an unknown one.
std::string CsvFieldKey(std::int32_t code);
