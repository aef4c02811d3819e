/*
 * Builds the completion scripts and the roff manual page as strings. Small parsers pick options
 * out of the command synopses and ToolOptionsText by their layout: indentation, commas and
 * upper-case value names. The builders paste those words between fixed script or roff text, and
 * GenerateShellText chooses the builder for main's --generate. The layout of the usage text is
 * therefore input here, and changing it can change what the scripts offer.
 */
#include "ShellDocs.h"

#include <cctype>
#include <cstddef>
#include <set>
#include <sstream>
#include <vector>

#include "Commands.h"

namespace {

// The options a synopsis names ("[--again] [-q]", "(LIST | --search TEXT)"),
// in their order, once each, with --help.
std::vector<std::string> OptionsOf(const std::string& synopsis) {
  std::vector<std::string> options;
  // The set drops repeats while the vector keeps the order of first appearance.
  std::set<std::string> seen;
  for (std::size_t i = 0; i < synopsis.size(); ++i) {
    // Only a '-' at the start of a word counts, so the hyphen in "file-name" starts no option.
    const bool starts = synopsis[i] == '-' && (i == 0 || synopsis[i - 1] == '[' || synopsis[i - 1] == ' ' ||
                                               synopsis[i - 1] == '(' || synopsis[i - 1] == '|');
    if (!starts) continue;
    std::size_t end = i + 1;
    while (end < synopsis.size() && (std::isalnum(static_cast<unsigned char>(synopsis[end])) || synopsis[end] == '-'))
      ++end;
    const std::string option = synopsis.substr(i, end - i);
    // A lone "-" has size 1 and is dropped.
    if (option.size() > 1 && seen.insert(option).second) options.push_back(option);
    // The loop's ++i then steps over the character that ended the option. In "[--again] [-q]" the
    // first option runs from 1 to 8, the ']' at 8 is passed over, and the scan goes on at 9.
    i = end;
  }
  if (seen.insert("--help").second) options.push_back("--help");
  return options;
}

// The global options of the usage text ("  --help, -h      this text").
std::vector<std::string> GlobalOptions() {
  std::vector<std::string> options;
  std::istringstream lines(ToolOptionsText());
  for (std::string line; std::getline(lines, line);) {
    // A prefix test: rfind from position 0 can match only there. Continuation lines, indented
    // differently, are passed over.
    if (line.rfind("  -", 0) != 0) continue;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
      // The first word without a '-' is a value name or the description, so a later word with a
      // dash is not taken for an option. "--help, -h      this text" gives --help and -h and stops
      // at "this".
      if (word[0] != '-') break;
      if (word.back() == ',') word.pop_back();
      options.push_back(word);
    }
  }
  return options;
}

// The global options that take a value: those the usage shows with one.
std::vector<std::string> GlobalOptionsWithValue() {
  std::vector<std::string> options;
  std::istringstream lines(ToolOptionsText());
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string option, value;
    // A trailing comma means an alias follows, not a value, so "--help, -h" is passed over.
    if (!(words >> option >> value) || option[0] != '-' || option.back() == ',') continue;
    // An upper-case first letter marks a value name: "--settings FILE" is listed. A description
    // must start in lower case, or its option would be taken for one with a value.
    if (std::isupper(static_cast<unsigned char>(value[0]))) options.push_back(option);
  }
  return options;
}

std::string Join(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
  return out;
}

// With "|" between them the words form one case pattern that matches any of them.
std::string Joined(const std::vector<std::string>& words, const char* between) {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : between) + word;
  return out;
}

// The first part of a summary, for a completion menu.
std::string Short(const std::string& summary) {
  // Without a ';' or '(' end is npos and substr keeps the whole summary. "shows a file (as JSON)"
  // becomes "shows a file" once the space is trimmed.
  const std::size_t end = summary.find_first_of(";(");
  std::string text = summary.substr(0, end);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A text for roff: its backslashes and minus signs as roff writes them,
// a line that would start a request protected.
std::string Roff(const std::string& text) {
  // Takes plain text once only; a second pass would escape the backslashes added by the first.
  // "--help" becomes "\-\-help".
  std::string out;
  bool lineStart = true;
  for (const char c : text) {
    // The \& prints nothing but keeps the '.' or quote from being first on the line, where roff
    // would read a request. It does no harm where the caller puts the text in the middle of a
    // line.
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out.push_back(c);
    lineStart = c == '\n';
  }
  return out;
}

}  // namespace

