#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/WholePath.h"

namespace platform {

// A top-level window of another process; 0 names none.
using WindowHandle = std::uintptr_t;

// How a read of another process's memory ended.
enum class ProcessRead {
  kDone,
  kCannotOpen,  // the process cannot be opened for reading
  kCannotRead,  // opened, but the bytes cannot be copied
};

// Window messages to other programs' windows: what the player channels need
// of the window manager. Sends wait for the receiver's answer; posts are
// queued and not waited for. Where no such windows exist (posix) nothing is
// ever found.
class IWindowMessaging {
 public:
  virtual ~IWindowMessaging() = default;

  // The first top-level window of that class (any title), or 0.
  virtual WindowHandle FindByClass(const char* className) = 0;
  virtual bool IsWindow(WindowHandle window) = 0;
  virtual std::intptr_t Send(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t lParam) = 0;
  // A send that gives up after timeoutMs, or at once when the receiver is
  // hung (not answering messages for several seconds): false then, and
  // *answer is left alone. A player that hangs must not freeze our window.
  virtual bool SendWithTimeout(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                               unsigned timeoutMs, std::intptr_t* answer) = 0;
  virtual bool Post(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
  // WM_COPYDATA with wParam 0 and a copy-data record of kind, size and data.
  virtual std::intptr_t SendCopyData(WindowHandle window, std::uintptr_t kind, const void* data,
                                     std::uint32_t size) = 0;
  // Id of the process that owns the window; 0 when there is none.
  virtual std::uint32_t OwningProcess(WindowHandle window) = 0;
  // Opens the process for reading only (handle not inheritable), copies
  // exactly size bytes from address into buffer and closes it again.
  virtual ProcessRead ReadProcessMemory(std::uint32_t processId, std::uintptr_t address, void* buffer,
                                        std::size_t size) = 0;
  virtual bool IsMinimised(WindowHandle window) = 0;
  virtual bool SetForeground(WindowHandle window) = 0;
};

// The platform's own.
IWindowMessaging& WindowMessaging();

// Opens file with the shell's "open" verb (owner: the desktop window, no
// working folder, shown normally); parameters may be null. Answers the
// shell's value: above 32 when the program started or the document opened.
// On posix a program is started with the parameters as one argument (one
// quoted text, whose Windows path is turned into the host's), and a document
// is handed to xdg-open when there is one.
int ShellOpen(const char* file, const char* parameters);
// Opens program the same way with one argument, path in double quotes,
// whole: a name code page 932 lacks reaches the program as the system
// names the file. A path that holds a double quote (no Windows path does)
// is refused with kShellFileNotFound before anything starts.
int ShellOpenWithPath(const char* program, const WholePath& path);

// The shell's answers below 32 that the backends give.
constexpr int kShellFileNotFound = 2;
constexpr int kShellAccessDenied = 5;
constexpr int kShellNoAssociation = 31;

}  // namespace platform
