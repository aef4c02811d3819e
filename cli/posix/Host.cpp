#include "Host.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/posix/DriveTable.h"

std::vector<std::string> HostArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

void PrepareConsole() {}

bool StderrIsTerminal() { return isatty(2) != 0; }

bool ToProgramPath(const std::string& hostPath, std::string* programPath, std::string* error) {
  std::error_code failure;
  const std::filesystem::path absolute = std::filesystem::absolute(hostPath, failure);
  if (failure) {
    *error = hostPath + ": " + failure.message();
    return false;
  }
  // The drive table maps whole folders; "a/../b" must name what the host means.
  const std::string host = absolute.lexically_normal().string();
  if (!platform::posix::DriveTable::Instance().ToWindowsPath(host, programPath)) {
    *error = hostPath + ": not on any drive of the drive table";
    return false;
  }
  return true;
}

std::string HostPathOf(const std::string& programPath) {
  std::string host;
  if (platform::posix::DriveTable::Instance().ToHostPath(programPath.c_str(), &host) != 0) return std::string();
  return host;
}

bool HostHasOwnPaths() { return true; }

int HostOption(const std::vector<std::string>& args, std::size_t index) {
  if (args[index] != "--drives") return 0;
  if (index + 1 >= args.size()) {
    std::fprintf(stderr, "velmodex-cli: --drives needs a file\n");
    return -1;
  }
  std::string error;
  if (!platform::posix::DriveTable::Instance().LoadFile(args[index + 1], &error)) {
    std::fprintf(stderr, "velmodex-cli: %s\n", error.c_str());
    return -1;
  }
  return 2;
}

const char* HostOptionsUsage() {
  return "  --drives FILE   map drive letters and shares to host folders (drive table file)\n";
}
