#include "catalogue/MediaListFile.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "base/ParallelWork.h"
#include "base/PathTools.h"
#include "base/TextField.h"
#include "base/results/ItemRecordResults.h"
#include "base/results/ListFileResults.h"
#include "catalogue/FileErrorReport.h"
#include "catalogue/MediaItemList.h"
#include "catalogue/WholeTextAddition.h"
#include "platform/File.h"
#include "platform/ReplacingFile.h"
#include "platform/UserMessages.h"

namespace {

constexpr auto& kListMagic = MediaListHeader::kMagic;
constexpr char kItemMagic[4] = {'M', 'P', 'T', 'I'};
// The play block of an item record: play count, reserved, last played,
// play reserve, reserved.
constexpr std::size_t kPlayBlockSize = 24;
static_assert(sizeof(MediaItemRecord) - offsetof(MediaItemRecord, playCount) == kPlayBlockSize, "");
constexpr std::size_t kIoBufferSize = 64 * 1024;
// The bits of an item's flags that say what this program found of its file
// (missing, not yet checked, ...), not what was read from it.
constexpr std::uint32_t kItemStatusBits = 0xFF000000;

// Reads the list file through a buffer: a record is read field by field,
// and one system call per field would cost more than the parsing.
class BufferedReader {
 public:
  explicit BufferedReader(platform::File& file) : file_(&file), owned_(new char[kIoBufferSize]), buffer_(owned_) {}
  // Over bytes in memory, which end where the file would.
  BufferedReader(const char* bytes, std::size_t size) : buffer_(const_cast<char*>(bytes)), end_(size), filled_(size) {}
  ~BufferedReader() { delete[] owned_; }
  BufferedReader(const BufferedReader&) = delete;
  BufferedReader& operator=(const BufferedReader&) = delete;

  // Exactly size bytes, or a file cause (kFileEndOfFile when the file ends).
  int Read(void* out, std::size_t size) {
    char* to = static_cast<char*>(out);
    while (size > 0) {
      if (at_ == end_) {
        if (const int cause = Fill()) return cause;
      }
      const std::size_t n = size < end_ - at_ ? size : end_ - at_;
      std::memcpy(to, buffer_ + at_, n);
      at_ += n;
      to += n;
      size -= n;
    }
    return platform::kFileOk;
  }
  int ReadWord(std::uint32_t* value) { return Read(value, sizeof *value); }
  // Every byte left, up to a bound no addition reaches.
  int ReadRest(std::string* out) {
    out->assign(buffer_ + at_, end_ - at_);
    at_ = end_;
    while (out->size() < kMostRest) {
      if (const int cause = Fill()) return cause == platform::kFileEndOfFile ? platform::kFileOk : cause;
      out->append(buffer_, end_);
      at_ = end_;
    }
    return platform::kFileOk;
  }
  static constexpr std::size_t kMostRest = std::size_t{1} << 30;
  // Where the next byte is read, from where reading began.
  std::uint64_t Position() const { return filled_ - (end_ - at_); }
  // At least want bytes in one piece where the file has them (fewer at
  // its end, or on a file error); *have says how many. Advance moves past
  // those used.
  const char* Window(std::size_t want, std::size_t* have) {
    if (end_ - at_ < want && file_ != nullptr) {
      std::memmove(buffer_, buffer_ + at_, end_ - at_);
      end_ -= at_;
      at_ = 0;
      while (end_ < want) {
        std::size_t done = 0;
        if (file_->Read(buffer_ + end_, kIoBufferSize - end_, &done) != platform::kFileOk || done == 0) break;
        end_ += done;
        filled_ += done;
      }
    }
    *have = end_ - at_;
    return buffer_ + at_;
  }
  void Advance(std::size_t size) { at_ += size; }
  // Reads on from position, at or after Position(): within the buffer by
  // moving on, else by a seek of the file.
  int SkipTo(std::uint64_t position) {
    if (position >= filled_ - end_ && position <= filled_) {
      at_ = static_cast<std::size_t>(position - (filled_ - end_));
      return platform::kFileOk;
    }
    if (file_ == nullptr) return platform::kFileEndOfFile;
    at_ = end_ = 0;
    filled_ = position;
    return file_->Seek(static_cast<std::int64_t>(position), platform::File::kBegin);
  }

 private:
  int Fill() {
    if (file_ == nullptr) return platform::kFileEndOfFile;
    std::size_t done = 0;
    if (const int cause = file_->Read(buffer_, kIoBufferSize, &done)) return cause;
    if (done == 0) return platform::kFileEndOfFile;
    at_ = 0;
    end_ = done;
    filled_ += done;
    return platform::kFileOk;
  }

