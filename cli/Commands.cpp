/*
 * Holds the table of subcommands and what works from it: lookup, running, help texts and the
 * suggestion for a mistyped name. RunCommand answers a request for help itself, otherwise calls
 * the entry's run function and turns a success into a failure if a failure was reported meanwhile.
 * CommandWords walks a command's arguments, splitting --option=value and ending the options at --,
 * and OneOperand builds on it for commands with one operand and plain flags. Help that was asked
 * for goes to stdout with kExitOk; a usage problem goes to stderr with kExitUsage.
 */
#include "Commands.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ConsoleMessages.h"
#include "Host.h"

namespace {

// What --field takes, for the commands that search.
constexpr const char* kFieldDetails =
    "fields of --field (a name or its number; the year is not searched):\n"
    "  0 title  1 album  2 artist  3 comment  4 folder  5 genre  6 file (its name)  7 all (the default)\n";

// One line here (and a Run function) adds a subcommand.
constexpr Command kCommands[] = {
    {"settings", "[FILE] | init [--force] [FILE] | set NAME VALUE",
     "show a settings file (default: the tool's) as JSON; init (or --defaults) writes a default one and makes its "
     "TEMP folder, saying where (--force: over an existing file); set changes one field of the tool's settings file, "
     "checked (settings set alone lists the names); no command but init makes a settings file",
     RunSettings},
    {"dump", "LIST",
     "show a media list file: its load result and header (\"kind\": \"header\"), then the record of each item", RunDump,
     nullptr, true},
    {"refs", "FILE.rt", "show a reference list file: its load result, then one line per reference", RunRefs},
    {"inspect", "FILE...", "read each audio file as a scan would and print its item record, with how it was read",
     RunInspect, nullptr, true},
    {"scan", "FOLDER [--again] [-q]",
     "scan FOLDER into a new media list in the TEMP folder of the settings (-q: no progress bar; Ctrl+C "
     "cancels); a folder already catalogued is refused, pointing to recheck, unless --again",
     RunScan},
    {"lists", "", "every media list of the TEMP folder, one JSON line each", RunLists},
    {"recheck", "LIST [--force] [-q]",
     "bring a media list up to date with its folder (--force: read every file; -q: no progress bar; Ctrl+C "
     "cancels, the list left as it was)",
     RunRecheck},
    {"check", "LIST",
     "presence check of a media list: its missing and changed files (exit status 3 when files are missing)", RunCheck},
    {"search", "TEXT [--field FIELD]",
     "search every media list (in every field, or the one --field names) and print the record of each item found; "
     "finding nothing is no failure (exit status 0, no lines)",
     RunSearch, kFieldDetails, true},
    {"csv", "LIST OUT.csv [--fields title,artist,...] [--header] [--utf8]",
     "write the items of a media list as the program's CSV lines (code page 932, CR LF; OUT - is standard "
     "output; only a regular file its user may write is replaced, through a link, keeping its mode); "
     "the fields of --fields, else of the settings, else title,artist,album,track,genre,year,"
     "playing_time,path; --header: a first line of field names; --utf8: the whole texts in UTF-8 as RFC 4180 "
     "lines (quoted where needed, no comma at the end), the host path after the fields unless --fields is given",
     RunCsv,
     "fields (names or numbers, comma-separated; end ends the line early):\n"
     "  0 number  1 artist  2 album  3 title  4 track  5 genre  6 genre_code  7 year  8 file_name\n"
     "  9 folder_name  10 path  11 layer  12 version  13 sampling_rate  14 bitrate  15 channel_mode\n"
     "  16 playing_time  17 end  host_path (--utf8 only)\n"},
    {"m3u", "OUT.m3u (LIST | --search TEXT [--field FIELD]) [--host-paths]",
     "write the items of a media list, or those a search finds, as the program's M3U playlist (code page 932; "
     "OUT - is standard output); --host-paths (posix): the host's paths in UTF-8 for its own players, OUT.m3u8 when "
     "OUT has no extension",
     RunM3u, kFieldDetails},
    {"old", "FILE.MFL...", "read version 1.5 cache files and report each one's result and record count", RunOld},
    {"favourites", "[--count N] [--days N | --weeks N | --months N]",
     "the records of the most played items of every media list, most played first (count and time window: the "
     "settings', or these)",
     RunFavourites, nullptr, true},
    {"play", "(LIST | --search TEXT [--field FIELD]) [--add] [--host-paths]",
     "hand the playable items to the configured player (--add: append to its playlist); counts the plays; a player "
     "program the host cannot start is refused; --host-paths (posix): the temporary playlist as m3u --host-paths "
     "writes it (Temp_m3u.m3u8)",
     RunPlay, kFieldDetails},
};

}  // namespace

