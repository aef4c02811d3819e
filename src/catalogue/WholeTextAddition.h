#pragma once

#include <string>
#include <string_view>

class CMediaItemList;

// The whole texts of a list, as the list file carries them behind its last
// record, where a reader of the records alone never looks: a checked block
// (CheckedBlock.h) "VWTX" version 1 whose body is a uint32 item count, and
// per item its id (16 bytes), a uint8 count of texts and per text a uint8
// field (WholeField), the uint32 FieldCheck of the code page 932 field it
// was written with, a uint32 length and the UTF-8 bytes; then the header's
// texts: a uint8 count and per text a uint8 field (0 title, 1 search
// folder, 2 comment), its FieldCheck, a uint32 length and the bytes.
// A text applies only to the item of its id (or the header) whose field
// still holds that value, so a list written back by a program that knows
// only the records, or an item changed since, loses its whole texts and
// never mismatches them.

// Empty when neither an item nor the header has a whole text.
std::string MakeWholeTextAddition(CMediaItemList& list);
// Applies the addition among those the bytes behind the last record hold
// (the list file's other additions are passed over); anything damaged,
// unknown or out of date is passed over. Answers whether the addition was
// whole and applied.
bool ApplyWholeTextAddition(CMediaItemList& list, std::string_view bytes);