  platform::File* file_ = nullptr;
  char* owned_ = nullptr;
  char* buffer_;
  std::size_t at_ = 0;
  std::size_t end_ = 0;
  std::uint64_t filled_ = 0;  // bytes put in the buffer so far
};

// Bytes as a list file holds them.
class RecordBytes {
 public:
  void Put(const void* bytes, std::size_t size) { data.append(static_cast<const char*>(bytes), size); }
  void PutWord(std::uint32_t value) { Put(&value, sizeof value); }
  // A text as its length N (text plus terminating zero, at most the field's
  // size) and N bytes; an empty text is N = 1 and one zero byte.
  void PutText(const char* field, std::size_t size) {
    const std::size_t length = strnlen(field, size - 1);
    PutWord(static_cast<std::uint32_t>(length + 1));
    Put(field, length);
    data.push_back('\0');
  }

  std::string data;
};

// Collects what Save writes and hands it to the file in large pieces.
class BufferedWriter : public RecordBytes {
 public:
  explicit BufferedWriter(platform::ReplacingFile& file) : file_(file) { data.reserve(kIoBufferSize + 4096); }

  int FlushIfFull() { return data.size() >= kIoBufferSize ? Flush() : platform::kFileOk; }
  int Flush() {
    const int cause = Write(data);
    data.clear();
    return cause;
  }
  // What was collected, then bytes.
  int WriteAfter(const std::string& bytes) {
    const int cause = Flush();
    return cause ? cause : Write(bytes);
  }

 private:
  int Write(const std::string& bytes) {
    if (bytes.empty()) return platform::kFileOk;
    const int cause = file_.Write(bytes.data(), bytes.size());
    // The disk writes while the rest is made, so that the commit's flush
    // waits for the last part only.
    unsent_ += bytes.size();
    if (unsent_ >= kWriteBackStep) {
      file_.StartWriteBack();
      unsent_ = 0;
    }
    return cause;
  }

  static constexpr std::size_t kWriteBackStep = 1024 * 1024;
  platform::ReplacingFile& file_;
  std::size_t unsent_ = 0;
};

void PutItemRecord(RecordBytes& out, const MediaItemRecord& r) {
  out.Put(r.magic, sizeof r.magic);
  out.PutWord(r.recordSize);
  out.PutWord(r.version);
  out.PutWord(r.flags);
  out.PutText(r.artist, sizeof r.artist);
  out.PutText(r.album, sizeof r.album);
  out.PutText(r.title, sizeof r.title);
  out.PutText(r.genreName, sizeof r.genreName);
  out.PutText(r.year, sizeof r.year);
  out.PutText(r.comment, sizeof r.comment);
  out.Put(&r.trackNumber, sizeof r.trackNumber);
  out.Put(&r.genreCode, sizeof r.genreCode);
  out.Put(&r.streamFacts, sizeof r.streamFacts);
  out.PutText(r.fullPath, sizeof r.fullPath);
  out.PutText(r.fileName, sizeof r.fileName);
  out.PutText(r.folderName, sizeof r.folderName);
  out.Put(&r.lastWriteTime, sizeof r.lastWriteTime);
  out.Put(&r.volume, sizeof r.volume);
  out.Put(&r.itemId, sizeof r.itemId);
  out.Put(&r.listId, sizeof r.listId);
  out.Put(&r.playCount, kPlayBlockSize);
}

// The records of a large list made on helper threads ahead of the thread
// that writes them: making a record reads fields that lie far apart in
// memory and waits for it at most of them, so a few threads side by side
// make them several times faster than one. The items go in blocks of kItems;
// each block is made by one thread, at most kAhead blocks ahead of the one
// written, and written in list order. Each item is read (and given its
// drive letter) by the thread that makes its block only.
class RecordMaker {
 public:
  static constexpr std::size_t kItems = 256;
  // Below this many items one thread makes and writes them all.
  static constexpr std::size_t kHelpFrom = 4096;
  // Threads that make records besides the writer, for count items.
  static unsigned HelpersFor(std::size_t count) { return ThreadsFor(count, kHelpFrom, 4) - 1; }

  // The first item of each block is found by a thread of its own while the
  // helpers make the blocks already known and the writer writes them:
  // finding them is a walk over the whole list, a wait for memory at every
  // node. The list holds kHelpFrom items or more.
  // checks: the ItemContentCheck of each item, in list order, made with its
  // record (SetMergeBase takes them once saved); sized to the list.
  RecordMaker(CMediaItemList& list, unsigned helpers, std::vector<std::uint32_t>& checks)
      : list_(list), starts_((list.GetCount() + kItems - 1) / kItems + 1), checks_(checks) {
    if (!finder_.Start([this] { Find(); })) Find();  // no thread: found here first
    for (unsigned i = 0; i < helpers; ++i)
      if (!helpers_.Start([this] { Help(); })) break;  // fewer helpers: Take makes what none has taken
  }
  ~RecordMaker() {
    finder_.Join();
    helpers_.Stop(mutex_, room_, stop_);
  }
  RecordMaker(const RecordMaker&) = delete;
  RecordMaker& operator=(const RecordMaker&) = delete;

  std::size_t Blocks() const { return starts_.size() - 1; }
  // The last item of block index.
  CMediaItem& LastOf(std::size_t index) { return *std::prev(starts_[index + 1]); }

