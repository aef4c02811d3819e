#pragma once

#include <cstddef>

#include "base/BaseException.h"

// Normalises texts for the key maps and the search.
class CStringTool {
 public:
  class Except : public CBaseException {
   public:
    enum Code { kNone = 0, kBadSize = 1, kUnknown = 2, kOutOfMemory = 3 };
    explicit Except(Code code);
  };

  // Normalisation levels; each does its own step, then those below it.
  enum Level {
    kCopy = 0,
    kUpperCase = 1,  // upper case
    kNoSpaces = 2,   // remove blanks and ideographic spaces, then level 1
    kFullWidth = 3,  // to full width, then level 2 (the key maps' level)
    kNoSymbols = 4,  // remove symbols, then level 3
  };

  // Copies source into destination (size bytes with its terminating zero)
  // and normalises it by level. A text whose normalised form does not fit is
  // cut after its last whole character: long file names still give a key.
  // Throws Except: kBadSize when size is 0, kUnknown when the system's
  // mapping fails, kOutOfMemory when no scratch buffer can be had.
  // The key level takes one pass over the text into destination.
  static void Convert(char* destination, const char* source, std::size_t size, int level);
  // The same result, every level step by step over a copy of the text:
  // what the one-pass key level is held against.
  static void ConvertInSteps(char* destination, const char* source, std::size_t size, int level);
};
