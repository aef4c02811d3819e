#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A text of any script (UTF-8) kept beside a fixed code page 932 field of a
// record (a list's header, a tree placement, the settings) that then holds
// its fallback. It counts only while the field still holds the value it was
// kept with, so a field changed by code that knows only the record, or read
// from a file that a program of the record alone wrote, drops it.

// A check of a code page 932 field's value (up to its first zero): FNV-1a,
// so a changed field gives another value but for a chance of one in four
// thousand million.
std::uint32_t FieldCheck(std::string_view cp932);

struct KeptText {
  std::uint32_t check = 0;  // FieldCheck of the field it was kept with
  std::string text;         // empty: none kept
};

enum class FieldKind {
  kText,  // the fallback is the system's conversion ('?' and look-alikes)
  kPath,  // the fallback is one that opens the file where there is one (PathFallbackCp932)
};

// Whether kept is the whole text of what field holds now.
bool KeptFor(const char* field, std::size_t size, const KeptText& kept);
// The whole text of field: kept while it belongs to field, else the field's
// own text in UTF-8.
std::string WholeFieldText(const char* field, std::size_t size, const KeptText& kept);
// Sets field from a text of any script: its code page 932 form where code
// page 932 holds it (cut as CopyText cuts), else the fallback of kind, and
// keeps the whole text in *kept only then (a path cut to its field is kept
// whole too); otherwise *kept is emptied.
void SetWholeFieldText(char* field, std::size_t size, std::string_view text, FieldKind kind, KeptText* kept);
// Keeps text for field as it is now (for a value read back from a file).
void KeepFor(const char* field, std::size_t size, std::string text, KeptText* kept);
// A whole text cut after its last character whose code page 932 form (a
// character code page 932 lacks counting as its fallback) still ends
// within limit bytes: what a field of limit bytes holds with its whole
// text beside it, so that both stop at the same character.
std::string CutWholeText(std::string_view utf8, std::size_t limit);