  // The bytes of block index, taken in order, each once, once its end is
  // known; valid until the next Take.
  const std::string& Take(std::size_t index) {
    std::unique_lock<std::mutex> lock(mutex_);
    taken_ = index;  // the block before is written: its room is free
    const bool wake = helpers_.Count() > 0;
    Block& block = blocks_[index % kAhead];
    made_.wait(lock, [&] { return index + 2 <= published_; });
    if (next_ <= index) {
      // No helper has it: make it here.
      next_ = index + 1;
      lock.unlock();
      if (wake) room_.notify_all();
      Make(index, block);
      lock.lock();
    } else {
      lock.unlock();
      if (wake) room_.notify_all();
      lock.lock();
      made_.wait(lock, [&] { return block.ready; });
    }
    block.ready = false;
    if (block.failure) std::rethrow_exception(block.failure);
    return block.bytes.data;
  }

 private:
  struct Block {
    RecordBytes bytes;
    bool ready = false;
    std::exception_ptr failure;
  };
  static constexpr std::size_t kAhead = 16;

  // The first item of each block, then the end of the list.
  void Find() {
    std::size_t n = 0;
    ItemPosition at = list_.GetHeadPosition();
    for (; !list_.IsEnd(at); ++at, ++n)
      if (n % kItems == 0) Publish(at);
    Publish(at);
  }
  void Publish(ItemPosition at) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      starts_[published_++] = at;
    }
    room_.notify_all();
    made_.notify_all();
  }

  void Make(std::size_t index, Block& block) {
    block.bytes.data.clear();
    try {
      std::size_t n = index * kItems;
      for (ItemPosition at = starts_[index]; at != starts_[index + 1]; ++at) {
        const MediaItemRecord& record = list_.GetAt(at).record;
        PutItemRecord(block.bytes, record);
        checks_[n++] = ItemContentCheck(record);
      }
    } catch (...) {
      block.failure = std::current_exception();
    }
  }

  void Help() {
    for (;;) {
      std::size_t index;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        room_.wait(lock,
                   [&] { return stop_ || next_ >= Blocks() || (next_ < taken_ + kAhead && next_ + 2 <= published_); });
        if (stop_ || next_ >= Blocks()) return;
        index = next_++;
      }
      // The block is this helper's alone until it is marked ready.
      Block& block = blocks_[index % kAhead];
      Make(index, block);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        block.ready = true;
      }
      made_.notify_one();
    }
  }

  CMediaItemList& list_;
  std::vector<ItemPosition> starts_;
  std::vector<std::uint32_t>& checks_;
  std::size_t published_ = 0;  // starts_ known
  Block blocks_[kAhead];
  std::mutex mutex_;
  std::condition_variable room_;  // helpers wait for a block to make
  std::condition_variable made_;  // the writer waits for its block
  std::size_t next_ = 0;          // the next block to make
  std::size_t taken_ = 0;         // the block the writer took last
  bool stop_ = false;
  CHelperThreads finder_;
  CHelperThreads helpers_;
};

// Empty items for the records a load reads, made in batches. Making an item
// (its node, and the first writes to that memory, which the system then
// provides page by page) costs more than reading its record, so for a large
// list a thread on another processor makes batches ahead of the reader, at
// most kQueued of them; the reader makes its own whenever none is ready.
// Items are all alike until read, so batches may come in any order.
class ItemMaker {
 public:
  static constexpr std::uint32_t kBatch = 256;
  static constexpr std::size_t kQueued = 8;
  // Below this many items the reader makes them all itself.
  static constexpr std::uint32_t kHelpFrom = 4096;

  explicit ItemMaker(std::uint32_t count) : left_(count) {
    // Without a thread the reader makes every batch.
    if (ThreadsFor(count, kHelpFrom, 2) > 1) helper_.Start([this] { Help(); });
  }
  ~ItemMaker() { helper_.Stop(mutex_, changed_, stop_); }
  ItemMaker(const ItemMaker&) = delete;
  ItemMaker& operator=(const ItemMaker&) = delete;

  // Replaces the empty batch with the next one; false when every item of
  // the count has been handed out.
  bool Next(ItemContainer* batch) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      if (failed_) throw std::bad_alloc();
      if (!ready_.empty()) {
        batch->swap(ready_.front());
        ready_.pop_front();
        lock.unlock();
        changed_.notify_all();
        return true;
      }
      if (const std::uint32_t n = Claim()) {
        lock.unlock();
        batch->resize(n);
        return true;
      }
      if (!making_) return false;
      changed_.wait(lock);
    }
  }

 private:
  // Takes up to a batch off the items still to be made; 0 when none are
  // left. Called with the lock held.
  std::uint32_t Claim() {
    const std::uint32_t n = left_ < kBatch ? left_ : kBatch;
    left_ -= n;
    return n;
  }

  void Help() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
      if (ready_.size() >= kQueued) {
        changed_.wait(lock);
        continue;
      }
      const std::uint32_t n = Claim();
      if (n == 0) break;
      ++making_;
      lock.unlock();
      ItemContainer batch;
      bool made = true;
      try {
        batch.resize(n);
      } catch (const std::bad_alloc&) {
        made = false;
      }
      lock.lock();
      --making_;
      if (made) {
        ready_.push_back(std::move(batch));
      } else {
        failed_ = true;
        stop_ = true;
      }
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<ItemContainer> ready_;
  std::uint32_t left_;
  int making_ = 0;  // batches claimed by the helper and not yet queued
  bool stop_ = false;
  bool failed_ = false;
  CHelperThreads helper_;
};

