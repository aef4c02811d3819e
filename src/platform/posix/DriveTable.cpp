/*
 * Translates between the program's Windows-style paths and the posix host's, using a table of
 * drive letters and network shares that each name a host folder. MapPath finds the volume by the
 * path's root, copies its folder and appends the remaining names in the host's form; ToWindowsPath
 * goes the other way from the deepest volume folder that holds the file. A name code page 932
 * cannot hold travels as a computed short name, which is found again by listing its folder. One
 * mutex guards drives, shares and network answer; it is not recursive, so a method that holds it
 * must not call one that takes it.
 */
#include "platform/posix/DriveTable.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/CodePage.h"
#include "platform/FileCause.h"

namespace platform::posix {
namespace {

// ASCII is the same in code page 932 and UTF-8.
bool IsAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Whether a part of a code page 932 path may be a short name (ShortNameOf).
bool LooksShort(std::string_view part) {
  // These bounds follow from what ShortNameOf builds: up to two characters and four hash digits
  // put the tilde at 4 to 6, and "~1" with a dot and three more characters ends at 12 at most. A
  // change there must be made here too, or short names stop being looked up.
  const std::size_t tilde = part.find("~1");
  return tilde != std::string_view::npos && tilde >= 4 && tilde <= 6 && part.size() <= 12 && IsAscii(part);
}

// Appends to host (a host folder ending in '/') the name part stands for:
// itself where the folder holds that name, else the name whose short name it
// is, else itself (a file that is not there).
void AppendShortName(std::string_view part, std::string* host) {
  // Remembered so that the tried name can be cut off again before another takes its place.
  const std::size_t folderEnd = host->size();
  host->append(part);
  struct stat st;
  // lstat does not follow links, so a link whose target is gone still counts as a name the folder
  // holds.
  if (lstat(host->c_str(), &st) == 0) return;
  host->resize(folderEnd);
  std::string folder = *host;
  if (folder.empty()) folder = ".";
  if (DIR* listing = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(listing)) {
      bool codePage932 = false;
      const std::string whole = HostNameToWhole(entry->d_name, &codePage932);
      // ToWindowsPath gives such names as they are and never shortens them, so a short name cannot
      // mean one of them.
      if (codePage932 || Utf8FitsCp932(whole)) continue;
      const std::string name = ShortNameOf(whole);
      // Compared without regard to ASCII case, as a program may hand the short name back in lower
      // case. The first match in the folder's listing order is taken.
      const bool same =
          name.size() == part.size() && std::equal(name.begin(), name.end(), part.begin(), [](char a, char b) {
            return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
          });
      if (same) {
        // The entry's own bytes are appended, not its whole form, which may hold escapes that the
        // host does not know.
        host->append(entry->d_name);
        closedir(listing);
        return;
      }
    }
    closedir(listing);
  }
  host->append(part);
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Splits a code page 932 path at its separators, stepping over double-byte
// characters whose second byte is a backslash.
std::vector<std::string> Components(const char* path, std::size_t start) {
  // Runs of separators give no empty parts: "a\\\\b" and "a\\b" both give "a" and "b". With start
  // 2 the two leading backslashes of a share path are passed over.
  std::vector<std::string> parts;
  std::string current;
  for (std::size_t i = start; path[i] != '\0'; ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    // For the bytes 83 5C the second is part of the character, not a separator, so both are taken
    // in one step. A lead byte just before the terminator is taken alone, which keeps the loop
    // from running past the end.
    if (IsLeadByte(c) && path[i + 1] != '\0') {
      current.push_back(path[i]);
      current.push_back(path[++i]);
    } else if (c == '\\' || c == '/') {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current.push_back(path[i]);
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

bool ParseType(const std::string& word, std::uint32_t* type) {
  static const std::map<std::string, std::uint32_t> kTypes = {
      {"unknown", kDriveUnknown}, {"removable", kDriveRemovable}, {"fixed", kDriveFixed},     {"network", kDriveRemote},
      {"remote", kDriveRemote},   {"cdrom", kDriveCdRom},         {"ramdisk", kDriveRamDisk},
  };
  auto it = kTypes.find(word);
  if (it == kTypes.end()) return false;
  *type = it->second;
  return true;
}

// What a "network" line says the enumeration of the network answers.
const std::map<std::string, NetworkEnumeration> kNetworkAnswers = {
    {"on", NetworkEnumeration::kOk},
    {"off", NetworkEnumeration::kNoNetwork},
    {"extended-error", NetworkEnumeration::kExtendedError},
    {"invalid-parameter", NetworkEnumeration::kInvalidParameter},
    {"failure", NetworkEnumeration::kOtherFailure},
};

// Words of a table line; double quotes keep blanks inside a word.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  // any tells an empty quoted word from no word at all: "" yields an empty word, while a run of
  // blanks yields none. Quotes may open inside a word, so label="My Disc" becomes the single word
  // label=My Disc.
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word.push_back(c);
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

bool ParseNumber(const std::string& text, int base, std::uint64_t* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtoull sets errno only on overflow and never clears it, so an old error would otherwise look
  // like a failure here. The check of *end refuses text with anything after the digits, such as
  // "12GB".
  errno = 0;
  *value = std::strtoull(text.c_str(), &end, base);
  return errno == 0 && *end == '\0';
}

bool ParseVolumeWords(const std::vector<std::string>& words, std::size_t from, Volume* volume, std::string* error) {
  // Words before a bad one have already been stored in volume when this fails; LoadFile then drops
  // the whole volume.
  for (std::size_t i = from; i < words.size(); ++i) {
    const std::string& w = words[i];
    const std::size_t eq = w.find('=');
    // Only the first '=' splits the word, so a value may hold more of them.
    const std::string key = w.substr(0, eq), value = eq == std::string::npos ? "" : w.substr(eq + 1);
    std::uint64_t n = 0;
    if (eq == std::string::npos) {
      *error = "expected key=value: " + w;
      return false;
    } else if (key == "label") {
      volume->label = Utf8ToCp932(value);
    } else if (key == "fs") {
      volume->fileSystem = value;
    } else if (key == "serial" && ParseNumber(value, 16, &n) && n <= 0xFFFFFFFFu) {
      // The serial is read as hexadecimal and the sizes as decimal. A number that does not parse,
      // or a serial above 32 bits, fails its branch's condition and ends in the last one, as an
      // unknown key does.
      volume->serial = static_cast<std::uint32_t>(n);
    } else if (key == "total" && ParseNumber(value, 10, &n)) {
      volume->total = n;
    } else if (key == "free" && ParseNumber(value, 10, &n)) {
      volume->free = n;
    } else if (key == "avail" && ParseNumber(value, 10, &n)) {
      volume->freeToCaller = n;
    } else {
      *error = "bad value: " + w;
      return false;
    }
  }
  return true;
}

}  // namespace

DriveTable& DriveTable::Instance() {
  static DriveTable table;
  return table;
}

DriveTable::DriveTable() { Reset(); }

void DriveTable::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  drives_.clear();
  shares_.clear();
  network_ = NetworkEnumeration::kOk;
  // With C: at the host's root, each absolute host path has a Windows path even when no table was
  // loaded.
  Volume root;
  root.hostFolder = "/";
  root.serial = 0x43000000;  // what Wine reports for C:
  drives_['C'] = root;
}

void DriveTable::Clear() {
  // The network answer stays as it was; only Reset puts that back as well.
  std::lock_guard<std::mutex> lock(mutex_);
  drives_.clear();
  shares_.clear();
}

void DriveTable::SetDrive(char letter, const Volume& volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  drives_[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] = volume;
}

void DriveTable::RemoveDrive(char letter) {
  std::lock_guard<std::mutex> lock(mutex_);
  drives_.erase(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
}

void DriveTable::SetShare(const std::string& server, const std::string& share, const Volume& volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Changed in a copy, so that a share is remote whatever type the caller's volume carries. Server
  // and share are stored in upper case, and FindVolume looks them up the same way.
  Volume v = volume;
  v.type = kDriveRemote;
  shares_[Upper(server)][Upper(share)] = v;
}

void DriveTable::RemoveShare(const std::string& server, const std::string& share) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = shares_.find(Upper(server));
  if (it == shares_.end()) return;
  it->second.erase(Upper(share));
  // A server goes with its last share, so that Shares does not list one that has nothing to offer.
  if (it->second.empty()) shares_.erase(it);
}

void DriveTable::SetNetworkAvailable(bool available) {
  // Takes no lock here, because SetNetworkAnswer takes it.
  SetNetworkAnswer(available ? NetworkEnumeration::kOk : NetworkEnumeration::kNoNetwork);
}

void DriveTable::SetNetworkAnswer(NetworkEnumeration answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  network_ = answer;
}

NetworkEnumeration DriveTable::NetworkAnswer() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return network_;
}

std::map<std::string, std::map<std::string, Volume>> DriveTable::Shares() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy, which stays valid when another thread changes the table. Only kNoNetwork hides
  // the shares; with the other answers they are still given, and FindVolume keeps to the same
  // rule.
  return network_ != NetworkEnumeration::kNoNetwork ? shares_ : std::map<std::string, std::map<std::string, Volume>>{};
}

bool DriveTable::LoadFile(const std::string& hostPath, std::string* error) {
  std::ifstream in(hostPath);
  if (!in) {
    *error = "cannot read " + hostPath;
    return false;
  }
  // Everything is gathered in locals and put in place at the end, so a file with a bad line leaves
  // the current table untouched. The file replaces the table rather than adding to it: without a
  // line for C: there is no C: afterwards.
  std::map<char, Volume> drives;
  std::map<std::string, std::map<std::string, Volume>> shares;
  NetworkEnumeration network = NetworkEnumeration::kOk;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // written on Windows
    const std::vector<std::string> words = Words(line);
    if (words.empty() || words[0][0] == '#') continue;
    const std::string where = hostPath + ":" + std::to_string(number) + ": ";
    Volume volume;
    // Takes lines such as: drive D: cdrom /mnt/cd label=Disc. The size is checked before the words
    // are indexed, and a line that fails one of these tests is reported as not understood.
    if (words[0] == "drive" && words.size() >= 4 && words[1].size() == 2 && words[1][1] == ':' &&
        std::isalpha(static_cast<unsigned char>(words[1][0])) && ParseType(words[2], &volume.type)) {
      volume.hostFolder = words[3];
      if (!ParseVolumeWords(words, 4, &volume, error)) {
        *error = where + *error;
        return false;
      }
      // A later line for the same letter replaces the earlier one.
      drives[static_cast<char>(std::toupper(static_cast<unsigned char>(words[1][0])))] = volume;
    } else if (words[0] == "share" && words.size() >= 3 && words[1].rfind("\\\\", 0) == 0) {
      const std::vector<std::string> parts = Components(words[1].c_str(), 2);
      if (parts.size() != 2) {
        *error = where + "a share is \\\\server\\share";
        return false;
      }
      volume.type = kDriveRemote;
      volume.hostFolder = words[2];
      if (!ParseVolumeWords(words, 3, &volume, error)) {
        *error = where + *error;
        return false;
      }
      shares[Upper(parts[0])][Upper(parts[1])] = volume;
    } else if (words[0] == "network" && words.size() == 2 && kNetworkAnswers.count(words[1])) {
      network = kNetworkAnswers.at(words[1]);
    } else {
      *error = where + "not understood: " + line;
      return false;
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  drives_ = drives;
  shares_ = shares;
  network_ = network;
  return true;
}

std::uint32_t DriveTable::DriveMask() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::uint32_t mask = 0;
  // Bit 0 is A:, so a table with only C: gives 4. SetDrive takes whatever character it is given,
  // so others than letters are left out before the shift.
  for (const auto& entry : drives_)
    if (entry.first >= 'A' && entry.first <= 'Z') mask |= 1u << (entry.first - 'A');
  return mask;
}

const Volume* DriveTable::FindVolume(const char* path) const {
  // The caller must hold mutex_, and may use the returned pointer only while it does: it points
  // into the maps, which the setters and LoadFile change.
  if (path[0] == '\\' && path[1] == '\\') {
    const std::vector<std::string> parts = Components(path, 2);
    if (network_ == NetworkEnumeration::kNoNetwork || parts.size() < 2) return nullptr;
    auto server = shares_.find(Upper(parts[0]));
    if (server == shares_.end()) return nullptr;
    auto share = server->second.find(Upper(parts[1]));
    return share == server->second.end() ? nullptr : &share->second;
  }
  // The first test keeps path[1] from being read past the end of an empty path.
  if (path[0] != '\0' && path[1] == ':') {
    auto drive = drives_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))));
    return drive == drives_.end() ? nullptr : &drive->second;
  }
  return nullptr;
}

