#include "catalogue/PassedOver.h"

#include <cstring>

#include "catalogue/WholeTexts.h"

namespace {

constexpr char kMagic[4] = {'V', 'P', 'O', 'F'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHead = 16;

void PutBytes(std::string* out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool TakeBytes(std::string_view* in, int bytes, std::uint64_t* value) {
  if (in->size() < static_cast<std::size_t>(bytes)) return false;
  *value = 0;
  for (int i = 0; i < bytes; ++i) *value |= static_cast<std::uint64_t>(static_cast<unsigned char>((*in)[i])) << (8 * i);
  in->remove_prefix(static_cast<std::size_t>(bytes));
  return true;
}

}  // namespace

std::string MakePassedOverAddition(const PassedOverFiles& files) {
  if (files.empty()) return {};
  std::string body;
  PutBytes(&body, files.size(), 4);
  for (const PassedOverFile& file : files) {
    PutBytes(&body, file.key.size(), 4);
    body += file.key;
    PutBytes(&body, file.lastWriteTime, 8);
    PutBytes(&body, static_cast<std::uint32_t>(file.result), 4);
    PutBytes(&body, static_cast<std::uint32_t>(file.cause), 4);
    body.push_back(file.folder ? 1 : 0);
  }
  std::string out(kMagic, sizeof kMagic);
  PutBytes(&out, kVersion, 4);
  PutBytes(&out, body.size(), 4);
  PutBytes(&out, FieldCheck(body), 4);
  return out + body;
}

bool ApplyPassedOverAddition(std::string_view bytes, PassedOverFiles* files) {
  files->clear();
  if (bytes.size() < kHead || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
  std::string_view in = bytes.substr(4);
  std::uint64_t version = 0, length = 0, check = 0, count = 0;
  TakeBytes(&in, 4, &version);
  TakeBytes(&in, 4, &length);
  TakeBytes(&in, 4, &check);
  if (version != kVersion || length != in.size() || FieldCheck(in) != check) return false;
  if (!TakeBytes(&in, 4, &count)) return false;
  PassedOverFiles read;
  for (std::uint64_t i = 0; i < count; ++i) {
    PassedOverFile file;
    std::uint64_t size = 0, result = 0, cause = 0;
    if (!TakeBytes(&in, 4, &size) || size > in.size()) return false;
    file.key = std::string(in.substr(0, size));
    in.remove_prefix(size);
    if (!TakeBytes(&in, 8, &file.lastWriteTime) || !TakeBytes(&in, 4, &result) || !TakeBytes(&in, 4, &cause) ||
        in.empty())
      return false;
    file.result = static_cast<Result>(static_cast<std::uint32_t>(result));
    file.cause = static_cast<std::int32_t>(static_cast<std::uint32_t>(cause));
    file.folder = in[0] != 0;
    in.remove_prefix(1);
    read.push_back(std::move(file));
  }
  *files = std::move(read);
  return true;
}
