#pragma once

#include "base/Result.h"

// 0x800109xx: handing items to the configured player.
constexpr Result kPlayEmptyList = ResultCode(0x80010901);
constexpr Result kPlayNothingPlayable = ResultCode(0x80010902);  // Winamp or SCMPX: nothing was added
constexpr Result kPlayBadPlayerKind = ResultCode(0x80010903);
// The shell could not start the player or open the M3U file, or the
// player's window did not appear in time.
constexpr Result kPlayStartFailed = ResultCode(0x80010904);
constexpr Result kPlayNoProgramPath = ResultCode(0x80010905);
constexpr Result kPlayM3uFailed = ResultCode(0x80010906);
constexpr Result kPlayNoTempFolder = ResultCode(0x80010907);
// The shell could not open the M3U file: no program is associated with it
// (a fresh system), or the associated one failed.
constexpr Result kPlayAssociationFailed = ResultCode(0x80010908);
// Winamp or SCMPX: none of the playable items could be handed over (their
// names were shown).
constexpr Result kPlayNothingHandedOver = ResultCode(0x80010909);