// What reading one item record gives besides the item codes: a file error
// (its cause in *cause) or a damaged text.
constexpr Result kItemReadFileError = kListFileError;

// A stored text: N, then N bytes whose last is the terminating zero. N is
// 1 to the field's size; 0 or more marks a damaged record, refused here
// because reading on would take the following fields out of step. The
// field is one of an item in the reset state, so the rest of it is zero
// already: clearing it again would write the whole record once more.
Result ReadText(BufferedReader& in, char* field, std::size_t size, int* cause, RecordCheck* check, bool path = false) {
  std::uint32_t n = 0;
  if ((*cause = in.ReadWord(&n))) return kItemReadFileError;
  if (n == 0 || n > size) return kItemBadTextLength;
  if ((*cause = in.Read(field, n))) return kItemReadFileError;
  // The zero the format puts at the end is made sure of.
  field[n - 1] = '\0';
  if (path)
    check->PutPath(field, n - 1);
  else
    check->PutText(field, n - 1);
  return kResultOk;
}

// Reads into the record of an item in the reset state (a record whose texts
// need not be clean, when only its id, play data and check are wanted), and
// makes the check of its texts and facts.
Result ReadItemRecord(BufferedReader& in, MediaItemRecord* r, int* cause, RecordCheck* check) {
  char head[16];
  if ((*cause = in.Read(head, sizeof head))) return kItemReadFileError;
  if (std::memcmp(head, kItemMagic, sizeof kItemMagic) != 0) return kItemBadMagic;
  std::memcpy(r->magic, head, 4);
  std::memcpy(&r->recordSize, head + 4, 4);
  std::memcpy(&r->version, head + 8, 4);
  std::memcpy(&r->flags, head + 12, 4);
  check->PutFlags(r->flags);

  struct Text {
    char* field;
    std::size_t size;
  };
  const Text texts[] = {{r->artist, sizeof r->artist}, {r->album, sizeof r->album},
                        {r->title, sizeof r->title},   {r->genreName, sizeof r->genreName},
                        {r->year, sizeof r->year},     {r->comment, sizeof r->comment}};
  for (const Text& text : texts) {
    if (const Result result = ReadText(in, text.field, text.size, cause, check)) return result;
  }
  if ((*cause = in.Read(&r->trackNumber, sizeof r->trackNumber))) return kItemReadFileError;
  if ((*cause = in.Read(&r->genreCode, sizeof r->genreCode))) return kItemReadFileError;
  if ((*cause = in.Read(&r->streamFacts, sizeof r->streamFacts))) return kItemReadFileError;
  check->PutFacts(*r);
  const Text paths[] = {
      {r->fullPath, sizeof r->fullPath}, {r->fileName, sizeof r->fileName}, {r->folderName, sizeof r->folderName}};
  for (const Text& text : paths) {
    if (const Result result = ReadText(in, text.field, text.size, cause, check, text.field == r->fullPath))
      return result;
  }
  if ((*cause = in.Read(&r->lastWriteTime, sizeof r->lastWriteTime))) return kItemReadFileError;
  if ((*cause = in.Read(&r->volume, sizeof r->volume))) return kItemReadFileError;
  if ((*cause = in.Read(&r->itemId, sizeof r->itemId))) return kItemReadFileError;
  if ((*cause = in.Read(&r->listId, sizeof r->listId))) return kItemReadFileError;
  check->PutPlace(*r);

  if (r->version == CMediaItem::kOldVersion) {
    // No play block in the file: the whole block starts empty.
    std::memset(&r->playCount, 0, kPlayBlockSize);
    r->version = CMediaItem::kVersion;
  } else if (r->version == CMediaItem::kVersion) {
    if ((*cause = in.Read(&r->playCount, kPlayBlockSize))) return kItemReadFileError;
  } else {
    return kItemBadVersion;
  }
  if (r->flags & ItemFlag::kRefusedOnLoad) return kItemRefusedFlag;
  return kResultOk;
}

// The longest item record: every text at its field's size, a play block.
constexpr std::size_t kLongestRecord = 16 + 6 * (4 + MediaItemRecord::kTextSize) + 36 +
                                       3 * (4 + MediaItemRecord::kPathSize) + 8 + 88 + 16 + 16 + kPlayBlockSize;

