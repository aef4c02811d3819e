/*
 * Checks the reference table as a list, as a file format and as a user of a memory resource.
 * Entries go from Ref into a table, through SaveFile to disk and through LoadFile into another
 * table, while the tests compare the raw bytes and each refusal. Loading adds behind the entries
 * already present, and a refused load leaves them as they were. File errors put their cause in the
 * table's errorCause, which the tests read after the failed call.
 */
#include "catalogue/RefTable.h"

#include <gtest/gtest.h>

#include <memory_resource>
#include <string>

#include "base/results/RefFileResults.h"
#include "platform/FileCause.h"
#include "support/FailingReplace.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"

namespace {

ItemRef Ref(std::uint32_t item, std::uint32_t list, std::int32_t selected = 0) {
  ItemRef ref;
  ref.itemId.data1 = item;
  // A non-zero last byte in the id makes a round trip that drops or shifts the end of the id fail
  // the comparison.
  ref.itemId.data4[7] = 0x5A;
  ref.listId.data1 = list;
  ref.selected = selected;
  return ref;
}

// Copies the value's bytes as they lie in memory, so on a little-endian machine 0x00020000 becomes
// 00 00 02 00, the order expected in the file.
std::string Word(std::uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

class RefTableTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name = "list.rt") const { return folder.Join(name); }
  TempFolder folder;
  RecordingMessages messages;
};

TEST_F(RefTableTest, ThreeEntriesSaveTo146BytesAndLoadBack) {
  CRefTable table;
  table.AddTail(Ref(1, 10));
  table.AddTail(Ref(2, 10, 1));
  table.AddTail(Ref(3, 11));
  ASSERT_EQ(table.SaveFile(Path().c_str()), kResultOk);
  const std::string bytes = folder.ReadFile("list.rt");
  // The magic takes 26 bytes, the tag, the version and the count 4 each, which makes 38; three
  // entries of 36 bytes add 108.
  ASSERT_EQ(bytes.size(), 146u);
  EXPECT_EQ(bytes.substr(0, 30), "Velmorandine_RefTableDatasREFT");
  EXPECT_EQ(bytes.substr(30, 8), Word(0x00020000) + Word(3));
  // An entry is list id, item id, selected.
  EXPECT_EQ(bytes.substr(38 + 36, 4), Word(10));
  // Each id takes 16 bytes. The second entry starts at 74, so its item id lies at 90 and its
  // selected value at 106.
  EXPECT_EQ(bytes.substr(38 + 36 + 16, 4), Word(2));
  EXPECT_EQ(bytes.substr(38 + 36 + 32, 4), Word(1));

  CRefTable loaded;
  loaded.AddTail(Ref(99, 98));
  ASSERT_EQ(loaded.LoadFile(Path().c_str()), kResultOk);
  ASSERT_EQ(loaded.GetCount(), 4u);
  EXPECT_EQ(loaded[0].itemId.data1, 99u);  // what was there stays in front
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(loaded[i].itemId, table[i - 1].itemId);
    EXPECT_EQ(loaded[i].listId, table[i - 1].listId);
    EXPECT_EQ(loaded[i].selected, table[i - 1].selected);
    // The file holds ids and no pointers, so a loaded reference is not yet tied to a list in
    // memory.
    EXPECT_EQ(loaded[i].list, nullptr);
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RefTableTest, EveryRefusalHasItsResultAndAddsNothing) {
  const std::string head = "Velmorandine_RefTableDatasREFT";
  const std::string entry(36, 'e');
  // The cases follow the header from front to back. A file of 6 wrong bytes is refused for its
  // magic, while one that matches as far as it goes ends with end of file. With a count of 3 and
  // two whole entries, not even those two may be kept. A count of 0xFFFFFFFF would need about 154
  // GB and has to come out as an ordinary end of file.
  const struct Case {
    const char* name;
    std::string bytes;
    Result result;
    // Zero means that errorCause is not compared for this case.
    int cause;
  } cases[] = {
      {"empty table", head + Word(0x00020000) + Word(0), kRefFileEmpty, 0},
      {"other magic", "Velmorandine_RefTableDatax" + head.substr(26) + Word(0x00020000) + Word(1) + entry,
       kRefFileBadMagic, 0},
      {"short other file", "Velmo!", kRefFileBadMagic, 0},
      {"other tag", head.substr(0, 26) + "REFX" + Word(0x00020000) + Word(1) + entry, kRefFileBadTag, 0},
      {"version 0x00020008", head + Word(0x00020008) + Word(1) + entry, kRefFileBadVersion, 0},
      {"empty file", "", kRefFileError, platform::kFileEndOfFile},
      {"cut in the header", head + Word(0x00020000), kRefFileError, platform::kFileEndOfFile},
      {"count beyond the file", head + Word(0x00020000) + Word(3) + entry + entry, kRefFileError,
       platform::kFileEndOfFile},
      {"huge count", head + Word(0x00020000) + Word(0xFFFFFFFF) + entry, kRefFileError, platform::kFileEndOfFile},
  };
  for (const Case& c : cases) {
    folder.WriteFile("bad.rt", c.bytes);
    CRefTable table;
    // With one entry present, the count shows both that nothing was added and that nothing was
    // cleared.
    table.AddTail(Ref(1, 1));
    EXPECT_EQ(table.LoadFile(Path("bad.rt").c_str()), c.result) << c.name;
    EXPECT_EQ(table.GetCount(), 1u) << c.name;
    if (c.cause) {
      EXPECT_EQ(table.errorCause, c.cause) << c.name;
    }
  }
  CRefTable table;
  EXPECT_EQ(table.LoadFile(Path("none.rt").c_str()), kRefFileError);
  EXPECT_EQ(table.errorCause, platform::kFileNotFound);
}