std::string BashCompletion() {
  std::size_t count = 0;
  const Command* commands = CommandTable(&count);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) names.push_back(commands[i].name);
  // The script's loop looks for the command before the cursor. The pattern of options with a value
  // must come before -*, as it skips one word more: in "--settings x.dat list" the file would
  // otherwise be taken for the command.
  std::string out =
      "# bash completion for velmodex-cli, made by velmodex-cli --generate bash from its usage text.\n"
      "_velmodex_cli() {\n"
      "  local cur=\"${COMP_WORDS[COMP_CWORD]}\"\n"
      "  local commands=\"" +
      Join(names) +
      "\"\n"
      "  local global=\"" +
      Join(GlobalOptions()) +
      "\"\n"
      "  local command=\"\" i\n"
      "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
      "    case \"${COMP_WORDS[i]}\" in\n"
      "      " +
      Joined(GlobalOptionsWithValue(), "|") +
      ") ((i++)) ;;\n"
      "      -*) ;;\n"
      "      *) command=\"${COMP_WORDS[i]}\"; break ;;\n"
      "    esac\n"
      "  done\n"
      "  if [[ -z \"$command\" ]]; then\n"
      "    if [[ \"$cur\" == -* ]]; then\n"
      "      COMPREPLY=($(compgen -W \"$global\" -- \"$cur\"))\n"
      "    else\n"
      "      COMPREPLY=($(compgen -W \"$commands\" -- \"$cur\"))\n"
      "    fi\n"
      "    return\n"
      "  fi\n"
      "  local options=\"\"\n"
      "  case \"$command\" in\n";
  // One case arm per command. A synopsis of "[--defaults] [FILE]" gives options="--defaults
  // --help".
  for (std::size_t i = 0; i < count; ++i)
    out += "    " + std::string(commands[i].name) + ") options=\"" + Join(OptionsOf(commands[i].synopsis)) + "\" ;;\n";
  out +=
      "  esac\n"
      "  if [[ \"$cur\" == -* ]]; then\n"
      "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
      "  else\n"
      "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
      "  fi\n"
      "}\n"
      "complete -o filenames -F _velmodex_cli velmodex-cli\n";
  return out;
}

// Follows the bash script's logic, but zsh counts words from 1 with the program's name first, so
// the loop starts at 2 where bash starts at 1.
std::string ZshCompletion() {
  std::size_t count = 0;
  const Command* commands = CommandTable(&count);
  std::string out =
      "#compdef velmodex-cli\n"
      "# zsh completion for velmodex-cli, made by velmodex-cli --generate zsh from its usage text.\n"
      "_velmodex-cli() {\n"
      "  local -a commands options\n"
      "  commands=(\n";
  for (std::size_t i = 0; i < count; ++i) {
    std::string text = Short(commands[i].summary);
    std::string escaped;
    // _describe splits an entry at its first bare colon, so colons in the text get a backslash.
    // The entry stands in single quotes, so a quote closes them, adds an escaped quote and opens
    // them again: it's becomes it'\''s.
    for (const char c : text) {
      if (c == ':')
        escaped += "\\:";
      else if (c == '\'')
        escaped += "'\\''";
      else
        escaped.push_back(c);
    }
    out += "    '" + std::string(commands[i].name) + ":" + escaped + "'\n";
  }
  out +=
      "  )\n"
      "  local i command=\"\"\n"
      "  for (( i = 2; i < CURRENT; i++ )); do\n"
      "    case ${words[i]} in\n"
      "      " +
      Joined(GlobalOptionsWithValue(), "|") +
      ") (( i++ )) ;;\n"
      "      -*) ;;\n"
      "      *) command=${words[i]}; break ;;\n"
      "    esac\n"
      "  done\n"
      "  if [[ -z $command ]]; then\n"
      "    if [[ ${words[CURRENT]} == -* ]]; then\n"
      "      compadd -- " +
      Join(GlobalOptions()) +
      "\n"
      "    else\n"
      "      _describe 'command' commands\n"
      "    fi\n"
      "    return\n"
      "  fi\n"
      "  case $command in\n";
  for (std::size_t i = 0; i < count; ++i)
    out += "    " + std::string(commands[i].name) + ") options=(" + Join(OptionsOf(commands[i].synopsis)) + ") ;;\n";
  // The script's last line calls the function because zsh runs the file's body on the first
  // completion, when the function has only just been defined.
  out +=
      "  esac\n"
      "  if [[ ${words[CURRENT]} == -* ]]; then\n"
      "    compadd -a options\n"
      "  else\n"
      "    _files\n"
      "  fi\n"
      "}\n"
      "_velmodex-cli \"$@\"\n";
  return out;
}