// A record that lies whole at p read where it lies: its id, play data and
// check, as ReadItemRecord would give them, without copying its texts.
// False, having used nothing, for a record that is not whole there or that
// ReadItemRecord would refuse (it then tells why).
bool ScanRecordInPlace(const char* p, std::size_t have, CListFileScan::Record* out, std::size_t* used) {
  const char* const start = p;
  const char* const end = p + have;
  auto word = [&](std::uint32_t* value) {
    if (end - p < 4) return false;
    std::memcpy(value, p, 4);
    p += 4;
    return true;
  };
  if (have < 16 || std::memcmp(p, kItemMagic, sizeof kItemMagic) != 0) return false;
  std::uint32_t version, flags;
  std::memcpy(&version, p + 8, 4);
  std::memcpy(&flags, p + 12, 4);
  if ((version != CMediaItem::kVersion && version != CMediaItem::kOldVersion) || (flags & ItemFlag::kRefusedOnLoad))
    return false;
  p += 16;
  RecordCheck check;
  check.PutFlags(flags);
  auto text = [&](std::size_t size, bool path) {
    std::uint32_t n = 0;
    if (!word(&n) || n == 0 || n > size || static_cast<std::size_t>(end - p) < n) return false;
    // ReadText makes sure of the terminating zero: the check stops before it.
    if (path)
      check.PutPath(p, n - 1);
    else
      check.PutText(p, n - 1);
    p += n;
    return true;
  };
  for (int i = 0; i < 6; ++i)
    if (!text(MediaItemRecord::kTextSize, false)) return false;
  constexpr std::size_t kFacts = 36, kPlace = 8 + 88 + 16, kListId = 16;
  const std::size_t tail = version == CMediaItem::kVersion ? kPlayBlockSize : 0;
  if (static_cast<std::size_t>(end - p) < kFacts) return false;
  check.PutBytes(p, kFacts);
  p += kFacts;
  for (int i = 0; i < 3; ++i)
    if (!text(MediaItemRecord::kPathSize, i == 0)) return false;
  if (static_cast<std::size_t>(end - p) < kPlace + kListId + tail) return false;
  check.PutBytes(p, 8);
  check.PutBytes(p + 8, 88);
  check.PutBytes(p + 96, 16);
  std::memcpy(&out->itemId, p + 96, 16);
  p += kPlace + kListId;
  out->playCount = 0;
  out->lastPlayed = 0;
  if (tail) {
    std::memcpy(&out->playCount, p, 4);
    std::memcpy(&out->lastPlayed, p + 8, 8);
    p += tail;
  }
  out->check = check.Value();
  *used = static_cast<std::size_t>(p - start);
  return true;
}

Result ListResultOfItem(Result item) {
  switch (item) {
    case kItemReadFileError: return kListFileError;
    case kItemBadMagic: return kListItemBadMagic;
    case kItemRefusedFlag: return kListItemRefusedFlag;
    case kItemBadVersion: return kListItemBadVersion;
    default: return kListItemOther;
  }
}

}  // namespace

void RecordCheck::Put(const void* bytes, std::size_t size) {
  // Word by word in two lanes, so that the multiplications of one do not
  // wait for the other's: the check of a whole list is made at every load.
  // A multiplication by an odd number loses no difference, so two units
  // that differ in one word never give one state.
  constexpr std::uint64_t kOne = 0x9E3779B97F4A7C15ull, kTwo = 0xC2B2AE3D27D4EB4Full;
  const auto* p = static_cast<const unsigned char*>(bytes);
  std::uint64_t a = hash_ ^ size, b = hash_ * kTwo;
  for (; size >= 16; p += 16, size -= 16) {
    std::uint64_t x, y;
    std::memcpy(&x, p, 8);
    std::memcpy(&y, p + 8, 8);
    a = (a ^ x) * kOne;
    b = (b ^ y) * kTwo;
  }
  if (size >= 8) {
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    a = (a ^ x) * kOne;
    p += 8;
    size -= 8;
  }
  if (size > 0) {
    std::uint64_t y = 0;
    std::memcpy(&y, p, size);
    b = (b ^ y ^ (static_cast<std::uint64_t>(size) << 56)) * kTwo;
  }
  const std::uint64_t h = (a ^ (b >> 29) ^ (b << 35)) * kOne;
  hash_ = h ^ (h >> 32);
}

void RecordCheck::PutFlags(std::uint32_t flags) {
  const std::uint32_t kept = flags & ~kItemStatusBits;
  Put(&kept, sizeof kept);
}

void RecordCheck::PutText(const char* text, std::size_t length) { Put(text, length); }

void RecordCheck::PutPath(const char* text, std::size_t length) {
  if (length > 0)
    Put(text + 1, length - 1);
  else
    Put(text, 0);
}

void RecordCheck::PutBytes(const void* bytes, std::size_t size) { Put(bytes, size); }

void RecordCheck::PutFacts(const MediaItemRecord& r) {
  static_assert(
      offsetof(MediaItemRecord, streamFacts) + sizeof r.streamFacts - offsetof(MediaItemRecord, trackNumber) == 36,
      "track, genre code and stream facts lie together");
  Put(&r.trackNumber, 36);
}

