#include "base/PathTools.h"

#include <cstring>

#include "platform/CodePage.h"
#include "platform/Drives.h"

namespace {

// Bytes of the character at p: a lead byte with its trail byte is one
// character; a lead byte just before the zero stands alone.
std::size_t CharLength(const char* p) {
  return platform::IsLeadByte(static_cast<unsigned char>(p[0])) && p[1] != '\0' ? 2 : 1;
}

// First backslash at or after from, which must begin a character; -1 when
// there is none.
int NextBackslash(const char* path, std::size_t from) {
  for (std::size_t i = from; path[i] != '\0'; i += CharLength(path + i))
    if (path[i] == '\\') return static_cast<int>(i);
  return -1;
}

// Start of the file name: behind the last backslash, or behind "X:" when the
// path has no backslash.
std::size_t NameStart(const char* path) {
  const int last = LastBackslash(path, std::strlen(path));
  if (last >= 0) return static_cast<std::size_t>(last) + 1;
  return IsDrivePath(path) ? 2 : 0;
}

// Index of the dot that begins the extension of the name at start, or the
// end of the path when the name has none.
std::size_t ExtensionDot(const char* path, std::size_t start) {
  std::size_t dot = std::strlen(path);
  for (std::size_t i = start; path[i] != '\0'; i += CharLength(path + i))
    if (path[i] == '.') dot = i;
  return dot;
}

// Upper case for comparison: ASCII letters only; a double-byte character is
// kept whole, so a trail byte that looks like a letter is never changed.
std::string UpperCase(const char* text) {
  std::string out;
  for (std::size_t i = 0; text[i] != '\0';) {
    const std::size_t n = CharLength(text + i);
    if (n == 1 && text[i] >= 'a' && text[i] <= 'z') {
      out.push_back(static_cast<char>(text[i] - 'a' + 'A'));
    } else {
      out.append(text + i, n);
    }
    i += n;
  }
  return out;
}

}  // namespace

int LastBackslash(const char* path, std::size_t length) {
  int found = -1;
  for (std::size_t i = 0; i < length && path[i] != '\0'; i += CharLength(path + i))
    if (path[i] == '\\') found = static_cast<int>(i);
  return found;
}

bool AddBackslash(char* path, std::size_t size) {
  const std::size_t length = strnlen(path, size);
  if (length == size) return false;  // no zero inside the buffer
  if (length == 0 || LastBackslash(path, length) == static_cast<int>(length) - 1) return true;
  if (length + 2 > size) return false;
  path[length] = '\\';
  path[length + 1] = '\0';
  return true;
}

void AddBackslash(std::string* path) {
  if (path->empty() || LastBackslash(path->c_str(), path->size()) == static_cast<int>(path->size()) - 1) return;
  path->push_back('\\');
}

int RemoveBackslash(char* path) {
  const std::size_t length = std::strlen(path);
  if (length > 0 && LastBackslash(path, length) == static_cast<int>(length) - 1) path[length - 1] = '\0';
  return LastBackslash(path, std::strlen(path));
}

int RemoveBackslash(std::string* path) {
  if (!path->empty() && LastBackslash(path->c_str(), path->size()) == static_cast<int>(path->size()) - 1)
    path->pop_back();
  return LastBackslash(path->c_str(), path->size());
}

std::string FolderName(const char* path) {
  // The folder part runs from behind the drive to the last backslash; its
  // trailing backslash dropped, the answer is what follows the one before.
  const int last = LastBackslash(path, std::strlen(path));
  if (last < 0) return "";
  const std::size_t start = IsDrivePath(path) ? 2 : 0;
  const int before = LastBackslash(path, static_cast<std::size_t>(last));
  const std::size_t from = before >= 0 ? static_cast<std::size_t>(before) + 1 : start;
  return std::string(path + from, static_cast<std::size_t>(last) - from);
}

std::string FileTitle(const char* path) {
  const std::size_t start = NameStart(path);
  return std::string(path + start, ExtensionDot(path, start) - start);
}

bool ExtensionIs(const char* path, const char* extension) {
  const std::size_t dot = ExtensionDot(path, NameStart(path));
  const char* own = path[dot] == '.' ? path + dot + 1 : path + dot;
  return UpperCase(own) == UpperCase(extension);
}

bool IsNetworkPath(const char* path) {
  // A backslash is never a lead byte, so the second byte begins a character
  // of its own and two backslash bytes are two backslashes.
  static_assert(!platform::IsLeadByte('\\'), "a backslash stands alone");
  return path[0] == '\\' && path[1] == '\\';
}

bool IsDrivePath(const char* path) {
  const char c = path[0];
  return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && path[1] == ':';
}

std::string DriveRoot(const char* path) {
  if (IsNetworkPath(path)) {
    const int server = NextBackslash(path, 2);
    if (server < 0) return path;
    const int share = NextBackslash(path, static_cast<std::size_t>(server) + 1);
    return share < 0 ? std::string(path) : std::string(path, static_cast<std::size_t>(share));
  }
  if (IsDrivePath(path)) return std::string(path, 2);
  return "";
}

std::string ServerPart(const char* path) {
  if (IsNetworkPath(path)) {
    const int server = NextBackslash(path, 2);
    return server < 0 ? std::string(path) : std::string(path, static_cast<std::size_t>(server));
  }
  if (IsDrivePath(path)) return std::string(path, 2);
  return "";
}

std::string MakeAbsolute(const char* path) {
  if (IsNetworkPath(path) || IsDrivePath(path)) return path;
  std::string joined = platform::CurrentFolder();
  if (joined.empty()) return "";
  AddBackslash(&joined);
  joined += path;
  // A cut path would name another file; better none.
  return joined.size() < kMaxPath ? joined : "";
}