static std::string HostName(std::string_view part, DriveTable::Names names) {
  // Turns one name, without separators, into the bytes the host has for it: kCp932 converts to
  // UTF-8, kBytes keeps the code page 932 bytes for names stored as such, and kWhole undoes the
  // escapes.
  switch (names) {
    case DriveTable::Names::kCp932: return Cp932ToUtf8(part);
    case DriveTable::Names::kBytes: return std::string(part);
    case DriveTable::Names::kWhole: return WholeNameToHost(part);
  }
  return std::string(part);
}

bool DriveTable::VolumeOf(const char* path, Volume* out) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const Volume* volume = FindVolume(path);
  // Copied while the lock is held, so the caller keeps no pointer into the table.
  if (volume) *out = *volume;
  return volume != nullptr;
}

int DriveTable::ToHostPath(const char* path, std::string* hostPath) const {
  return MapPath(path, Names::kCp932, hostPath);
}

int DriveTable::ToHostPath(const WholePath& path, std::string* hostPath) const {
  return MapPath(path.text.c_str(), Names::kWhole, hostPath);
}

bool DriveTable::ToShiftJisHostPath(const char* path, std::string* hostPath) const {
  // A path of ASCII alone has the same bytes in both encodings, so a second try would only repeat
  // ToHostPath's; one byte from 0x80 up is enough to make it worthwhile.
  for (const char* c = path; *c; ++c)
    if (static_cast<unsigned char>(*c) >= 0x80) return MapPath(path, Names::kBytes, hostPath) == kFileOk;
  return false;  // the same host path as ToHostPath's
}

