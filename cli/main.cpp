// velmodex-cli: the program's catalogue files from the command line.

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>

#include "Catalogue.h"
#include "Commands.h"
#include "Host.h"
#include "Output.h"
#include "ShellDocs.h"

namespace {

// The global option at args[i] ("--settings FILE" or one of the host's,
// either also as --name=FILE): the words it took, 0 when it is none, -1
// after its usage message.
int TakeGlobalOption(const std::vector<std::string>& args, std::size_t i) {
  const std::string& arg = args[i];
  const std::size_t equals = arg.find('=');
  const bool joined = arg.compare(0, 2, "--") == 0 && equals != std::string::npos;
  std::vector<std::string> words;
  if (joined)
    words = {arg.substr(0, equals), arg.substr(equals + 1)};
  else
    words.assign(args.begin() + static_cast<std::ptrdiff_t>(i),
                 args.begin() + static_cast<std::ptrdiff_t>(std::min(args.size(), i + 2)));
  int taken = 0;
  if (words[0] == "--settings") {
    if (words.size() < 2) {
      ToolUsage("--settings needs a file");
      return -1;
    }
    SetSettingsOption(words[1]);
    taken = 2;
  } else {
    taken = HostOption(words, 0);
  }
  return taken > 0 && joined ? 1 : taken;
}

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
    const int taken = TakeGlobalOption(args, i);
    if (taken < 0) return kExitUsage;
    if (taken == 0) return ToolUsage("unknown option " + args[i]);
    i += static_cast<std::size_t>(taken);
  }
  if (i == args.size()) return ToolUsage("no command given");
  if (args[i] == "help") {
    if (i + 1 < args.size())
      return FindCommand(args[i + 1]) ? CommandUsage(args[i + 1].c_str(), "") : UnknownCommand(args[i + 1]);
    PrintUsage(stdout);
    return kExitOk;
  }
  const Command* command = FindCommand(args[i]);
  if (command == nullptr) return UnknownCommand(args[i]);
  // The global options may come after the command too, up to "--".
  CommandArgs rest;
  for (std::size_t j = i + 1; j < args.size(); ++j) {
    if (args[j] == "--") {
      rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(j), args.end());
      break;
    }
    const int taken = TakeGlobalOption(args, j);
    if (taken < 0) return kExitUsage;
    if (taken == 0)
      rest.push_back(args[j]);
    else
      j += static_cast<std::size_t>(taken) - 1;
  }
  if (!HostDefaults()) return kExitFailed;
  return RunCommand(*command, rest);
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
