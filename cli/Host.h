#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What differs between the host systems the tool runs on.

// The command line in UTF-8, without the program name.
std::vector<std::string> HostArguments(int argc, char** argv);

// An environment variable in UTF-8; empty when it is not set.
std::string HostVariable(const char* name);

// Lets the console show the UTF-8 the tool prints.
void PrepareConsole();
// Whether the standard error stream is a terminal (for progress lines).
bool StderrIsTerminal();

// A file name as the user typed it (UTF-8, host form) to the program's
// Windows path in code page 932. Where code page 932 lacks a name's
// characters the program path is the path's short form, which names the
// file (a file not yet there has none: that name must fit), and wholePath,
// when given, gets the whole path (see platform::WholePath); it is emptied
// when every name fits. False with a reason when there is no program path.
bool ToProgramPath(const std::string& hostPath, std::string* programPath, std::string* error,
                   std::string* wholePath = nullptr);

// The host's name (UTF-8) of a program path, for a user to paste into other
// tools; empty when the host has none.
std::string HostPathOf(const std::string& programPath);
// The same for a whole program path (UTF-8, see platform::WholePath).
std::string HostPathOfWhole(const std::string& wholePath);

// Why the host cannot start the program at programPath, in words ("no
// such file", "not executable", ...); empty when it can. A program is a
// regular file the user may execute (posix), a file named .exe, .com, .bat
// or .cmd (Windows).
std::string HostProgramProblem(const std::string& programPath);

// Whether the host names files otherwise than the program does (posix),
// so that a playlist of host paths serves its own players.
bool HostHasOwnPaths();

// A global option of this host (e.g. the posix drive table). Answers the
// number of words it took from args at index, 0 when it is not one, -1 on
// an error (already reported).
int HostOption(const std::vector<std::string>& args, std::size_t index);
// What the host takes from the environment where no global option gave it
// (the posix drive table of $VELMODEX_DRIVES); false after a message.
bool HostDefaults();
// Usage lines of the host's global options.
const char* HostOptionsUsage();
