#pragma once

#include "base/Result.h"

// 0x80010Bxx: the stream and tag readers of FLAC, Ogg (Vorbis, Opus) and
// MP4 (AAC, ALAC) files.
constexpr Result kAudioFileError = ResultCode(0x80010B00);     // the cause is in the reader's error cause
constexpr Result kFlacNoStream = ResultCode(0x80010B01);       // no "fLaC" at the start or behind an ID3v2 tag
constexpr Result kFlacBadStreamInfo = ResultCode(0x80010B02);  // the first block is no whole STREAMINFO
constexpr Result kOggNoStream = ResultCode(0x80010B11);        // no Ogg page at the start
constexpr Result kOggUnknownCoding = ResultCode(0x80010B12);   // the first packet is neither Vorbis nor Opus
constexpr Result kOggBadHeader = ResultCode(0x80010B13);       // the identification header is cut or damaged
constexpr Result kMp4NoMovie = ResultCode(0x80010B21);         // no whole "moov" box among the file's boxes
constexpr Result kMp4NoAudio = ResultCode(0x80010B22);         // no sound track coded as AAC or ALAC