const char* const kToolVersion = "1.0 (Velmorandine Ver2.012.02)";

// Null for an unknown name. The pointer is into the static table, so it stays valid for the whole
// run and must not be freed.
const Command* FindCommand(const std::string& name) {
  for (const Command& command : kCommands)
    if (name == command.name) return &command;
  return nullptr;
}

int RunCommand(const Command& command, const CommandArgs& args) {
  SetRunningCommand(command.name);
  // Help wins wherever it stands before --, even in the place of an option's value, and the
  // command does not run. After -- the same word is an ordinary operand.
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") return CommandUsage(command.name, "");
  }
  // One rule for every command: what reported a failure (a damaged list
  // among those of the TEMP folder, for one) did not succeed.
  const int failures = FailuresReported();
  const int status = command.run(args);
  // Compares with the count taken before the run, so earlier failures are not held against this
  // command. Only kExitOk is replaced; a status of the command's own, such as check's 3 for
  // missing files, is kept.
  return status == kExitOk && FailuresReported() != failures ? kExitFailed : status;
}

bool CommandWords::Next() {
  // The value split off by the last call was never taken, so that option takes none. The same
  // argument comes back whole: --force=yes is first given as --force, then as --force=yes with
  // leftover_ set, which lets UnknownOption word the problem.
  if (haveValue_) {
    haveValue_ = false;
    leftover_ = true;
    word_ = args_[at_];
    return true;
  }
  leftover_ = false;
  at_ = next_++;
  // Only the first -- is dropped. With options_ off, a second one is an operand, and later words
  // are no longer split at an equals sign.
  if (options_ && at_ < args_.size() && args_[at_] == "--") {
    options_ = false;
    at_ = next_++;
  }
  if (at_ >= args_.size()) return false;
  word_ = args_[at_];
  const std::size_t equals = word_.find('=');
  // Splits at the first equals sign, and only when a name stands before it: --field=title becomes
  // --field and title, --search=a=b keeps a=b as the value, and --=x stays whole.
  if (options_ && word_.compare(0, 2, "--") == 0 && equals != std::string::npos && equals > 2) {
    value_ = word_.substr(equals + 1);
    word_.resize(equals);
    haveValue_ = true;
  }
  return true;
}

// The attached value comes first, otherwise the next argument is used up, whatever it looks like,
// even one starting with dashes. An empty value, as in --field=, is still a value, because
// haveValue_ decides and not the text. False means that the arguments have run out.
bool CommandWords::TakeValue(std::string* value) {
  if (haveValue_) {
    haveValue_ = false;
    *value = value_;
    return true;
  }
  if (next_ >= args_.size()) return false;
  *value = args_[next_++];
  return true;
}

int CommandWords::UnknownOption() const {
  // Here word_ is the whole argument again, so the part from the equals sign on is cut:
  // --force=yes is told as --force.
  if (leftover_) return Usage(word_.substr(0, word_.find('=')) + " takes no value");
  return Usage("unknown option " + word_);
}

const char* const kSearchFieldProblem =
    "--field needs title, album, artist, comment, folder, genre, file or all (or 0 to 7)";

