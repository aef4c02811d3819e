#include "base/CheckedBlock.h"

#include <cstring>

#include "base/KeptText.h"

namespace {

constexpr std::size_t kHead = 16;

}  // namespace

std::string MakeCheckedBlock(const char (&magic)[4], std::uint32_t version, std::string_view body) {
  BlockWriter out;
  out.Bytes(magic, sizeof magic);
  out.Word(version);
  out.Word(static_cast<std::uint32_t>(body.size()));
  out.Word(FieldCheck(body));
  out.data += body;
  return std::move(out.data);
}

bool ReadCheckedBlock(std::string_view bytes, const char (&magic)[4], std::uint32_t version, std::string_view* body) {
  if (bytes.size() < kHead || std::memcmp(bytes.data(), magic, sizeof magic) != 0) return false;
  BlockReader in{bytes.substr(sizeof magic)};
  std::uint32_t v = 0, length = 0, check = 0;
  in.Word(&v);
  in.Word(&length);
  in.Word(&check);
  if (v != version || length > in.rest.size()) return false;
  *body = in.rest.substr(0, length);
  return FieldCheck(*body) == check;
}

std::string_view FindCheckedBlock(std::string_view blocks, const char (&magic)[4]) {
  while (blocks.size() >= kHead) {
    std::uint32_t length = 0;
    BlockReader{blocks.substr(8, 4)}.Word(&length);
    if (length > blocks.size() - kHead) return {};
    const std::string_view block = blocks.substr(0, kHead + length);
    if (std::memcmp(block.data(), magic, sizeof magic) == 0) return block;
    blocks.remove_prefix(block.size());
  }
  return {};
}

bool BlockReader::Byte(std::uint8_t* value) {
  if (rest.empty()) return false;
  *value = static_cast<std::uint8_t>(rest[0]);
  rest.remove_prefix(1);
  return true;
}

bool BlockReader::Word(std::uint32_t* value) {
  if (rest.size() < 4) return false;
  *value = 0;
  for (int i = 0; i < 4; ++i) *value |= static_cast<std::uint32_t>(static_cast<unsigned char>(rest[i])) << (8 * i);
  rest.remove_prefix(4);
  return true;
}

bool BlockReader::Text(std::string_view* text) {
  std::uint32_t size = 0;
  if (!Word(&size) || size > rest.size()) return false;
  *text = rest.substr(0, size);
  rest.remove_prefix(size);
  return true;
}

bool BlockReader::Bytes(void* out, std::size_t size) {
  if (rest.size() < size) return false;
  std::memcpy(out, rest.data(), size);
  rest.remove_prefix(size);
  return true;
}