void RecordCheck::PutPlace(const MediaItemRecord& r) {
  Put(&r.lastWriteTime, sizeof r.lastWriteTime);
  Put(&r.volume, sizeof r.volume);
  Put(&r.itemId, sizeof r.itemId);
}

std::uint32_t ItemContentCheck(const MediaItemRecord& r) {
  RecordCheck check;
  check.PutFlags(r.flags);
  // In the order the file stores them.
  for (const char* text : {r.artist, r.album, r.title, r.genreName, r.year, r.comment})
    check.PutText(text, strnlen(text, MediaItemRecord::kTextSize - 1));
  check.PutFacts(r);
  check.PutPath(r.fullPath, strnlen(r.fullPath, sizeof r.fullPath - 1));
  check.PutText(r.fileName, strnlen(r.fileName, sizeof r.fileName - 1));
  check.PutText(r.folderName, strnlen(r.folderName, sizeof r.folderName - 1));
  check.PutPlace(r);
  return check.Value();
}

// The file is read through the buffer once, as Load reads it, without
// making items; the few records a merge takes are read again by offset.
Result CListFileScan::Read(const char* file) {
  path = file;
  records.clear();
  addition_.clear();
  passedOver.clear();
  lastFileError = 0;
  platform::File in;
  int cause = in.Open(file, platform::File::kRead);
  if (cause == platform::kFileOk) cause = in.GetStamp(&stamp);
  BufferedReader reader(in);
  if (cause == platform::kFileOk) cause = reader.Read(&header, sizeof header);
  if (cause == platform::kFileEndOfFile && std::memcmp(header.magic, kListMagic, sizeof kListMagic) != 0)
    return kListBadMagic;
  if (cause != platform::kFileOk) {
    lastFileError = cause;
    return kListFileError;
  }
  if (std::memcmp(header.magic, kListMagic, sizeof kListMagic) != 0) return kListBadMagic;
  if (header.headerSize != CMediaItemList::kHeaderSize) return kListBadHeaderSize;
  if (header.version != CMediaItemList::kVersion && header.version != CMediaItemList::kVersion2000 &&
      header.version != CMediaItemList::kVersion2001)
    return kListBadVersion;
  std::uint64_t length = 0;
  if (in.GetLength(&length) == platform::kFileOk)
    records.reserve(std::min<std::uint64_t>(header.itemCount, length / 64));
  CMediaItem scratch;
  for (std::uint32_t i = 0; i < header.itemCount; ++i) {
    const std::uint64_t offset = reader.Position();
    std::size_t have = 0, used = 0;
    const char* at = reader.Window(kLongestRecord, &have);
    CListFileScan::Record record;
    if (ScanRecordInPlace(at, have, &record, &used)) {
      record.offset = offset;
      records.push_back(record);
      reader.Advance(used);
      continue;
    }
    RecordCheck check;
    const Result read = ReadItemRecord(reader, &scratch.record, &cause, &check);
    if (read != kResultOk) {
      if (read == kItemReadFileError) lastFileError = cause;
      return ListResultOfItem(read);
    }
    const MediaItemRecord& r = scratch.record;
    records.push_back({r.itemId, r.playCount, r.lastPlayed, check.Value(), offset});
  }
  if ((cause = reader.ReadRest(&addition_)) != platform::kFileOk) {
    lastFileError = cause;
    return kListFileError;
  }
  ApplyPassedOverAddition(addition_, &passedOver);
  return kResultOk;
}

Result CListFileScan::ReadItems(const std::vector<std::size_t>& which, CMediaItemList* items) const {
  platform::File in;
  int cause = in.Open(path.c_str(), platform::File::kRead);
  platform::FileStamp now;
  if (cause == platform::kFileOk) cause = in.GetStamp(&now);
  // The file read must still be the one scanned.
  if (cause == platform::kFileOk && now != stamp) cause = platform::kFileChangedSinceRead;
  if (cause != platform::kFileOk) return kListFileError;
  BufferedReader reader(in);
  CMediaItem item;
  for (const std::size_t i : which) {
    if ((cause = reader.SkipTo(records[i].offset))) return kListFileError;
    item.Reset();
    RecordCheck check;
    const Result read = ReadItemRecord(reader, &item.record, &cause, &check);
    if (read != kResultOk) return ListResultOfItem(read);
    item.record.flags |= ItemFlag::kNotChecked;
    item.mergeBase = {item.record.playCount, MergeState::kInFile, check.Value()};
    items->AddTail(item);
  }
  ApplyWholeTextAddition(*items, addition_);
  return kResultOk;
}

