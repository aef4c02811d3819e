// velmodex-cli: the program's catalogue files from the command line.

#include <csignal>
#include <cstdio>
#include <string>

#include "Catalogue.h"
#include "Commands.h"
#include "Host.h"
#include "Output.h"
#include "ShellDocs.h"

namespace {

int Run(const std::vector<std::string>& args) {
  std::size_t i = 0;
  while (i < args.size() && !args[i].empty() && args[i][0] == '-') {
    if (args[i] == "--help" || args[i] == "-h") {
      PrintUsage(stdout);
      return kExitOk;
    }
    if (args[i] == "--version") {
      std::printf("velmodex-cli %s\n", kToolVersion);
      return kExitOk;
    }
    if (args[i] == "--generate") {
      std::string text;
      if (i + 1 >= args.size() || !GenerateShellText(args[i + 1], &text))
        return ToolUsage("--generate needs bash, zsh or man");
      WriteOut(text);
      return kExitOk;
    }
    if (args[i] == "--settings") {
      if (i + 1 >= args.size()) return ToolUsage("--settings needs a file");
      SetSettingsOption(args[i + 1]);
      i += 2;
      continue;
    }
    const int taken = HostOption(args, i);
    if (taken < 0) return kExitUsage;
    if (taken == 0) return ToolUsage("unknown option " + args[i]);
    i += static_cast<std::size_t>(taken);
  }
  if (!HostDefaults()) return kExitFailed;
  if (i == args.size()) return ToolUsage("no command given");
  if (args[i] == "help") {
    if (i + 1 < args.size())
      return FindCommand(args[i + 1]) ? CommandUsage(args[i + 1].c_str(), "") : UnknownCommand(args[i + 1]);
    PrintUsage(stdout);
    return kExitOk;
  }
  const Command* command = FindCommand(args[i]);
  if (command == nullptr) return UnknownCommand(args[i]);
  return RunCommand(*command, CommandArgs(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end()));
}

}  // namespace

int main(int argc, char** argv) {
  PrepareConsole();
#ifdef SIGXFSZ
  // A file size limit makes the write fail, so that the tool can say so,
  // instead of ending the process without a word.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  return FinishOutput(Run(HostArguments(argc, argv)));
}
