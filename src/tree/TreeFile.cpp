/*
 * Reads and writes the placement file: a count, the fixed-size records and, behind them, an
 * optional checked block of whole texts. Reading bounds the count by the file's length, appends
 * the records, and only then matches the block's texts to them by list id. Writing builds all
 * bytes in memory and puts them in place through a replacing file. Damage to the text block costs
 * the whole texts but not the records.
 */
#include "tree/TreeFile.h"

#include <cstring>

#include "base/CheckedBlock.h"
#include "platform/File.h"
#include "platform/ReplacingFile.h"

namespace {

std::int32_t ReadInt32(const unsigned char* bytes) {
  // Each byte is widened to unsigned before the shift, as a top byte of 0x80 or more would not fit
  // a signed int. FF FF FF FF gives -1, which the reader takes as no records.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                                   (static_cast<std::uint32_t>(bytes[2]) << 16) |
                                   (static_cast<std::uint32_t>(bytes[3]) << 24));
}

constexpr char kTextsMagic[4] = {'V', 'T', 'R', 'X'};
constexpr std::uint32_t kTextsVersion = 1;

// The block of the whole texts; empty when no record keeps one.
std::string TextsBlock(const std::vector<TreePlacement>& records, const std::vector<PlacementTexts>& texts) {
  BlockWriter body;
  std::uint32_t count = 0;
  // Gathered apart from body because the count stands in front and is known only after the loop.
  BlockWriter entries;
  for (std::size_t i = 0; i < records.size() && i < texts.size(); ++i) {
    const TreePlacement& r = records[i];
    const KeptText* kept[2] = {&texts[i].label, &texts[i].parentLabel};
    const char* fields[2] = {r.label, r.parentLabel};
    for (std::uint8_t f = 0; f < 2; ++f) {
      // Leaves out a text that does not belong to the field's present value.
      if (!KeptFor(fields[f], TreePlacement::kLabelSize, *kept[f])) continue;
      entries.Bytes(&r.listId, sizeof r.listId);
      entries.Byte(f);
      entries.Word(kept[f]->check);
      entries.Text(kept[f]->text);
      ++count;
    }
  }
  if (count == 0) return {};
  body.Word(count);
  body.data += entries.data;
  return MakeCheckedBlock(kTextsMagic, kTextsVersion, body.data);
}

// Gives the records from first on the texts the block holds for them.
void ApplyTextsBlock(std::string_view bytes, const std::vector<TreePlacement>& records, std::size_t first,
                     std::vector<PlacementTexts>* texts) {
  std::string_view body;
  if (!ReadCheckedBlock(bytes, kTextsMagic, kTextsVersion, &body)) return;
  BlockReader in{body};
  std::uint32_t count = 0;
  if (!in.Word(&count)) return;
  for (std::uint32_t n = 0; n < count; ++n) {
    platform::Guid id;
    std::uint8_t field = 0;
    std::uint32_t check = 0;
    std::string_view text;
    // An entry that is cut short ends the pass; texts given out before it stay.
    if (!in.Bytes(&id, sizeof id) || !in.Byte(&field) || !in.Word(&check) || !in.Text(&text)) return;
    // Tested only after the whole entry is read, so the next one starts at the right byte.
    if (field > 1) continue;
    // texts covers only the records of this read, hence i - first: with five records held before,
    // a match at index 6 fills entry 1.
    for (std::size_t i = first; i < records.size(); ++i) {
      if (std::memcmp(&records[i].listId, &id, sizeof id) != 0) continue;
      const KeptText kept{check, std::string(text)};
      if (KeptFor(field == 0 ? records[i].label : records[i].parentLabel, TreePlacement::kLabelSize, kept))
        (field == 0 ? (*texts)[i - first].label : (*texts)[i - first].parentLabel) = kept;
      break;
    }
  }
}

}  // namespace

