#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "platform/Drives.h"
#include "platform/WholePath.h"

namespace platform::posix {

// What a drive letter or a network share stands for on this machine: the
// host folder that holds its files and the volume facts the system would
// report for it. Sizes of 0 are taken from the host file system.
struct Volume {
  std::string hostFolder;
  std::uint32_t type = kDriveFixed;
  std::string label;  // code page 932
  std::uint32_t serial = 0;
  std::uint64_t total = 0;
  std::uint64_t free = 0;
  std::uint64_t freeToCaller = 0;
  std::string fileSystem = "NTFS";
  std::uint32_t maxComponentLength = 255;
  std::uint32_t fileSystemFlags = 0x0002000F;
};

// The posix stand-in for the drives and shares of Windows: drive letter ->
// volume, server\share -> volume. Tests build their own table in a temporary
// folder; by default C: is the host's root folder.
class DriveTable {
 public:
  static DriveTable& Instance();

  // Back to the default table (C: is "/").
  void Reset();
  void Clear();
  void SetDrive(char letter, const Volume& volume);
  void RemoveDrive(char letter);
  void SetShare(const std::string& server, const std::string& share, const Volume& volume);
  void RemoveShare(const std::string& server, const std::string& share);
  void SetNetworkAvailable(bool available);
  // What the enumeration of the network answers; off the network (kNoNetwork)
  // no share is reachable, the other failures concern the enumeration only.
  void SetNetworkAnswer(NetworkEnumeration answer);
  NetworkEnumeration NetworkAnswer() const;

  // Reads a table file; see docs/ARCHITECTURE.md for its lines. False with a
  // message when a line cannot be understood (the table is then unchanged).
  bool LoadFile(const std::string& hostPath, std::string* error);

  std::uint32_t DriveMask() const;
  // The volume whose root the Windows path names ("X:\..." or
  // "\\server\share\..."); false when it is none of the table's.
  bool VolumeOf(const char* windowsPath, Volume* out) const;
  // Host path of a Windows path (code page 932). Relative paths stay
  // relative to the host's current folder. Answers a file cause.
  int ToHostPath(const char* windowsPath, std::string* hostPath) const;
  // The same for a whole path: names are the host's (see WholePath).
  int ToHostPath(const WholePath& windowsPath, std::string* hostPath) const;
  // The host path that takes the names of a code page 932 path as the host's
  // bytes, for a file of a Shift_JIS name; false when that is ToHostPath's.
  bool ToShiftJisHostPath(const char* windowsPath, std::string* hostPath) const;

  enum class Names { kCp932, kWhole, kBytes };
  // Windows path of an absolute host path; false when no drive holds it.
  // A name code page 932 cannot hold is given by its short name
  // (ShortNameOf), which names it; wholePath, when given, gets the whole
  // path (see WholePath), and is emptied when every name fits.
  bool ToWindowsPath(const std::string& hostPath, std::string* windowsPath, std::string* wholePath = nullptr) const;

  // Every server with its shares, for the network enumeration.
  std::map<std::string, std::map<std::string, Volume>> Shares() const;

 private:
  DriveTable();
  int MapPath(const char* windowsPath, Names names, std::string* hostPath) const;
  // VolumeOf's volume, or null; with mutex_ held.
  const Volume* FindVolume(const char* windowsPath) const;
  mutable std::mutex mutex_;
  std::map<char, Volume> drives_;
  // Keys in upper case: Windows compares server and share names so.
  std::map<std::string, std::map<std::string, Volume>> shares_;
  NetworkEnumeration network_ = NetworkEnumeration::kOk;
};

// A host file name as a whole name (see WholePath); codePage932 says that it
// was taken as code page 932 (the whole name is then that text, and the code
// page 932 form of it names the file through ToShiftJisHostPath).
std::string HostNameToWhole(std::string_view bytes, bool* codePage932);
// The host bytes of a whole name.
std::string WholeNameToHost(std::string_view name);

// The short name a name code page 932 cannot hold goes by, as a volume with
// short names gives one on Windows, so that a code page 932 path names the
// file: up to two of the name's ASCII letters and digits (upper case), four
// hex digits of a hash of the whole name, "~1", and its extension where that
// is one to three ASCII letters and digits (upper case): "BJ3F2A~1.MP3".
// The drive table finds the file again by it (a name of that form that no
// host file has is looked up among the folder's names that do not fit).
std::string ShortNameOf(std::string_view wholeName);

}  // namespace platform::posix
