#pragma once

#include <cstddef>
#include <cstdint>

#include "base/Result.h"
#include "platform/WindowMessaging.h"

// How the program talks to Winamp and SCMPX. Both are found by the class of
// their main window and driven by messages to it: WM_USER with a request
// number in lParam (and its argument in wParam) for most requests, WM_COMMAND
// for the transport buttons. Winamp takes a file to append as one
// WM_COPYDATA record of kind 100; SCMPX takes it one byte per WM_USER 100,
// ending with a zero. A playlist entry is read by asking the player for the
// address of its text (WM_USER 211 file, 212 title), which lies in the
// player's own process, and copying 260 bytes from there. Winamp from
// version 5.3 on also takes a whole name: a copy-data record of kind 1100
// holding the path in UTF-16; its version is the answer to WM_USER 0
// (0x5030 for 5.3, 0x2095 for 2.95). Such a Winamp also gives an entry's
// title in UTF-16 (WM_USER 213), read from its process as the narrow one is.

namespace player {

constexpr std::uint32_t kWmCommand = 0x111;
constexpr std::uint32_t kWmCopyData = 0x4A;
constexpr std::uint32_t kWmSysCommand = 0x112;
constexpr std::uint32_t kWmUser = 0x400;
constexpr std::uintptr_t kScRestore = 0xF120;

// lParam of WM_USER.
constexpr std::intptr_t kRequestVersion = 0;    // Winamp
constexpr std::intptr_t kRequestAddFile = 100;  // SCMPX: one byte of the name; Winamp: the copy-data kind
constexpr std::intptr_t kRequestClearPlaylist = 101;
constexpr std::intptr_t kRequestStartPlaying = 102;  // SCMPX only
constexpr std::intptr_t kRequestPosition = 105;      // wParam 0: position in ms, 1: track length in s
constexpr std::intptr_t kRequestJumpToTime = 106;
constexpr std::intptr_t kRequestSetPlaylistPosition = 121;
constexpr std::intptr_t kRequestPlaylistLength = 124;
constexpr std::intptr_t kRequestPlaylistPosition = 125;
constexpr std::intptr_t kRequestEntryFile = 211;
constexpr std::intptr_t kRequestEntryTitle = 212;
constexpr std::intptr_t kRequestEntryTitleWide = 213;  // Winamp from 5.3

// Winamp's copy-data kind of a file to append by its UTF-16 name, and the
// first version that takes it.
constexpr std::uintptr_t kCopyDataAddFileWide = 1100;
constexpr std::intptr_t kWinampFirstWideVersion = 0x5030;

constexpr const char* kWinampClass = "Winamp v1.x";
constexpr const char* kScmpxClass = "SCMPX";

// Size of the caller's buffer for an entry text, and of the copy.
constexpr std::size_t kEntryTextSize = 260;
// Longest name SCMPX is sent.
constexpr std::size_t kScmpxMaxName = 260;

}  // namespace player

// The transport command of both channels.
enum PlayerCommand : int {
  kPlayerPrevious = 0,
  kPlayerPlay = 1,
  kPlayerPause = 2,
  kPlayerStop = 3,
  kPlayerNext = 4,
};

namespace player {

// The opening check of every operation but find and is-running: a stored
// handle that names no window any more is dropped.
Result GuardWindow(platform::IWindowMessaging& messaging, platform::WindowHandle* window);

// Asks for the address of entry index's text with request (211 or 212) and
// copies kEntryTextSize bytes of it into buffer, which always ends with a
// zero afterwards. The guard has passed already.
Result ReadEntryText(platform::IWindowMessaging& messaging, platform::WindowHandle window, int index,
                     std::intptr_t request, char* buffer);
// The same for a UTF-16 text: kEntryTextSize units are copied into buffer,
// which always ends with a zero afterwards.
Result ReadEntryTextWide(platform::IWindowMessaging& messaging, platform::WindowHandle window, int index,
                         std::intptr_t request, char16_t* buffer);

}  // namespace player
