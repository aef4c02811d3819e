/*
 * Drives SCMPX through messages to its main window, with the base class's guard passed before
 * anything is sent. Playlist requests are sent as WM_USER and wait for the answer, while the
 * transport buttons are posted as WM_COMMAND with an id from kTransportIds. Replacing a playlist
 * takes BeginReplace, one AddFile per file, then StartReplaced.
 */
#include "player/ScmpxControl.h"

#include <cstring>

#include "base/PathTools.h"
#include "base/TextField.h"
#include "base/results/PlayerResults.h"
#include "platform/CodePage.h"

using namespace player;

namespace {

// WM_COMMAND ids by PlayerCommand; 0 for pause, which SCMPX does not have.
constexpr std::uintptr_t kTransportIds[] = {40024, 40021, 0, 40022, 40023};

}  // namespace

std::string CScmpxControl::ProgramPath(const SystemDataRecord& settings) const {
  return std::string(FieldText(settings.scmpxPath, sizeof settings.scmpxPath));
}

Result CScmpxControl::StartPlaying() {
  if (const Result guard = Guard(); Failed(guard)) return guard;
  messaging_.Send(window_, kWmUser, 0, kRequestStartPlaying);
  return kResultOk;
}

Result CScmpxControl::AddFile(const char* path) {
  if (const Result guard = Guard(); Failed(guard)) return guard;
  if (path == nullptr) return kPlayerNullArgument;
  const std::size_t length = std::strlen(path);
  // Checked before the first byte goes out, so a refused name never leaves part of itself in the
  // player. A name of 260 bytes still passes and takes 261 messages.
  if (length == 0 || length > kScmpxMaxName) return kPlayerBadFileName;
  // The zero that ends the path is sent too: it ends the name over there.
  for (std::size_t i = 0; i <= length; ++i) {
    // Sign-extended as a 32-bit value: 0x80 to 0xFF arrive as 0xFFFFFF80 to 0xFFFFFFFF.
    const std::int32_t extended = static_cast<signed char>(path[i]);
    // The cast to uint32_t keeps the upper half of a 64-bit wParam zero: byte 0x83 becomes -125
    // and travels as 0xFFFFFF83, not as 0xFFFFFFFFFFFFFF83.
    messaging_.Send(window_, kWmUser, static_cast<std::uint32_t>(extended), kRequestAddFile);
  }
  return kResultOk;
}

bool CScmpxControl::CanTransport(int command) const {
  return command >= 0 && command < static_cast<int>(sizeof kTransportIds / sizeof kTransportIds[0]) &&
         command != kPlayerPause;
}

Result CScmpxControl::Transport(int command) {
  if (const Result guard = Guard(); Failed(guard)) return guard;
  if (command < 0 || command >= static_cast<int>(sizeof kTransportIds / sizeof kTransportIds[0]))
    return kPlayerNoSuchCommand;
  // Has to come before the table is used, where pause holds only the placeholder 0. Pause counts
  // as done, unlike a number out of range.
  if (command == kPlayerPause) return kResultOk;
  messaging_.Post(window_, kWmCommand, kTransportIds[command], 1);
  return kResultOk;
}

Result CScmpxControl::SetPlaylistPosition(int) {
  if (const Result guard = Guard(); Failed(guard)) return guard;
  return kPlayerNoSuchCommand;
}

Result CScmpxControl::JumpToTime(int) {
  if (const Result guard = Guard(); Failed(guard)) return guard;
  return kPlayerNoSuchCommand;
}

Result CScmpxControl::ReadEntryFile(int index, char* buffer) {
  if (const Result guard = Guard(); Failed(guard)) return guard;
  return ReadEntryText(messaging_, window_, index, kRequestEntryFile, buffer);
}

Result CScmpxControl::ReadEntryName(int index, std::string* name) {
  char buffer[kEntryTextSize];
  // ReadEntryFile runs the guard; on any failure name keeps its old value.
  const Result read = ReadEntryFile(index, buffer);
  if (read == kResultOk) *name = platform::Cp932ToUtf8(FileTitle(buffer));
  return read;
}

Result CScmpxControl::BeginReplace() { return ClearPlaylist(); }

Result CScmpxControl::StartReplaced(bool) { return StartPlaying(); }