Result CMediaItemList::Save(const char* path) {
  const MediaListHeader before = header;
  CopyText(header.savePath, sizeof header.savePath, path);
  header.listFlags &= ~ListFlag::kClearedBySave;
  header.itemCount = static_cast<std::uint32_t>(items_.size());

  platform::ReplacingFile file(path);
  if (!filePath_.empty() && filePath_ == path)
    file.ExpectTarget(fileStamp_);
  else
    file.ExpectNoTarget();
  BufferedWriter out(file);
  CMediaItem* failedItem = nullptr;
  int cause = file.Open();
  if (cause == platform::kFileOk) out.Put(&header, sizeof header);
  // The merge bases' checks are made with the records, while each item is
  // at hand: made after the save, in a walk of their own, they cost more
  // than the records.
  std::vector<std::uint32_t> checks(items_.size());
  if (const unsigned helpers = RecordMaker::HelpersFor(items_.size()); helpers > 0 && cause == platform::kFileOk) {
    RecordMaker maker(*this, helpers, checks);
    for (std::size_t b = 0; cause == platform::kFileOk && b < maker.Blocks(); ++b)
      if ((cause = out.WriteAfter(maker.Take(b)))) failedItem = &maker.LastOf(b);
  } else {
    std::size_t n = 0;
    for (ItemPosition at = GetHeadPosition(); cause == platform::kFileOk && !IsEnd(at);) {
      CMediaItem& item = GetNext(at);
      PutItemRecord(out, item.record);
      checks[n++] = ItemContentCheck(item.record);
      if ((cause = out.FlushIfFull())) failedItem = &item;
    }
  }
  // The whole texts and the files passed over go behind the last record,
  // in the same replace.
  if (cause == platform::kFileOk) cause = out.WriteAfter(MakeSaveRest());
  if (cause == platform::kFileOk) cause = file.Commit();
  if (cause == platform::kFileOk) {
    Saved(path, checks);
    return kResultOk;
  }

  // Nothing was saved: the list keeps its modified flag and save path, so
  // a later save tries again.
  file.Abandon();
  header = before;
  lastFileError = cause;
  if (failedItem) failedItem->lastFileError = cause;
  // A taken name is the caller's to replace with another, and a file changed
  // since it was read the caller's to merge with (ListMerge.h): neither is
  // the user's news.
  if (cause != platform::kFileAlreadyExists && cause != platform::kFileChangedSinceRead) ReportFileError(path, cause);
  return cause == platform::kFileChangedSinceRead ? kListFileChanged : kListFileError;
}

std::string CMediaItemList::MakeSaveRest() { return MakeWholeTextAddition(*this) + MakePassedOverAddition(passedOver); }

void CMediaItemList::Saved(const char* path, const std::vector<std::uint32_t>& checks) {
  filePath_ = path;
  if (platform::ReadFileStamp(path, &fileStamp_) != platform::kFileOk) filePath_.clear();
  SetMergeBase(checks);
}

// What a save ahead writes into, from the first record to the commit.
struct CMediaItemList::SaveAhead::Writer {
  explicit Writer(const std::string& folder) : file(folder), out(file) {}
  platform::ReplacingFile file;
  BufferedWriter out;
};

CMediaItemList::SaveAhead::SaveAhead(std::string folder) {
  if (folder.empty()) return;
  AddBackslash(&folder);
  // The temporary file lies in the target's folder; the target is named
  // only at the save, and until then the folder stands for it.
  writer_ = std::make_unique<Writer>(folder);
  if (writer_->file.Open() != platform::kFileOk) {
    writer_.reset();
    return;
  }
  // Room for the header, which goes in last, once the count is known.
  writer_->out.data.assign(sizeof(MediaListHeader), '\0');
}

CMediaItemList::SaveAhead::~SaveAhead() = default;

void CMediaItemList::SaveAhead::Add(CMediaItemList& list, ItemPosition position) {
  if (!writer_) return;
  const MediaItemRecord& record = list.GetAt(position).record;
  PutItemRecord(writer_->out, record);
  // The merge base of the saved item, made while it is at hand.
  checks_.push_back(ItemContentCheck(record));
  ++count_;
  if (writer_->out.FlushIfFull() != platform::kFileOk) writer_.reset();  // the save makes them all again
}

Result CMediaItemList::Save(const char* path, SaveAhead* ahead) {
  std::unique_ptr<SaveAhead::Writer> writer;
  if (ahead != nullptr) writer.swap(ahead->writer_);
  // A list of a removable medium takes the drive letter the medium has at
  // the save, the records written ahead had that of their reading; a list
  // saved over its own file checks that file first.
  if (!writer || ahead->count_ != items_.size() || (header.listFlags & ListFlag::kRemovable) || !filePath_.empty() ||
      !writer->file.SetTarget(path))
    return Save(path);

  const MediaListHeader before = header;
  CopyText(header.savePath, sizeof header.savePath, path);
  header.listFlags &= ~ListFlag::kClearedBySave;
  header.itemCount = static_cast<std::uint32_t>(items_.size());
  platform::ReplacingFile& file = writer->file;
  file.ExpectNoTarget();
  int cause = writer->out.WriteAfter(MakeSaveRest());
  if (cause == platform::kFileOk) cause = file.file().Seek(0, platform::File::kBegin);
  if (cause == platform::kFileOk) cause = file.Write(&header, sizeof header);
  if (cause == platform::kFileOk) cause = file.Commit();
  if (cause == platform::kFileOk) {
    Saved(path, ahead->checks_);
    return kResultOk;
  }
  // Whatever kept this file from its place (a name taken meanwhile, a full
  // disk), a save of its own meets and answers as it always has.
  file.Abandon();
  header = before;
  return Save(path);
}