int DriveTable::MapPath(const char* path, Names names, std::string* hostPath) const {
  // hostPath is written only when kFileOk is returned; on kFileBadPath it keeps its old value.
  if (path == nullptr || path[0] == '\0') return kFileBadPath;
  const bool unc = path[0] == '\\' && path[1] == '\\';
  const bool drive = !unc && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
  if (!unc && !drive) {
    if (path[0] == '\\' || path[0] == '/') {
      // The root of the current folder's drive.
      char cwd[4096];
      std::string current;
      // ToWindowsPath takes the mutex itself, so this must run before MapPath locks it.
      if (!getcwd(cwd, sizeof cwd) || !ToWindowsPath(cwd, &current) || current.size() < 2) return kFileBadPath;
      // With the current folder C:\\home this is "C:", and "\\music\\a.mp3" becomes
      // "C:\\music\\a.mp3".
      std::string root = current.substr(0, 2);
      if (root == "\\\\") {
        // In a share the root is the share's, not the two backslashes.
        const std::vector<std::string> names = Components(current.c_str(), 2);
        if (names.size() < 2) return kFileBadPath;
        root += names[0] + "\\" + names[1];
      }
      // The new path starts with a drive or a share, so this goes one level deep at most.
      return MapPath((root + path).c_str(), names, hostPath);
    }
    // A relative path needs no volume. Its "." and ".." are kept for the host to resolve against
    // the current folder, so "..\\a.mp3" becomes "../a.mp3".
    std::string host;
    for (const std::string& part : Components(path, 0)) {
      if (!host.empty()) host.push_back('/');
      host += HostName(part, names);
    }
    *hostPath = host.empty() ? "." : host;
    return kFileOk;
  }
  // Every file a job reads comes through here, from several threads at once:
  // one pass over the path, and only the root's folder copied under the lock.
  // One allocation for the whole host path: its folder rarely exceeds the
  // room the path itself leaves.
  std::string host;
  host.reserve(std::strlen(path) + 128);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const Volume* volume = FindVolume(path);
    if (!volume) return kFileBadPath;
    host = volume->hostFolder;
  }
  // "." and ".." resolve as Windows does below a root: never above it. A
  // part never holds a slash, so ".." drops what follows the last one.
  const std::size_t root = host.size();
  // FindVolume has already used these two parts to choose the folder, so they must not be appended
  // to it. Empty parts are passed over before the count and do not use it up.
  std::size_t skip = unc ? 2 : 0;  // a share's server and share name
  std::size_t i = 2;
  while (path[i] != '\0') {
    const std::size_t start = i;
    // In UTF-8 no byte of a character is a backslash.
    while (path[i] != '\0' && path[i] != '\\' && path[i] != '/')
      i += names != Names::kWhole && IsLeadByte(static_cast<unsigned char>(path[i])) && path[i + 1] != '\0' ? 2 : 1;
    const std::string_view part(path + start, i - start);
    // Steps over the separator but never over the terminator, which the loop's condition still has
    // to see.
    if (path[i] != '\0') ++i;
    if (part.empty()) continue;
    if (skip > 0) {
      --skip;
    } else if (part == "..") {
      // From root "/mnt/d", "/mnt/d/music" is cut back to "/mnt/d", and a further ".." does
      // nothing. The max matters when the folder ends in a slash: for "/" and "/a" the last slash
      // is at 0, and cutting there would lose the root itself.
      if (host.size() > root) host.resize(std::max(root, host.rfind('/')));
    } else if (part != ".") {
      // A folder such as "/" already ends in the separator, and a second one must not follow.
      if (host.empty() || host.back() != '/') host.push_back('/');
      // Short names occur only in code page 932 paths; the other two forms carry the real name, so
      // they are spared the look into the folder.
      if (names == Names::kCp932 && LooksShort(part))
        AppendShortName(part, &host);
      else if (IsAscii(part))
        host += part;
      else
        host += HostName(part, names);
    }
  }
  // Reached when the volume's folder is empty and the path names nothing below it.
  if (host.empty()) host = "/";
  *hostPath = std::move(host);
  return kFileOk;
}

