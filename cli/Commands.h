#pragma once

#include <cstdio>
#include <string>
#include <vector>

// A subcommand gets the words after its name, in UTF-8, and answers the
// process exit code.
using CommandArgs = std::vector<std::string>;
using CommandFunction = int (*)(const CommandArgs& args);

struct Command {
  const char* name;
  const char* synopsis;  // the arguments, for the usage text
  const char* summary;
  CommandFunction run;
  const char* details = nullptr;  // more lines of its --help
};

// Exit codes shared by every subcommand.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;       // the program refused the input or a file failed
constexpr int kExitUsage = 2;        // the command line was not understood
constexpr int kExitMissing = 3;      // check: files of the list are missing
constexpr int kExitInterrupt = 130;  // cancelled by Ctrl+C, as a shell reports SIGINT

// The tool's version, for --version.
extern const char* const kToolVersion;

// Whether arg, one of the words of args, is an option: it begins with '-',
// is longer than "-", and no "--" stands before it. The first "--" itself
// is IsOptionsEnd, and neither option nor operand.
bool IsOption(const CommandArgs& args, const std::string& arg);
bool IsOptionsEnd(const CommandArgs& args, const std::string& arg);

// The usage of one command: with no problem on stdout, answering kExitOk
// (its --help); else the problem and the usage on stderr, kExitUsage.
int CommandUsage(const char* name, const std::string& problem);

// The words of a command that takes one operand (a "file", a "folder") and
// no option but --help. True with the operand; else false with the exit
// code of the usage: missing is the problem when there is no operand.
bool OneOperand(const char* name, const CommandArgs& args, const char* kind, const char* missing, std::string* operand,
                int* exitCode);

// The table of subcommands.
const Command* FindCommand(const std::string& name);
// Runs the command with its words; --help (or -h) among them, wherever it
// stands, only prints the command's usage.
int RunCommand(const Command& command, const CommandArgs& args);
void PrintUsage(std::FILE* out);

int RunSettings(const CommandArgs& args);
int RunDump(const CommandArgs& args);
int RunRefs(const CommandArgs& args);
int RunInspect(const CommandArgs& args);
int RunScan(const CommandArgs& args);
int RunLists(const CommandArgs& args);
int RunRecheck(const CommandArgs& args);
int RunCheck(const CommandArgs& args);
int RunSearch(const CommandArgs& args);
int RunCsv(const CommandArgs& args);
int RunM3u(const CommandArgs& args);
int RunOld(const CommandArgs& args);
int RunFavourites(const CommandArgs& args);
int RunPlay(const CommandArgs& args);
