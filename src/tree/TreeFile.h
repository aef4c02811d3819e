#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/KeptText.h"
#include "platform/File.h"
#include "platform/Guid.h"

// Tree.DAT: an int32 count, then that many 296-byte placement records, one
// per media list that showed groups, in the order of the tree. Little-endian,
// no other header.
struct TreePlacement {
  static constexpr std::size_t kLabelSize = 128;

  char label[kLabelSize];        // the media list's title
  char parentLabel[kLabelSize];  // its media folder's name, or the root's label
  std::uint32_t nodeType;        // always NODE_MEDIA_LIST
  std::uint32_t parentType;      // NODE_ROOT or NODE_MEDIA_FOLDER
  std::uint32_t groupMode;       // GROUP_ALBUM ... GROUP_GENRE
  platform::Guid listId;
  std::uint32_t expanded;      // 1 or 0
  std::uint32_t selected;      // the node itself was selected; not used on reading
  std::int32_t selectedChild;  // position of the selected group, -1 none
};
static_assert(sizeof(TreePlacement) == 296, "a Tree.DAT record is 296 bytes");
static_assert(offsetof(TreePlacement, parentLabel) == 128, "");
static_assert(offsetof(TreePlacement, nodeType) == 256, "");
static_assert(offsetof(TreePlacement, parentType) == 260, "");
static_assert(offsetof(TreePlacement, groupMode) == 264, "");
static_assert(offsetof(TreePlacement, listId) == 268, "");
static_assert(offsetof(TreePlacement, expanded) == 284, "");
static_assert(offsetof(TreePlacement, selected) == 288, "");
static_assert(offsetof(TreePlacement, selectedChild) == 292, "");

constexpr std::size_t kTreeFileCountSize = 4;

// The whole texts (any script) of a record's labels where they hold code
// page 932 fallbacks: the list's title, the media folder's name. They
// travel behind the records, where a reader of the records alone never
// looks: a checked block (CheckedBlock.h) "VTRX" version 1 whose body is a
// uint32 count and per text the record's list id (16 bytes), a uint8 field
// (0 label, 1 parent label), the FieldCheck of the field it was written
// with, a uint32 length and the UTF-8 bytes. A text goes to the first record
// of its list id whose field still holds that value.
struct PlacementTexts {
  KeptText label;
  KeptText parentLabel;
};

// Reads the records of a Tree.DAT; the file is outside input: the count is
// bounded by the file's length (a short file gives the whole records it
// holds), and a negative count gives none. Answers the file cause of an
// open or read failure (the records read so far stay in *records), else 0.
// texts, when given, gets one entry for each record appended, with the
// whole texts the file holds for it.
int ReadTreeFile(const char* path, std::vector<TreePlacement>* records, std::vector<PlacementTexts>* texts = nullptr);
// The file's bytes for the records; texts, when given, holds an entry for
// each record (or fewer: the rest keep none).
std::string TreeFileBytes(const std::vector<TreePlacement>& records,
                          const std::vector<PlacementTexts>* texts = nullptr);
// Writes the records beside path and then replaces it, so a failed write
// keeps the previous file; answers the file cause, 0 when written. With
// expected, only the file of that stamp (or none) is replaced:
// kFileChangedSinceRead when another writer came between.
int WriteTreeFile(const char* path, const std::vector<TreePlacement>& records,
                  const std::vector<PlacementTexts>* texts = nullptr, const platform::FileStamp* expected = nullptr);
