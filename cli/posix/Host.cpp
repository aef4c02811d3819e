#include "Host.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/CodePage.h"
#include "platform/posix/DriveTable.h"

std::vector<std::string> HostArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

// An unset variable and an empty one both give an empty text, as a null pointer cannot go into a
// std::string.
std::string HostVariable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

void PrepareConsole() {}

bool StderrIsTerminal() { return isatty(2) != 0; }

bool ToProgramPath(const std::string& hostPath, std::string* programPath, std::string* error, std::string* wholePath) {
  std::error_code failure;
  const std::filesystem::path absolute = std::filesystem::absolute(hostPath, failure);
  if (failure) {
    *error = hostPath + ": " + failure.message();
    return false;
  }
  // The drive table maps whole folders; "a/../b" must name what the host means.
  const std::string host = absolute.lexically_normal().string();
  std::string whole;
  if (!platform::posix::DriveTable::Instance().ToWindowsPath(host, programPath, &whole)) {
    *error = hostPath + ": not on any drive of the drive table";
    return false;
  }
  // A short name names a file that is there; one to be made takes its own.
  if (!whole.empty() && !std::filesystem::exists(std::filesystem::symlink_status(host, failure))) {
    const std::string name = std::filesystem::path(host).filename().string();
    bool codePage932 = false;
    if (!platform::Utf8FitsCp932(platform::posix::HostNameToWhole(name, &codePage932)) && !codePage932) {
      *error = hostPath + ": the name has characters outside code page 932";
      return false;
    }
  }
  if (wholePath) *wholePath = whole;
  return true;
}

std::string HostPathOf(const std::string& programPath) {
  std::string host;
  // A failed translation gives an empty path, without a reason.
  if (platform::posix::DriveTable::Instance().ToHostPath(programPath.c_str(), &host) != 0) return std::string();
  return host;
}

std::string HostPathOfWhole(const std::string& wholePath) {
  std::string host;
  if (platform::posix::DriveTable::Instance().ToHostPath(platform::WholePath{wholePath}, &host) != 0) return {};
  return host;
}

std::string HostProgramProblem(const std::string& programPath) {
  const std::string host = HostPathOf(programPath);
  if (host.empty()) return "not on any drive of the drive table";
  struct stat facts;
  if (stat(host.c_str(), &facts) != 0) return "no such file";
  if (S_ISDIR(facts.st_mode)) return "a folder";
  if (!S_ISREG(facts.st_mode)) return "not a regular file";
  if (access(host.c_str(), X_OK) != 0) return "not executable";
  return "";
}

bool HostHasOwnPaths() { return true; }

namespace {

bool drivesGiven = false;  // --drives came on the command line

// Loads the drive table file; false after saying why. namedBy is what named
// it, for the message.
bool LoadDrives(const std::string& file, const std::string& namedBy) {
  std::string error;
  if (!platform::posix::DriveTable::Instance().LoadFile(file, &error)) {
    std::fprintf(stderr, "velmodex-cli: %s (the drive table of %s)\n", error.c_str(), namedBy.c_str());
    return false;
  }
  // Relative names, the settings and the TEMP folder are found from the
  // current folder: a table that holds it on no drive leaves them nowhere.
  std::error_code failure;
  const std::string here = std::filesystem::current_path(failure).string();
  std::string windows;
  if (!failure && !platform::posix::DriveTable::Instance().ToWindowsPath(here, &windows))
    std::fprintf(stderr,
                 "velmodex-cli: %s: no drive holds the current folder %s, so relative names, the settings file and "
                 "the TEMP folder cannot be found (a line \"drive C: fixed /\" maps the whole host)\n",
                 file.c_str(), here.c_str());
  return true;
}

}  // namespace

int HostOption(const std::vector<std::string>& args, std::size_t index) {
  if (args[index] != "--drives") return 0;
  if (index + 1 >= args.size()) {
    std::fprintf(stderr, "velmodex-cli: --drives needs a file\n");
    return -1;
  }
  if (!LoadDrives(args[index + 1], "--drives")) return -1;
  drivesGiven = true;
  return 2;
}

bool HostDefaults() {
  // The same table every time without naming it every time; --drives wins.
  const std::string file = HostVariable("VELMODEX_DRIVES");
  if (drivesGiven || file.empty()) return true;
  return LoadDrives(file, "VELMODEX_DRIVES");
}

const char* HostOptionsUsage() {
  return "  --drives FILE   map drive letters and shares to host folders (drive table file; else\n"
         "                  $VELMODEX_DRIVES names one)\n";
}