bool ParseSearchField(const std::string& word, int* field) {
  // A name's position is its field number, so the order must stay that of kFieldDetails and of the
  // numbers accepted below.
  static const char* const kNames[] = {"title", "album", "artist", "comment", "folder", "genre", "file", "all"};
  for (int i = 0; i < 8; ++i) {
    if (word == kNames[i]) {
      *field = i;
      return true;
    }
  }
  // Exactly one digit: 07 and 12 are refused. On a refusal *field is left as it was.
  if (word.size() == 1 && word[0] >= '0' && word[0] <= '7') {
    *field = word[0] - '0';
    return true;
  }
  return false;
}

const Command* CommandTable(std::size_t* count) {
  *count = sizeof kCommands / sizeof kCommands[0];
  return kCommands;
}

std::string ToolOptionsText() {
  return std::string(
             "  --help, -h      this text\n"
             "  --version       the version of the tool\n"
             "  --settings FILE the settings file (else $VELMODEX_SETTINGS, else Velmodex.ini here)\n") +
         HostOptionsUsage() +
         "  --generate WHAT bash or zsh completion, or man for the manual page, made from this text\n";
}

const char* ToolClosingText() {
  // The exit statuses are spelled out by hand here, so a change to what the commands return has to
  // be made in this text too.
  return "A LIST is a media list file (a program or host path, a file name in the TEMP folder) or a\n"
         "list's title. An option's value may follow it as --option=value; the global options may also\n"
         "come after the command. -- ends the options. Exit status: 0 done, 1 refused or failed, 2 the\n"
         "command line was not understood, 3 check found missing files, 130 cancelled by Ctrl+C.\n"
         "dump, search, favourites and inspect print one item record a line (their --help lists its keys).\n";
}

const char* ItemRecordText() {
  // Keys and their order are written out by hand: a change to the item record has to be repeated
  // here, or the help of every command marked printsItems goes wrong.
  return "item record (one JSON line per item, these keys in this order in every command):\n"
         "  kind (\"item\"), list (its list's title; null for inspect), path, host_path, flags, title,\n"
         "  artist, album, year, comment, genre, track, genre_code, mpeg (the stream: flags, version,\n"
         "  layer, channel_mode, bitrate, sampling_rate, channels, mode_ext, emphasis, stream_length,\n"
         "  playing_time), format, file_name, folder_name, item_id, list_id, play_count, last_played,\n"
         "  last_played_raw (seconds since 1970), last_write, last_write_raw (100 ns units since 1601),\n"
         "  volume_label, volume_serial, read (inspect: result, file_cause, id3v1, id3v2, riff,\n"
         "  mpeg_result, format_result; null for a stored item)\n"
         "  times in ISO 8601, UTC (\"2026-05-01T12:00:00Z\"); a time never set and an id of none are null\n";
}

void PrintUsage(std::FILE* out) {
  std::fprintf(out,
               "usage: velmodex-cli [OPTIONS] COMMAND [ARGS]\n"
               "       velmodex-cli COMMAND --help\n"
               "\noptions:\n%s\ncommands:\n",
               ToolOptionsText().c_str());
  // Table order is the order shown, so a new entry appears here by itself.
  for (const Command& command : kCommands)
    std::fprintf(out, "  %s %s\n      %s\n", command.name, command.synopsis, command.summary);
  std::fprintf(out, "\n%s", ToolClosingText());
}

int CommandUsage(const char* name, const std::string& problem) {
  // Null when name is not in the table; the texts below then leave out what they would take from
  // the entry, and the exit status stays the same.
  const Command* command = FindCommand(name);
  // An empty problem is what marks a request for help, so a caller with a real problem must pass
  // some text or it ends with kExitOk.
  if (problem.empty()) {
    if (command) {
      std::printf("usage: velmodex-cli %s %s\n  %s\n", command->name, command->synopsis, command->summary);
      if (command->details) std::printf("%s", command->details);
      if (command->printsItems) std::printf("%s", ItemRecordText());
    }
    return kExitOk;
  }
  // The problem, the command's usage line and where to read more: the whole
  // help would bury the problem.
  std::fprintf(stderr, "velmodex-cli %s: %s\n", name, problem.c_str());
  if (command) std::fprintf(stderr, "usage: velmodex-cli %s %s\n", command->name, command->synopsis);
  std::fprintf(stderr, "try 'velmodex-cli %s --help'\n", command ? command->name : "");
  return kExitUsage;
}