std::string ManPage() {
  std::size_t count = 0;
  const Command* commands = CommandTable(&count);
  std::string out =
      ".\\\" The manual page of velmodex-cli, made by velmodex-cli --generate man from its usage text.\n"
      ".TH VELMODEX-CLI 1 \"\" \"velmodex-cli " +
      Roff(kToolVersion) +
      "\" \"User Commands\"\n"
      ".SH NAME\n"
      "velmodex-cli \\- the catalogue files of Velmorandine from the command line\n"
      ".SH SYNOPSIS\n"
      ".B velmodex-cli\n"
      "[\\fIOPTIONS\\fR] \\fICOMMAND\\fR [\\fIARGS\\fR]\n"
      ".br\n"
      ".B velmodex-cli\n"
      "\\fICOMMAND\\fR \\-\\-help\n"
      ".SH OPTIONS\n";
  std::istringstream lines(ToolOptionsText());
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  -", 0) == 0) {
      // The option (and its value), then what it does: after a gap of
      // spaces, or where the value leaves none ("--settings FILE the ...").
      const std::string body = line.substr(2);
      std::size_t gap = body.find("  ");
      // The end of the second word. In "--settings FILE the ..." the first space is at 10 and the
      // next at 15, so the head is "--settings FILE". For a body without a space, npos + 1 wraps
      // to 0, the search fails again and the whole body is the head.
      if (gap == std::string::npos) gap = body.find(' ', body.find(' ') + 1);
      const std::size_t text = gap == std::string::npos ? gap : body.find_first_not_of(' ', gap);
      const std::string head = body.substr(0, gap);
      const std::string rest = text == std::string::npos ? "" : body.substr(text);
      out += ".TP\n.B " + Roff(head) + "\n" + Roff(rest) + "\n";
    } else {
      // The indentation goes because roff breaks the line at a leading space; without it the text
      // flows on from the line before.
      out += Roff(line.substr(line.find_first_not_of(' '))) + "\n";
    }
  }
  out += ".SH COMMANDS\n";
  for (std::size_t i = 0; i < count; ++i) {
    out += ".TP\n.B " + Roff(commands[i].name) + " " + Roff(commands[i].synopsis) + "\n" + Roff(commands[i].summary) +
           "\n";
    // details may be null. Between .nf and .fi roff keeps the line breaks; the text must end with
    // a newline, or .fi would not start a line and would be printed.
    if (commands[i].details) out += ".nf\n" + Roff(commands[i].details) + ".fi\n";
  }
  // The closing text and the item record need that final newline too, as a request follows each
  // directly.
  out += ".SH DESCRIPTION\n" + Roff(ToolClosingText());
  out += ".SH ITEM RECORD\n.nf\n" + Roff(ItemRecordText()) + ".fi\n";
  // Already written as roff, so it does not go through Roff.
  out +=
      ".SH ENVIRONMENT\n"
      ".TP\n.B VELMODEX_SETTINGS\nthe settings file, where no \\-\\-settings is given\n"
      ".TP\n.B VELMODEX_DRIVES\nthe drive table file (posix), where no \\-\\-drives is given\n";
  return out;
}

// The match is exact and in lower case. On false *text is left untouched, and main answers with a
// usage error.
bool GenerateShellText(const std::string& what, std::string* text) {
  if (what == "bash")
    *text = BashCompletion();
  else if (what == "zsh")
    *text = ZshCompletion();
  else if (what == "man")
    *text = ManPage();
  else
    return false;
  return true;
}
