#include "platform/WindowMessaging.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/posix/DriveTable.h"

namespace platform {
namespace {

// No other program's windows exist here: nothing is found, and a handle
// never names a window.
class NoWindows : public IWindowMessaging {
 public:
  WindowHandle FindByClass(const char*) override { return 0; }
  bool IsWindow(WindowHandle) override { return false; }
  std::intptr_t Send(WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t) override { return 0; }
  bool SendWithTimeout(WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t, unsigned, std::intptr_t*) override {
    return false;
  }
  bool Post(WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t) override { return false; }
  std::intptr_t SendCopyData(WindowHandle, std::uintptr_t, const void*, std::uint32_t) override { return 0; }
  std::uint32_t OwningProcess(WindowHandle) override { return 0; }
  ProcessRead ReadProcessMemory(std::uint32_t, std::uintptr_t, void*, std::size_t) override {
    return ProcessRead::kCannotOpen;
  }
  bool IsMinimised(WindowHandle) override { return false; }
  bool SetForeground(WindowHandle) override { return false; }
};

bool IsExecutableFile(const std::string& path) {
  struct stat facts;
  return stat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string FindOnPath(const char* name) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = rest.find(':', start);
    if (end == std::string::npos) end = rest.size();
    const std::string folder = rest.substr(start, end - start);
    if (!folder.empty() && IsExecutableFile(folder + "/" + name)) return folder + "/" + name;
    start = end + 1;
  }
  return std::string();
}

// The host form of a Windows path; a text that names no path stays as it is.
std::string HostArgument(const std::string& text) {
  std::string host;
  if (posix::DriveTable::Instance().ToHostPath(text.c_str(), &host) == 0) return host;
  return text;
}

// Starts the program without waiting for it and without a shell: the
// arguments reach it exactly as given. The grandchild is the program, so
// nothing is left for us to reap; a failed exec comes back through the pipe.
int Start(const std::vector<std::string>& arguments) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return 0;
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child < 0) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return 0;
  }
  if (child == 0) {
    close(pipeEnds[0]);
    if (fork() == 0) {
      execv(argv[0], argv.data());
      const int cause = errno;
      ssize_t ignored = write(pipeEnds[1], &cause, sizeof cause);
      (void)ignored;
    }
    _exit(0);
  }
  close(pipeEnds[1]);
  int status = 0;
  waitpid(child, &status, 0);
  int cause = 0;
  const ssize_t got = read(pipeEnds[0], &cause, sizeof cause);
  close(pipeEnds[0]);
  if (got <= 0) return 42;
  return cause == ENOENT ? kShellFileNotFound : kShellAccessDenied;
}

// One quoted text is one argument without its quotes; anything else is
// handed over whole, still as one argument.
std::string Unquoted(const std::string& parameters) {
  if (parameters.size() >= 2 && parameters.front() == '"' && parameters.back() == '"' &&
      parameters.find('"', 1) == parameters.size() - 1)
    return parameters.substr(1, parameters.size() - 2);
  return parameters;
}

}  // namespace

IWindowMessaging& WindowMessaging() {
  static NoWindows messaging;
  return messaging;
}

int ShellOpen(const char* file, const char* parameters) {
  std::string host;
  if (file == nullptr || posix::DriveTable::Instance().ToHostPath(file, &host) != 0) return kShellFileNotFound;
  struct stat facts;
  if (stat(host.c_str(), &facts) != 0) return kShellFileNotFound;
  if (IsExecutableFile(host)) {
    std::vector<std::string> arguments{host};
    if (parameters && parameters[0] != '\0') arguments.push_back(HostArgument(Unquoted(parameters)));
    return Start(arguments);
  }
  if (parameters && parameters[0] != '\0') return kShellAccessDenied;
  const std::string opener = FindOnPath("xdg-open");
  if (opener.empty()) return kShellNoAssociation;
  return Start({opener, host});
}

int ShellOpenWithPath(const char* program, const WholePath& path) {
  std::string host;
  if (program == nullptr || path.text.find('"') != std::string::npos ||
      posix::DriveTable::Instance().ToHostPath(program, &host) != 0 || !IsExecutableFile(host))
    return kShellFileNotFound;
  std::string argument;
  if (posix::DriveTable::Instance().ToHostPath(path, &argument) != 0) argument = path.text;
  return Start({host, argument});
}

}  // namespace platform
