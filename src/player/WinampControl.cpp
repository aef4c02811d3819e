/*
 * Drives Winamp through its main window: files go over as copy-data records, everything else as
 * window messages, nearly all of them sent so that the answer can be used. The version, asked on
 * first need and then remembered, decides whether file names and titles travel in UTF-16 or in the
 * narrow form. Replacing a playlist runs BeginReplace, the file additions, then StartReplaced.
 */
#include "player/WinampControl.h"

#include <cstring>
#include <string>

#include "base/TextField.h"
#include "base/results/PlayerResults.h"
#include "platform/CodePage.h"

using namespace player;

namespace {

// WM_COMMAND ids of Winamp's buttons: previous, play, pause, stop, next, then
// two rows of further ones.
constexpr std::uintptr_t kTransportIds[] = {40044, 40045, 40046, 40047, 40048, 40144, 40145, 40146,
                                            40147, 40148, 40154, 40155, 40156, 40157, 40158};

}  // namespace

std::string CWinampControl::ProgramPath(const SystemDataRecord& settings) const {
  return std::string(FieldText(settings.winampPath, sizeof settings.winampPath));
}

Result CWinampControl::AddFile(const char* path) {
  if (const Result guard = Guard(); Failed(guard)) return guard;
  if (path == nullptr) return kPlayerNullArgument;
  // The size counts the closing zero, so "a.mp3" is sent as 6 bytes.
  const std::uint32_t size = static_cast<std::uint32_t>(std::strlen(path) + 1);
  messaging_.SendCopyData(window_, kRequestAddFile, path, size);
  return kResultOk;
}

// A negative version_ means not known yet. An answer of 0, which CTimedMessaging also gives for a
// send that timed out, is remembered like any other, and this object then keeps to the narrow
// requests. A negative answer is reported as 0 and asked for again on the next call.
std::intptr_t CWinampControl::Version() {
  // The answer is an int; a 64-bit one keeps only those bits.
  if (version_ < 0 && window_ != 0)
    version_ = static_cast<std::int32_t>(messaging_.Send(window_, kWmUser, 0, kRequestVersion));
  return version_ < 0 ? 0 : version_;
}

Result CWinampControl::AddWholeFile(const platform::WholePath& path) {
  if (const Result guard = Guard(); Failed(guard)) return guard;
  if (path.empty()) return kPlayerNullArgument;
  // Versions compare as plain numbers: 0x2095 (2.95) is below 0x5030 and is refused here, before
  // any file data is sent.
  if (Version() < kWinampFirstWideVersion) return kPlayerNoSuchCommand;
  const std::u16string wide = platform::Utf8ToUtf16(path.text);
  // Counted in bytes, not characters: a path of 10 UTF-16 units gives (10 + 1) * 2 = 22.
  const std::uint32_t size = static_cast<std::uint32_t>((wide.size() + 1) * sizeof(char16_t));
  messaging_.SendCopyData(window_, kCopyDataAddFileWide, wide.c_str(), size);
  return kResultOk;
}

Result CWinampControl::SetPlaylistPosition(int index) {
  if (const Result guard = Guard(); Failed(guard)) return guard;
  messaging_.Send(window_, kWmUser, static_cast<std::uintptr_t>(index), kRequestSetPlaylistPosition);
  return kResultOk;
}

bool CWinampControl::CanTransport(int command) const {
  // Covers the whole table, 0 to 14. Transport relies on this as its only bounds check before
  // indexing.
  return command >= 0 && command < static_cast<int>(sizeof kTransportIds / sizeof kTransportIds[0]);
}

Result CWinampControl::Transport(int command) {
  if (const Result guard = Guard(); Failed(guard)) return guard;
  if (!CanTransport(command)) return kPlayerNoSuchCommand;
  messaging_.Send(window_, kWmCommand, kTransportIds[command], 0);
  return kResultOk;
}

Result CWinampControl::JumpToTime(int milliseconds) {
  if (const Result guard = Guard(); Failed(guard)) return guard;
  // Without the narrowing below, a 64-bit answer of 0x00000000FFFFFFFF would be 4294967295 and
  // miss the case for -1.
  const std::intptr_t answer =
      messaging_.Send(window_, kWmUser, static_cast<std::uintptr_t>(milliseconds), kRequestJumpToTime);
  // The player answers in an int; a 64-bit answer keeps only those bits.
  switch (static_cast<std::int32_t>(answer)) {
    case -1: return kPlayerJumpNotPlaying;
    case 0: return kResultOk;
    case 1: return kPlayerJumpPastEnd;
    default: return kPlayerJumpOther;
  }
}

Result CWinampControl::ReadEntryTitle(int index, char* buffer) {
  if (const Result guard = Guard(); Failed(guard)) return guard;
  return ReadEntryText(messaging_, window_, index, kRequestEntryTitle, buffer);
}

Result CWinampControl::ReadEntryName(int index, std::string* name) {
  if (const Result guard = Guard(); Failed(guard)) return guard;
  if (Version() >= kWinampFirstWideVersion) {
    char16_t wide[kEntryTextSize];
    const Result read = ReadEntryTextWide(messaging_, window_, index, kRequestEntryTitleWide, wide);
    // The conversion needs the closing zero that ReadEntryTextWide puts in the last unit, so at
    // most 259 units of a title are taken.
    if (read == kResultOk) *name = platform::Utf16ToUtf8(wide);
    return read;
  }
  char buffer[kEntryTextSize];
  const Result read = ReadEntryText(messaging_, window_, index, kRequestEntryTitle, buffer);
  if (read == kResultOk) *name = platform::Cp932ToUtf8(buffer);
  return read;
}

Result CWinampControl::BeginReplace() {
  // The result is dropped on purpose: ClearPlaylist runs the guard again and reports a lost window
  // itself.
  Transport(kPlayerStop);
  return ClearPlaylist();
}

// With nothing added, the player stays stopped with its playlist cleared.
Result CWinampControl::StartReplaced(bool added) { return added ? Transport(kPlayerPlay) : kResultOk; }

void CWinampControl::BringForward() {
  // Restored only when minimised, since SC_RESTORE would also shrink a maximised window to its
  // normal size.
  if (messaging_.IsMinimised(window_)) messaging_.Post(window_, kWmSysCommand, kScRestore, 0);
  messaging_.SetForeground(window_);
}
