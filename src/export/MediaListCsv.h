#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Result.h"

class CMediaList;

// What the text fields of the lines hold: the records' code page 932 texts
// (the program's CSV, with the fallbacks of texts code page 932 lacks), or
// the items' whole texts in UTF-8.
enum class CsvTexts { kCodePage932, kWholeUtf8 };
// Writes one CSV line per item of list, the fields of slots[0..17] up to the
// end code (CsvField::kEnd), CR LF, the texts as texts says. 0; kCsvNoItems
// for a list never filled; kCsvBadField for a code above the end code (the
// lines before it stay in the file); kListFileError (cause in the items'
// last file error; an existing file is left whole).
constexpr std::size_t kCsvSlotCount = 18;
Result WriteCSV(CMediaList& list, const char* path, const std::int32_t* slots, CsvTexts texts = CsvTexts::kCodePage932);
// The lines WriteCSV writes for list, into *text; its results but the file
// error.
Result CsvText(CMediaList& list, const std::int32_t* slots, std::string* text, CsvTexts texts = CsvTexts::kCodePage932);