bool DriveTable::ToWindowsPath(const std::string& hostPath, std::string* windowsPath, std::string* wholePath) const {
  // Only absolute host paths can be matched against the volumes' folders. On false neither output
  // is written.
  if (hostPath.empty() || hostPath[0] != '/') return false;
  std::lock_guard<std::mutex> lock(mutex_);
  std::string bestRoot;
  std::size_t bestLength = 0;
  bool found = false;
  auto consider = [&](const std::string& root, const std::string& folder) {
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    // The added slash makes the match end at a whole name: "/mnt/d" holds "/mnt/d/x" but not
    // "/mnt/data".
    const bool matches = f == "/" || hostPath == f || hostPath.compare(0, f.size() + 1, f + "/") == 0;
    // The longest folder wins, so with C: at "/" and D: at "/mnt/d", "/mnt/d/x.mp3" becomes
    // "D:\\x.mp3". Between equal ones the first stays: drives come before shares, each in the
    // map's order.
    if (matches && (!found || f.size() > bestLength)) {
      found = true;
      // The root counts as 0, because its one character is the slash that the rest of the path
      // begins with.
      bestLength = f == "/" ? 0 : f.size();
      bestRoot = root;
    }
  };
  for (const auto& d : drives_) consider(std::string(1, d.first) + ":", d.second.hostFolder);
  for (const auto& server : shares_)
    for (const auto& share : server.second)
      consider("\\\\" + server.first + "\\" + share.first, share.second.hostFolder);
  if (!found) return false;
  std::string out = bestRoot;
  std::string wholeOut;
  // Becomes false once a name has to be shortened. Only then does the Windows path fail to tell
  // the real name, and the whole path is needed beside it.
  bool fits = true;
  std::string rest = hostPath.substr(bestLength);
  std::stringstream stream(rest);
  std::string part;
  while (std::getline(stream, part, '/')) {
    if (part.empty() || part == ".") continue;
    bool codePage932 = false;
    const std::string whole = HostNameToWhole(part, &codePage932);
    std::string narrow;
    if (codePage932) {
      narrow = part;  // a Shift_JIS name: its bytes are its code page 932 name
    } else if (!Utf8ToCp932Fits(whole, &narrow)) {
      // One way only: AppendShortName finds the file again by computing the same short name for
      // the folder's entries.
      narrow = ShortNameOf(whole);
      fits = false;
    }
    out += "\\" + narrow;
    wholeOut += "\\" + whole;
  }
  // The volume's own folder gives no parts, and "C:" alone would not name the root; it becomes
  // "C:\\".
  if (out == bestRoot) out += "\\";
  if (wholeOut.empty()) wholeOut = "\\";
  *windowsPath = out;
  // An empty whole path tells the caller that the code page 932 path is enough. It is cleared
  // rather than left alone, so no old value remains.
  if (wholePath) *wholePath = fits ? std::string() : Cp932ToUtf8(bestRoot) + wholeOut;
  return true;
}

