#pragma once

#include <cstdint>

#include "platform/WindowMessaging.h"
#include "player/TimedMessaging.h"
#include "settings/SystemData.h"

// What the player toolbar's buttons and controls do to the outside player
// and to the settings' player word. Every send waits at most timeoutMs for
// the player.
namespace player {

// The transport buttons (PlayerCommand 0 to 4): enabled when the chosen
// player runs and offers the command; sent to it when it runs.
bool TransportEnabled(std::uint32_t playerWord, int command, platform::IWindowMessaging& messaging);
void SendTransport(std::uint32_t playerWord, int command, platform::IWindowMessaging& messaging,
                   unsigned timeoutMs = kPlayerAnswerTimeoutMs);

// An entry chosen in the playlist box: the player plays that entry, where
// it lets its playlist position be set.
void PlayEntry(std::uint32_t playerWord, int index, platform::IWindowMessaging& messaging,
               unsigned timeoutMs = kPlayerAnswerTimeoutMs);
// The position slider moved to seconds: the player jumps there, where it
// can; position 0 does nothing.
void JumpTo(std::uint32_t playerWord, int seconds, platform::IWindowMessaging& messaging,
            unsigned timeoutMs = kPlayerAnswerTimeoutMs);

// The player choice buttons, kinds 0 to 3: enabled when that player's
// program path is set, pressed when it is the chosen kind. Choosing
// rewrites the kind bits only (the M3U association bit stays) and only
// when the path is set.
bool PlayerChoiceEnabled(const SystemDataRecord& settings, int kind);
bool PlayerChoicePressed(const SystemDataRecord& settings, int kind);
void ChoosePlayer(SystemDataRecord* settings, int kind);

}  // namespace player
