#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The additions this program puts behind the data a file format defines,
// where a reader of that format alone never looks: a magic of four bytes,
// uint32 version, uint32 length of the body, uint32 FNV-1a of the body, then
// the body. A block that is damaged, cut short or of another version is not
// read at all, so a file rewritten by a program of the format alone (which
// drops it, or keeps bytes it does not understand) never gives a wrong one.
// Integers are little-endian.

std::string MakeCheckedBlock(const char (&magic)[4], std::uint32_t version, std::string_view body);
// The body of the block that bytes begin with; false when bytes hold no
// whole block of this magic and version.
bool ReadCheckedBlock(std::string_view bytes, const char (&magic)[4], std::uint32_t version, std::string_view* body);
// Where a file puts several blocks one after another: the one of magic
// (head included), the others passed over by their length. Empty when
// there is none, or the blocks before it are cut short.
std::string_view FindCheckedBlock(std::string_view blocks, const char (&magic)[4]);

// A body as it is made.
struct BlockWriter {
  void Byte(std::uint8_t value) { data.push_back(static_cast<char>(value)); }
  void Word(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
  // uint32 length, then the bytes.
  void Text(std::string_view text) {
    Word(static_cast<std::uint32_t>(text.size()));
    data += text;
  }
  void Bytes(const void* bytes, std::size_t size) { data.append(static_cast<const char*>(bytes), size); }

  std::string data;
};

// A body as it is read: each step false when the body ends first.
struct BlockReader {
  bool Byte(std::uint8_t* value);
  bool Word(std::uint32_t* value);
  bool Text(std::string_view* text);
  bool Bytes(void* out, std::size_t size);
  bool AtEnd() const { return rest.empty(); }

  std::string_view rest;
};