namespace {

constexpr char32_t kByteEscape = 0xF700;  // U+F700 + byte for a byte kept as it is
// A backslash is a host name's own character but the program's separator:
// it stands as its byte's escape, U+F75C, and only it of the ASCII bytes.
constexpr char32_t kBackslashEscape = kByteEscape + '\\';

// The length of the well-formed UTF-8 character at text[i], 0 when none.
std::size_t CharacterAt(std::string_view text, std::size_t i) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  if (c < 0x80) return 1;
  // C0, C1 and the bytes from F5 up begin no valid character. The length is checked against the
  // text before substr, so a character cut off at the end counts as none.
  const std::size_t n = c >= 0xC2 && c < 0xE0 ? 2 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xF0 && c < 0xF5 ? 4 : 0;
  if (n == 0 || i + n > text.size()) return 0;
  return IsUtf8(text.substr(i, n)) ? n : 0;
}

bool IsEscape(std::string_view text, std::size_t i, std::size_t n) {
  // The escapes lie in the range that UTF-8 writes in three bytes. n must come from CharacterAt,
  // which has made sure that all three are there.
  if (n != 3) return false;
  const char32_t cp = ((static_cast<unsigned char>(text[i]) & 0x0F) << 12) |
                      ((static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) |
                      (static_cast<unsigned char>(text[i + 2]) & 0x3F);
  return (cp >= kByteEscape + 0x80 && cp <= kByteEscape + 0xFF) || cp == kBackslashEscape;
}

// Whether the character at text[i] (n bytes, 0 for none) stays as it is in
// a whole name: a well-formed one that is neither an escape's nor the
// backslash.
bool Kept(std::string_view text, std::size_t i, std::size_t n) {
  return n > 0 && !IsEscape(text, i, n) && text[i] != '\\';
}

}  // namespace