int ToolUsage(const std::string& problem) {
  std::fprintf(stderr,
               "velmodex-cli: %s\n"
               "usage: velmodex-cli [OPTIONS] COMMAND [ARGS]\n"
               "try 'velmodex-cli --help'\n",
               problem.c_str());
  return kExitUsage;
}

namespace {

// The edit distance of two short words (letters added, left out, changed,
// or two side by side swapped).
std::size_t Distance(const std::string& a, const std::string& b) {
  // d[i][j] is the least number of edits that turn the first i letters of a into the first j of b.
  // The extra row and column stand for the empty beginning.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  // Against an empty word, each letter costs one edit; the loops below build on these borders.
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The cheapest of dropping a letter of a, adding one of b, or changing one into the other,
      // which is free when they are equal.
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // Two neighbours swapped cost one edit instead of two: for lsit and list, i = j = 3 finds
      // them crossed and takes d[1][1] + 1 = 1. The tests for more than 1 keep the unsigned
      // indexes from wrapping below zero.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

int UnknownCommand(const std::string& name) {
  const Command* nearest = nullptr;
  std::size_t best = 3;  // more than two edits is another word
  for (const Command& command : kCommands) {
    const std::size_t distance = Distance(name, command.name);
    // An abbreviation is many edits away from its command, so it is recognised separately. At
    // least two letters are asked for, as one would fit too many commands.
    const bool prefix = name.size() >= 2 && std::string(command.name).rfind(name, 0) == 0;
    // A prefix counts as one edit. For fav, csv is first taken at two edits, then favourites
    // replaces it as a prefix. On a tie the earlier entry stays: se suggests settings, not search.
    if (distance < best || (prefix && best > 1)) {
      best = prefix ? 1 : distance;
      nearest = &command;
    }
  }
  std::string problem = "unknown command '" + name + "'";
  if (nearest) problem += std::string("; did you mean '") + nearest->name + "'?";
  return ToolUsage(problem);
}

// Gives true with exactly one operand, else false with *exitCode set, after the usage or the
// problem was printed. The text in missing must not be empty, since CommandUsage would take that
// as a request for help and return kExitOk. Flags met before a problem have already been set when
// false is returned.
bool OneOperand(const char* name, const CommandArgs& args, const char* kind, const char* missing, std::string* operand,
                int* exitCode, std::initializer_list<CommandFlag> flags) {
  // An empty operand means none seen yet, both for the check on a second one and for the final
  // test, so an argument that is itself empty counts as missing.
  operand->clear();
  CommandWords words(name, args);
  while (words.Next()) {
    // The command's own flags are tried before the general option test, which would otherwise
    // report them as unknown. A flag written with a value is set here, then refused when Next
    // hands the whole word back.
    const CommandFlag* flag = std::find_if(flags.begin(), flags.end(), [&](const CommandFlag& f) {
      return words.Is(f.name) || (f.alias != nullptr && words.Is(f.alias));
    });
    if (flag != flags.end()) {
      *flag->set = true;
      continue;
    }
    if (words.IsHelp()) {
      *exitCode = words.Usage();
      return false;
    }
    if (words.IsOption()) {
      *exitCode = words.UnknownOption();
      return false;
    }
    if (!operand->empty()) {
      *exitCode = words.Usage(std::string("more than one ") + kind);
      return false;
    }
    *operand = words.Word();
  }
  if (!operand->empty()) return true;
  *exitCode = CommandUsage(name, missing);
  return false;
}
