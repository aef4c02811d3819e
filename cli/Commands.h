#pragma once

#include <cstddef>
#include <cstdio>
#include <initializer_list>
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
  bool printsItems = false;       // its --help ends with the item record's keys
};

// Exit codes shared by every subcommand.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;       // the program refused the input or a file failed
constexpr int kExitUsage = 2;        // the command line was not understood
constexpr int kExitMissing = 3;      // check: files of the list are missing
constexpr int kExitInterrupt = 130;  // cancelled by Ctrl+C, as a shell reports SIGINT

// The tool's version, for --version.
extern const char* const kToolVersion;

// The usage of one command: with no problem on stdout, answering kExitOk
// (its --help); else the problem, its usage line and a pointer to its
// --help on stderr, kExitUsage.
int CommandUsage(const char* name, const std::string& problem);
// The same for the tool's own words (its options, the command's name).
int ToolUsage(const std::string& problem);
// The usage error of a command name that is none, with the command it
// most likely meant.
int UnknownCommand(const std::string& name);

// The words of a command, read one at a time as every command reads them:
// a word that begins with '-', is longer than "-" and stands before the
// first "--" is an option; that "--" ends the options and is passed over;
// every other word is an operand. An option's value is the word after it,
// whatever it looks like: a "--" taken as a value ends nothing.
class CommandWords {
 public:
  CommandWords(const char* command, const CommandArgs& args) : command_(command), args_(args) {}

  // Moves to the next option or operand; false after the last. An option
  // "--name=value" is the option "--name" with its value at hand for
  // TakeValue; a value no TakeValue took comes back as the word it was,
  // which UnknownOption then refuses.
  bool Next();
  const std::string& Word() const { return word_; }
  bool IsOption() const { return options_ && word_.size() > 1 && word_[0] == '-'; }
  bool Is(const char* option) const { return IsOption() && !leftover_ && word_ == option; }
  bool IsHelp() const { return Is("--help") || Is("-h"); }
  // Takes the option's value: after its "=", else the next word; false
  // when none follows.
  bool TakeValue(std::string* value);

  // The command's usage: its --help without a problem (kExitOk), else the
  // problem and the usage (kExitUsage).
  int Usage(const std::string& problem = std::string()) const { return CommandUsage(command_, problem); }
  int UnknownOption() const;

 private:
  const char* command_;
  const CommandArgs& args_;
  std::string word_;
  std::string value_;       // the "=value" of this option
  bool haveValue_ = false;  // ... not taken yet
  bool leftover_ = false;   // word_ is an option whose "=value" nothing took
  std::size_t at_ = 0;
  std::size_t next_ = 0;
  bool options_ = true;
};

// A search field as --field names it: title, album, artist, comment,
// folder, genre, file or all, or its number (0 to 7, the collection's
// search modes); false for anything else.
bool ParseSearchField(const std::string& word, int* field);
// The problem --field reports, naming what it takes.
extern const char* const kSearchFieldProblem;

// An option without a value that a command of one operand takes: set when
// the word is its name or its other name.
struct CommandFlag {
  const char* name;
  const char* alias;  // or nullptr
  bool* set;
};

// The words of a command that takes one operand (a "file", a "folder") and
// no option but --help and its flags. True with the operand; else false
// with the exit code of the usage: missing is the problem when there is no
// operand.
bool OneOperand(const char* name, const CommandArgs& args, const char* kind, const char* missing, std::string* operand,
                int* exitCode, std::initializer_list<CommandFlag> flags = {});

// The table of subcommands.
const Command* FindCommand(const std::string& name);
// Runs the command with its words; --help (or -h) among them, wherever it
// stands, only prints the command's usage.
int RunCommand(const Command& command, const CommandArgs& args);
void PrintUsage(std::FILE* out);
// What the usage is made of, for the texts made from it (ShellDocs.h): the
// table, the global options' lines, the closing paragraph.
const Command* CommandTable(std::size_t* count);
std::string ToolOptionsText();
const char* ToolClosingText();
// The keys of the item record, for the commands that print items.
const char* ItemRecordText();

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