std::string HostNameToWhole(std::string_view bytes, bool* codePage932) {
  *codePage932 = false;
  // UTF-8 is tried first, so a name valid in both encodings is taken as UTF-8 and comes back
  // unchanged. Code page 932 is next, and escaping is left for names that neither can stand for.
  bool plain = true;
  for (std::size_t i = 0; i < bytes.size() && plain;) {
    const std::size_t n = CharacterAt(bytes, i);
    // A length of 0 makes plain false, so the loop ends although i does not move.
    plain = Kept(bytes, i, n);
    i += n;
  }
  if (plain) return std::string(bytes);
  // Not UTF-8: a name code page 932 holds, byte for byte, is taken as such
  // (when it has no backslash of its own: in code page 932 that would be a
  // separator; the second byte 0x5C of a double-byte character is none).
  const std::u16string wide = Cp932ToUtf16(bytes);
  // Cp932ToUtf16 puts U+30FB for a broken character, so a name with that character, even a real
  // one, is not taken. The way back must give the same bytes: code page 932 has more than one code
  // for some characters, and a changed byte would name another file.
  std::string back;
  if (wide.find(u'\u30FB') == std::u16string::npos && wide.find(u'\\') == std::u16string::npos &&
      Utf16ToCp932(wide, &back) && back == bytes) {
    *codePage932 = true;
    return Utf16ToUtf8(wide);
  }
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = CharacterAt(bytes, i);
    if (Kept(bytes, i, n)) {
      out.append(bytes.substr(i, n));
      i += n;
      continue;
    }
    // A byte of no character, or of an escape's own character: each byte
    // escaped, so that the way back is one rule.
    const std::size_t run = n > 0 ? n : 1;
    // The name "caf" followed by the single byte E9 becomes "caf" and U+F7E9. A real U+F7E9 in a
    // host name (EF 9F A9) becomes U+F7EF U+F79F U+F7A9, so the two stay apart.
    for (std::size_t k = 0; k < run; ++k) AppendUtf8(kByteEscape + static_cast<unsigned char>(bytes[i + k]), &out);
    i += run;
  }
  return out;
}

