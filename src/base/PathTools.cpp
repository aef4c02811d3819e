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

// Upper case for comparison: ASCII letters only; a double-byte character is
// kept whole, so a trail byte that looks like a letter is never changed.
std::string UpperCase(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = i + 1 < text.size() && platform::IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    if (n == 1 && text[i] >= 'a' && text[i] <= 'z') {
      out.push_back(static_cast<char>(text[i] - 'a' + 'A'));
    } else {
      out.append(text.data() + i, n);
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

PathParts SplitPath(const char* path) {
  // The last two backslashes and the last dot behind the last backslash.
  int last = -1, before = -1;
  std::size_t dot = 0, i = 0;
  bool dotted = false;
  for (; path[i] != '\0'; i += CharLength(path + i)) {
    if (path[i] == '\\') {
      before = last;
      last = static_cast<int>(i);
      dotted = false;
    } else if (path[i] == '.') {
      dot = i;
      dotted = true;
    }
  }
  const std::size_t length = i;
  const std::size_t root = IsDrivePath(path) ? 2 : 0;
  PathParts parts;
  if (last >= 0) {
    const std::size_t from = before >= 0 ? static_cast<std::size_t>(before) + 1 : root;
    parts.folderName = std::string_view(path + from, static_cast<std::size_t>(last) - from);
  }
  const std::size_t name = last >= 0 ? static_cast<std::size_t>(last) + 1 : root;
  // A dot before the name's start (in "X:" there is none) is no extension.
  if (!dotted || dot < name) dot = length;
  parts.fileTitle = std::string_view(path + name, dot - name);
  if (dot < length) parts.extension = std::string_view(path + dot + 1, length - dot - 1);
  return parts;
}

std::string FolderName(const char* path) { return std::string(SplitPath(path).folderName); }

std::string FileTitle(const char* path) { return std::string(SplitPath(path).fileTitle); }

bool ExtensionIs(const char* path, const char* extension) { return ExtensionIs(SplitPath(path).extension, extension); }

bool ExtensionIs(std::string_view own, const char* extension) { return UpperCase(own) == UpperCase(extension); }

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
