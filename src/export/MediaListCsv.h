#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Result.h"
#include "platform/WholePath.h"

class CMediaList;

// What the lines hold: the records' code page 932 texts in the program's
// form (every field followed by a comma, every text quoted as it is; with
// the fallbacks of texts code page 932 lacks), or the items' whole texts in
// UTF-8 as RFC 4180 has it (commas between fields, a text quoted where it
// holds a comma, a quote or a line break, its quotes doubled).
enum class CsvTexts { kCodePage932, kWholeUtf8 };
// Writes one CSV line per item of list, the fields of slots[0..17] up to the
// end code (CsvField::kEnd), CR LF, the texts as texts says. 0; kCsvNoItems
// for a list never filled; kCsvBadField for a code above the end code (the
// lines before it stay in the file); kListFileError (cause in the items'
// last file error; an existing file is left whole).
constexpr std::size_t kCsvSlotCount = 18;
Result WriteCSV(CMediaList& list, const char* path, const std::int32_t* slots, CsvTexts texts = CsvTexts::kCodePage932);
// The same to a file named by its whole path.
Result WriteCSV(CMediaList& list, const platform::WholePath& path, const std::int32_t* slots,
                CsvTexts texts = CsvTexts::kCodePage932);
class CMediaItem;
// A field of the UTF-8 lines only, which no settings slot holds: the item's
// path as its host names it, which the caller's function gives.
constexpr std::int32_t kCsvHostPathField = 100;
using CsvHostPath = std::string (*)(const CMediaItem& item);
// The lines WriteCSV writes for list, into *text; its results but the file
// error.
Result CsvText(CMediaList& list, const std::int32_t* slots, std::string* text, CsvTexts texts = CsvTexts::kCodePage932,
               CsvHostPath hostPath = nullptr);
// One line of texts in RFC 4180's form, CR LF (a header of field names).
std::string CsvLine(const std::vector<std::string>& fields);