TEST_F(RefTableTest, AnEmptyTableSavesA38ByteFileThatLoadsAsEmpty) {
  CRefTable table;
  ASSERT_EQ(table.SaveFile(Path().c_str()), kResultOk);
  EXPECT_EQ(folder.ReadFile("list.rt").size(), 38u);
  // Saving an empty table succeeds but loading it back reports kRefFileEmpty, so a caller has to
  // expect that result from a well-formed file.
  EXPECT_EQ(table.LoadFile(Path().c_str()), kRefFileEmpty);
  EXPECT_EQ(table.GetCount(), 0u);
}

TEST_F(RefTableTest, AFailedSaveLeavesThePreviousFileWhole) {
  const std::string name(240, 'r');
  CRefTable table;
  table.AddTail(Ref(1, 1));
  ASSERT_EQ(table.SaveFile(Path().c_str()), kResultOk);
  const std::string old = folder.ReadFile("list.rt");
  folder.WriteFile(name, old);
  table.AddTail(Ref(2, 1));
  {
    // The block ends the forced failure before the last save below, which then fails because of
    // its path alone.
    FailingReplace failing;
    EXPECT_EQ(table.SaveFile(Path(name).c_str()), kRefFileError);
  }
  EXPECT_NE(table.errorCause, 0);
  EXPECT_EQ(folder.ReadFile(name), old);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(table.SaveFile(Path("missing\\x.rt").c_str()), kRefFileError);
  EXPECT_EQ(table.errorCause, platform::kFileBadPath);
}

TEST_F(RefTableTest, ListOperations) {
  CRefTable a, b;
  a.AddTail(Ref(1, 0));
  a.AddTail(Ref(3, 0));
  a.InsertBefore(1, Ref(2, 0));
  a.InsertBefore(0, Ref(0, 0));
  // An index equal to the count adds at the end. The table grows from 1 3 to 1 2 3, then 0 1 2 3,
  // then 0 1 2 3 4.
  a.InsertBefore(4, Ref(4, 0));
  ASSERT_EQ(a.GetCount(), 5u);
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(a[i].itemId.data1, i);
  a.RemoveTail();
  EXPECT_EQ(a.GetCount(), 4u);
  EXPECT_EQ(a[3].itemId.data1, 3u);

  b.AddTail(Ref(7, 0));
  b.Append(a);
  EXPECT_EQ(b.GetCount(), 5u);
  EXPECT_EQ(a.GetCount(), 4u);  // the other table is unchanged
  EXPECT_EQ(b[1].itemId.data1, 0u);
  b.Assign(a);
  EXPECT_EQ(b.GetCount(), 4u);
  EXPECT_EQ(b[0].itemId.data1, 0u);
  // Assigning a table to itself must keep its entries, which clearing the target before copying
  // would lose.
  b.Assign(b);
  EXPECT_EQ(b.GetCount(), 4u);
  b.RemoveAll();
  EXPECT_TRUE(b.IsEmpty());
  b.RemoveTail();
  EXPECT_TRUE(b.IsEmpty());
}

// Counts the bytes a table holds from it.
class CountingResource : public std::pmr::memory_resource {
 public:
  std::size_t held = 0;

 private:
  void* do_allocate(std::size_t bytes, std::size_t align) override {
    held += bytes;
    // The heap does the real work, so held is just a tally; it returns to zero when every block
    // has come back with its own size.
    return std::pmr::new_delete_resource()->allocate(bytes, align);
  }
  void do_deallocate(void* p, std::size_t bytes, std::size_t align) override {
    held -= bytes;
    std::pmr::new_delete_resource()->deallocate(p, bytes, align);
  }
  // Equal by identity, so containers on two such resources do not take over each other's memory
  // and spoil the tallies.
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
};

TEST(RefTable, ATableOnAResourceKeepsItsEntriesThereAndItsCopiesDoNot) {
  CountingResource memory;
  CRefTable copy;
  {
    CRefTable table{CRefTable::allocator_type(&memory)};
    for (std::uint32_t i = 0; i < 3; ++i) table.AddTail(Ref(i, 1));
    EXPECT_GE(memory.held, 3 * sizeof(ItemRef));
    // Neither copy takes over the resource: assignment leaves the target on its own allocator, and
    // copy construction picks the default one, as pmr containers do.
    copy = table;
    CRefTable constructed(table);
    EXPECT_EQ(constructed.GetCount(), 3u);
    const std::size_t held = memory.held;
    copy.AddTail(Ref(3, 1));
    constructed.AddTail(Ref(3, 1));
    EXPECT_EQ(memory.held, held);  // the copies grow on the heap
    table.RemoveAll();
    EXPECT_TRUE(table.IsEmpty());
    // Zero bytes held means that the buffer itself was released; dropping the entries but keeping
    // the capacity would leave a rest here.
    EXPECT_EQ(memory.held, 0u);  // given back to the resource it came from
    table.AddTail(Ref(9, 1));
    EXPECT_GT(memory.held, 0u);
  }
  EXPECT_EQ(memory.held, 0u);
  ASSERT_EQ(copy.GetCount(), 4u);
  EXPECT_EQ(copy[2].itemId.data1, 2u);
  EXPECT_EQ(copy[3].itemId.data1, 3u);
}

}  // namespace