std::string WholeNameToHost(std::string_view name) {
  // Undoes the escapes of HostNameToWhole: U+F7E9 becomes the byte E9 again. A name that was taken
  // as code page 932 comes out in UTF-8, not in its own bytes; ToShiftJisHostPath serves those.
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t n = CharacterAt(name, i);
    if (n == 3 && IsEscape(name, i, n)) {
      const char32_t cp = ((static_cast<unsigned char>(name[i]) & 0x0F) << 12) |
                          ((static_cast<unsigned char>(name[i + 1]) & 0x3F) << 6) |
                          (static_cast<unsigned char>(name[i + 2]) & 0x3F);
      out.push_back(static_cast<char>(cp - kByteEscape));
      i += 3;
    } else {
      // A byte that belongs to no character is copied as it is, and counting it as one keeps the
      // loop moving.
      const std::size_t run = n > 0 ? n : 1;
      out.append(name.substr(i, run));
      i += run;
    }
  }
  return out;
}

}  // namespace platform::posix

namespace platform::posix {

namespace {

// The cast is needed because isalnum is undefined for negative values. The answer for bytes from
// 0x80 up depends on the locale, so ShortNameOf tests for ASCII as well.
bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

std::string ShortNameOf(std::string_view wholeName) {
  // The result depends on the name alone, so ToWindowsPath and AppendShortName agree on it without
  // a stored list. "Björk.mp3" gives "BJ", four hash digits, "~1" and ".MP3", 12 characters in
  // all.
  const std::size_t dot = wholeName.rfind('.');
  // A dot at the very start begins no extension: ".name" is all base.
  const std::string_view base = dot == std::string_view::npos || dot == 0 ? wholeName : wholeName.substr(0, dot);
  std::string out;
  for (const char c : base) {
    if (out.size() == 2) break;
    // Bytes of other characters are passed over, so a name without ASCII letters or digits starts
    // directly with the hash.
    if (IsNameCharacter(c) && static_cast<unsigned char>(c) < 0x80) out.push_back(Upper(c));
  }
  // The hash covers the whole name with its extension, so names that share their first two letters
  // still tend to differ.
  std::uint32_t h = 2166136261u;
  for (const char c : wholeName) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  static const char kHex[] = "0123456789ABCDEF";
  // The upper half is folded onto the lower, so that all 32 bits count in the four digits, written
  // highest first.
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[((h ^ (h >> 16)) >> shift) & 0xF]);
  out += "~1";
  // True only where a dot after the first character was found, so dot + 1 is a valid start here.
  if (base.size() < wholeName.size()) {
    const std::string_view extension = wholeName.substr(dot + 1);
    const bool plain = !extension.empty() && extension.size() <= 3 &&
                       std::all_of(extension.begin(), extension.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80 && IsNameCharacter(c); });
    // An extension that is empty, longer than three or not plain ASCII is left out, which keeps
    // the result ASCII and within the length LooksShort accepts.
    if (plain) {
      out.push_back('.');
      for (const char c : extension) out.push_back(Upper(c));
    }
  }
  return out;
}

}  // namespace platform::posix