Result CMediaItemList::Load(const char* path, const IGenreNames* genres, IItemLoadWatcher* watcher) {
  Reset();
  try {
    platform::File file;
    int cause = file.Open(path, platform::File::kRead);
    platform::FileStamp stamp;
    if (cause == platform::kFileOk) cause = file.GetStamp(&stamp);
    if (cause != platform::kFileOk) {
      lastFileError = cause;
      return kListFileError;
    }
    char start[20];
    std::size_t done = 0;
    if ((cause = file.Read(start, sizeof start, &done))) {
      lastFileError = cause;
      return kListFileError;
    }
    // A file too short to hold the magic is not a list file at all.
    if (done < sizeof kListMagic || std::memcmp(start, kListMagic, sizeof kListMagic) != 0) return kListBadMagic;
    std::uint32_t headerSize = 0;
    if (done >= 8) std::memcpy(&headerSize, start + 4, sizeof headerSize);
    if (done >= 8 && headerSize != kHeaderSize) return kListBadHeaderSize;

    BufferedReader in(file);
    if (!(cause = file.Seek(0, platform::File::kBegin))) cause = in.Read(&header, sizeof header);
    if (cause != platform::kFileOk) {
      Reset();
      lastFileError = cause;
      return kListFileError;
    }
    const std::uint32_t count = header.itemCount;
    const bool fillGenres = header.version == kVersion2000 && genres != nullptr;
    switch (header.version) {
      case kVersion2000:
      case kVersion2001:
        header.version = kVersion;
        header.listFlags |= ListFlag::kModified;
        break;
      case kVersion: break;
      default: return kListBadVersion;
    }

    // The count is trusted only as far as the file goes: items are made a
    // few batches ahead of the records read, so a count larger than the
    // file ends in the end-of-file error with no more than those made for
    // it. Each record is read straight into an item in the reset state,
    // which joins the list when the record is whole, marked not yet checked.
    header.itemCount = 0;
    ItemMaker maker(count);
    ItemContainer batch;
    for (std::uint32_t i = 0; i < count; ++i) {
      if (batch.empty() && !maker.Next(&batch)) break;
      CMediaItem& item = batch.front();
      RecordCheck check;
      const Result read = ReadItemRecord(in, &item.record, &cause, &check);
      if (read != kResultOk) {
        if (read == kItemReadFileError) lastFileError = cause;
        return ListResultOfItem(read);
      }
      item.record.flags |= ItemFlag::kNotChecked;
      item.mergeBase = {item.record.playCount, MergeState::kInFile, check.Value()};
      items_.splice(items_.end(), batch, batch.begin());
      ++header.itemCount;
      if (watcher) watcher->Loaded(std::prev(items_.end()));
    }
    bool changed = fillGenres;
    std::string rest;
    if (in.ReadRest(&rest) == platform::kFileOk) {
      changed = ApplyWholeTextAddition(*this, rest) || changed;
      ApplyPassedOverAddition(rest, &passedOver);
    }
    if (fillGenres) ApplyGenreNames(*genres);
    if (changed && watcher) watcher->Changed();
    CopyText(header.savePath, sizeof header.savePath, path);
    filePath_ = path;
    fileStamp_ = stamp;
    mergeBase.title = std::string(FieldText(header.title, sizeof header.title));
    mergeBase.comment = std::string(FieldText(header.comment, sizeof header.comment));
    mergeBase.passedOver = passedOver;
    return kResultOk;
  } catch (const std::bad_alloc&) {
    platform::ShowMessage(platform::MessageKind::kError, "ﾒﾓﾘが不足しています。");
    return kResultOutOfMemory;
  }
}

Result CMediaItemList::LoadHeader(const char* path) {
  Reset();
  platform::File file;
  int cause = file.Open(path, platform::File::kRead);
  MediaListHeader read;
  std::size_t done = 0;
  if (cause == platform::kFileOk) cause = file.Read(&read, sizeof read, &done);
  if (cause != platform::kFileOk) {
    lastFileError = cause;
    return kListFileError;
  }
  if (done < sizeof kListMagic || std::memcmp(read.magic, kListMagic, sizeof kListMagic) != 0) return kListBadMagic;
  if (done >= 8 && read.headerSize != kHeaderSize) return kListBadHeaderSize;
  if (done < sizeof read) {
    lastFileError = platform::kFileEndOfFile;
    return kListFileError;
  }
  if (read.version != kVersion && read.version != kVersion2000 && read.version != kVersion2001) return kListBadVersion;
  header = read;
  CopyText(header.savePath, sizeof header.savePath, path);
  return kResultOk;
}