int ReadTreeFile(const char* path, std::vector<TreePlacement>* records, std::vector<PlacementTexts>* texts) {
  platform::File file;
  std::uint64_t length = 0, time = 0;
  int cause = file.OpenForRead(path, &length, &time);
  if (cause != platform::kFileOk) return cause;
  unsigned char countBytes[kTreeFileCountSize];
  std::size_t done = 0;
  cause = file.Read(countBytes, sizeof countBytes, &done);
  if (cause != platform::kFileOk) return cause;
  // A file too short for a count is an empty table, not a failure.
  if (done < sizeof countBytes) return platform::kFileOk;
  const std::int32_t count = ReadInt32(countBytes);
  if (count <= 0) return platform::kFileOk;
  // Keeps a wild count from setting the size of the allocation: a file of 1000 bytes has room for
  // 996 / 296 = 3 records, so a count of 10 reads 3.
  const std::uint64_t room = (length - kTreeFileCountSize) / sizeof(TreePlacement);
  const std::size_t wanted = static_cast<std::size_t>(room < static_cast<std::uint64_t>(count) ? room : count);
  std::vector<TreePlacement> read(wanted);
  cause = file.Read(read.data(), wanted * sizeof(TreePlacement), &done);
  // Drops a partly read record at the end: 700 bytes give two.
  read.resize(done / sizeof(TreePlacement));
  for (TreePlacement& record : read) {
    // Every text ends inside its field, whatever the file held.
    record.label[TreePlacement::kLabelSize - 1] = '\0';
    record.parentLabel[TreePlacement::kLabelSize - 1] = '\0';
  }
  const std::size_t first = records->size();
  records->insert(records->end(), read.begin(), read.end());
  if (texts) {
    std::vector<PlacementTexts> own(read.size());
    // The texts lie behind the count's records; a file cut short has none.
    if (cause == platform::kFileOk && read.size() == static_cast<std::size_t>(count)) {
      std::string rest(64 * 1024, '\0');
      std::string block;
      // Stops once about 16 MiB are gathered, so a huge tail cannot fill memory. A failed read
      // here ends the loop but leaves cause alone, as the records are already in.
      while (file.Read(&rest[0], rest.size(), &done) == platform::kFileOk && done > 0 && block.size() < (1u << 24))
        block.append(rest, 0, done);
      ApplyTextsBlock(block, *records, first, &own);
    }
    // Records without a text get an empty entry too, which keeps both arrays in step.
    texts->insert(texts->end(), own.begin(), own.end());
  }
  return cause;
}

std::string TreeFileBytes(const std::vector<TreePlacement>& records, const std::vector<PlacementTexts>* texts) {
  std::string bytes(kTreeFileCountSize + records.size() * sizeof(TreePlacement), '\0');
  const auto count = static_cast<std::uint32_t>(records.size());
  // Lowest byte first: 258 records are stored as 02 01 00 00.
  for (std::size_t i = 0; i < kTreeFileCountSize; ++i) bytes[i] = static_cast<char>((count >> (8 * i)) & 0xFF);
  // The struct's memory is the file format, so a change to its fields changes the file. The test
  // keeps memcpy from getting the null pointer an empty vector may hold.
  if (!records.empty()) std::memcpy(&bytes[kTreeFileCountSize], records.data(), records.size() * sizeof(TreePlacement));
  if (texts) bytes += TextsBlock(records, *texts);
  return bytes;
}

int WriteTreeFile(const char* path, const std::vector<TreePlacement>& records, const std::vector<PlacementTexts>* texts,
                  const platform::FileStamp* expected) {
  const std::string bytes = TreeFileBytes(records, texts);
  platform::ReplacingFile file(path);
  // Set before Open, so the stamp is known by the time Commit replaces the file.
  if (expected) file.ExpectTarget(*expected);
  int cause = file.Open();
  if (cause == platform::kFileOk) cause = file.Write(bytes.data(), bytes.size());
  // Reached only when all bytes were written; after an earlier failure the old file is not
  // replaced. The cause goes back to SavePlacements, which merges again on kFileChangedSinceRead.
  if (cause == platform::kFileOk) cause = file.Commit();
  return cause;
}
