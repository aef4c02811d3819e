/*
 * Makes a uniquely named folder under the host's temp directory and removes it with the object.
 * The folder is kept under two names: host_ in UTF-8 for the file system library, and path_ in
 * code page 932 with backslashes for the platform's file calls. WriteFile and ReadFile go through
 * path_, while removal goes through host_.
 */
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/File.h"

namespace fs = std::filesystem;

namespace {

fs::path HostOf(const std::string& utf8) {
#ifdef _WIN32
  // The name passes through code page 932, so only characters that page holds come through
  // unchanged.
  const std::u16string wide = platform::Cp932ToUtf16(platform::Utf8ToCp932(utf8));
  return fs::path(std::wstring(wide.begin(), wide.end()));
#else
  return fs::path(utf8);
#endif
}

std::string Utf8Of(const fs::path& path) {
#ifdef _WIN32
  const std::wstring wide = path.wstring();
  std::string narrow;
  platform::Utf16ToCp932(std::u16string(wide.begin(), wide.end()), &narrow);
  return platform::Cp932ToUtf8(narrow);
#else
  return path.string();
#endif
}

}  // namespace

TempFolder::TempFolder() {
  // Shared by all folders of the process, so two made at the same clock reading still get
  // different names.
  static std::atomic<unsigned> counter{0};
  const std::string name =
      "velmo-test-" + std::to_string(platform::CurrentFileTime()) + "-" + std::to_string(counter.fetch_add(1));
  const fs::path host = fs::temp_directory_path() / HostOf(name);
  fs::create_directories(host);
  host_ = Utf8Of(host);
#ifdef _WIN32
  path_ = platform::Utf8ToCp932(host_);
  while (!path_.empty() && path_.back() == '\\') path_.pop_back();
#else
  // The default drive table maps C: to the host's root folder.
  path_ = "C:" + platform::Utf8ToCp932(host_);
  // A host folder /tmp/x becomes C:\tmp\x.
  for (char& c : path_)
    if (c == '/') c = '\\';
#endif
}

TempFolder::~TempFolder() {
  // With an error code, remove_all reports a failed removal here instead of throwing out of the
  // destructor.
  std::error_code ignored;
  fs::remove_all(HostOf(host_), ignored);
}

void TempFolder::WriteFile(const std::string& name, const std::string& bytes) const {
  platform::File file;
  // A failed ASSERT leaves only this function: the test is marked failed, but its caller runs on.
  ASSERT_EQ(file.Open(Join(name).c_str(), platform::File::kCreate), 0) << name;
  ASSERT_EQ(file.Write(bytes.data(), bytes.size()), 0) << name;
}

std::string TempFolder::ReadFile(const std::string& name) const {
  platform::File file;
  std::string bytes;
  // A file that does not open gives "<missing>", which differs from the empty string of an empty
  // file.
  if (file.Open(Join(name).c_str(), platform::File::kRead) != 0) return "<missing>";
  std::uint64_t length = 0;
  file.GetLength(&length);
  bytes.resize(static_cast<std::size_t>(length));
  if (length > 0) file.ReadExact(&bytes[0], bytes.size());
  return bytes;
}
