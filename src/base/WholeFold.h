#pragma once

#include <string>
#include <string_view>

// The string tool's levels (CStringTool) applied to a whole text (UTF-8),
// for the key maps and the search of texts that code page 932 cannot hold.
// The runs of characters that code page 932 holds are normalised by the
// string tool itself, so they give what a code page 932 text gives; the
// other characters are upper-cased (Latin, Greek, Cyrillic) and, from
// level 2, dropped when they are blanks. Bytes that are not UTF-8 count as
// U+FFFD. Throws what CStringTool::Convert throws.

// The key level: a decomposed accent (a letter, then a combining mark) is
// put together with its letter where one character is both, so that it
// keys as the composed form does; accents are kept.
std::string FoldWholeText(std::string_view utf8, int level);

// The search's fold: as above, but every accent of a Latin, Greek or
// Cyrillic letter is dropped (composed or not), and letters that are read
// as a plain one (ø, ł, đ, ß ...) become it, so that "cafe" finds "Café".
std::string FoldWholeTextForSearch(std::string_view utf8, int level);

// The code points of a UTF-8 text; bytes that are not UTF-8 give U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

// The letter without its accents (composed into one character or a plain
// reading as above), or c itself: for the order of whole labels.
char32_t BaseLetter(char32_t c);
// The upper case of a Latin, Greek or Cyrillic letter, or c itself.
char32_t UpperLetter(char32_t c);
