#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "Catalogue.h"
#include "Commands.h"
#include "ConsoleMessages.h"
#include "CsvFieldList.h"
#include "Host.h"
#include "ItemJson.h"
#include "ListJson.h"
#include "Output.h"
#include "SettingsJson.h"
#include "base/TextField.h"
#include "export/CsvFields.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "player/PlayDispatch.h"
#include "references/Favourites.h"

namespace {

constexpr const char* kName = "settings";

constexpr const char* kSetNames =
    "names and values:\n"
    "  tempFolder FOLDER              the TEMP folder of the media lists (an existing folder)\n"
    "  playerKind winamp|scmpx|other-m3u|other-file  (turns m3uAssociation off)\n"
    "  m3uAssociation on|off          play through the program associated with .m3u\n"
    "  otherFormats on|off            scans take FLAC, Ogg and MP4 files beside MP3 and APE ones\n"
    "  winampPath FILE, scmpxPath FILE, otherPlayerM3uPath FILE, otherPlayerFilePath FILE\n"
    "                                 a player program (an existing file; \"\" clears it)\n"
    "  csvFields FIELDS               as csv --fields: names or numbers, comma-separated\n"
    "  favouritesWindow none|N days|N weeks|N months   (N from 1 to 999)\n"
    "  favouritesCount N              how many favourites (0 to 4294967295)\n"
    "  initialSort album|artist|file-name\n"
    "  mediaListColumns COLUMNS, playListColumns COLUMNS\n"
    "                                 a list view's columns in order, comma-separated, each NAME or\n"
    "                                 NAME:WIDTH (width 100 without one); names: title, album, track,\n"
    "                                 artist, genre, comment, date, file-name, full-path, bit-rate,\n"
    "                                 sampling-rate, playing-time, format\n";

// A whole number from low to high; false for anything else.
bool ParseNumber(const std::string& text, long long low, long long high, long long* value) {
  // strtoll accepts a sign, so "+5" is ruled out here. An empty text would be read as 0 with end
  // on the terminator and so pass for a number.
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  char* end = nullptr;
  *value = std::strtoll(text.c_str(), &end, 10);
  // An overflow needs no check of its own: strtoll then returns its largest value, which is above
  // the upper limits used here. *value is written even when the answer is false.
  return *end == '\0' && *value >= low && *value <= high;
}

// A player program the host can start as a program path into field; "" clears it.
// A problem for the user otherwise, with *refused set and why in *cause.
template <std::size_t N>
std::string SetPlayer(const std::string& name, const std::string& value, char (&field)[N], bool* refused,
                      std::string* cause) {
  std::string path, error;
  if (value.empty()) {
    field[0] = '\0';
    return "";
  }
  *refused = true;
  if (!ToProgramPath(value, &path, &error)) return error;
  if (path.size() >= N) return value + ": the path is too long for the settings";
  *cause = HostProgramProblem(path);
  // Refused now rather than when play cannot start it.
  if (!cause->empty()) return value + ": no program to play with; " + name + " is left as it was";
  CopyText(field, N, path);
  *refused = false;
  return "";
}

// An existing folder as a program path into field. A problem for the user
// otherwise, with *refused set: the words were right, the file system
// refuses the value.
template <std::size_t N>
std::string SetFolder(const std::string& value, char (&field)[N], bool* refused) {
  std::string path, error;
  *refused = true;
  if (!ToProgramPath(value, &path, &error)) return error;
  if (!platform::FolderExists(path.c_str())) return value + ": no such folder";
  if (path.size() >= N) return value + ": the path is too long for the settings";
  CopyText(field, N, path);
  *refused = false;
  return "";
}

// A list view's layout from "title,format:60,...": the problem, or empty.
std::string SetColumns(const std::string& value, ColumnEntry (&layout)[SystemDataRecord::kColumnCount]) {
  static const char* const kNames[] = {"",         "title",         "album",        "track",     "artist",
                                       "genre",    "comment",       "date",         "file-name", "full-path",
                                       "bit-rate", "sampling-rate", "playing-time", "format"};
  static_assert(sizeof kNames / sizeof kNames[0] == ColumnType::kLast + 1, "one name per column type");
  ColumnEntry columns[SystemDataRecord::kColumnCount] = {};
  std::size_t count = 0;
  for (std::size_t at = 0; at <= value.size();) {
    std::size_t comma = value.find(',', at);
    if (comma == std::string::npos) comma = value.size();
    const std::string word = value.substr(at, comma - at);
    at = comma + 1;
    const std::size_t colon = word.find(':');
    const std::string name = word.substr(0, colon);
    long long width = 100;
    if (colon != std::string::npos && !ParseNumber(word.substr(colon + 1), 5, 2000, &width))
      return "a column's width is a number from 5 to 2000: " + word;
    int type = 0;
    for (int t = ColumnType::kTitle; t <= ColumnType::kLast; ++t)
      if (name == kNames[t]) type = t;
    if (type == 0) return "no column " + name;
    if (count >= SystemDataRecord::kColumnCount) return "at most 16 columns";
    columns[count++] = ColumnEntry{static_cast<std::int32_t>(width), type};
  }
  // A full layout needs no end.
  if (count < SystemDataRecord::kColumnCount) columns[count] = ColumnEntry{100, ColumnType::kEnd};
  std::copy(std::begin(columns), std::end(columns), layout);
  return "";
}

// Sets one field the user may change; the problem with the value, or empty.
// *refused: a value of the right form that names no file or folder (else
// the problem is one of the words); *cause, when set, says why.
std::string SetField(const std::string& name, const std::string& value, SystemDataRecord* r, bool* refused,
                     std::string* cause) {
  long long number = 0;
  *refused = false;
  if (name == "tempFolder") return SetFolder(value, r->tempFolder, refused);
  if (name == "winampPath") return SetPlayer(name, value, r->winampPath, refused, cause);
  if (name == "scmpxPath") return SetPlayer(name, value, r->scmpxPath, refused, cause);
  if (name == "otherPlayerM3uPath") return SetPlayer(name, value, r->otherPlayerM3uPath, refused, cause);
  if (name == "otherPlayerFilePath") return SetPlayer(name, value, r->otherPlayerFilePath, refused, cause);
  if (name == "playerKind") {
    const char* kinds[] = {"winamp", "scmpx", "other-m3u", "other-file"};
    static_assert(sizeof kinds / sizeof kinds[0] == PlayerWord::kKindLast + 1, "one name per player kind");
    for (std::uint32_t kind = 0; kind <= PlayerWord::kKindLast; ++kind) {
      if (value == kinds[kind]) {
        // A kind chosen is the player that plays: the association, which
        // the defaults have and which would win over it, goes (m3uAssociation
        // on brings it back).
        r->playerWord = (r->playerWord & ~(PlayerWord::kKindMask | PlayerWord::kUseM3uAssociation)) | kind;
        return "";
      }
    }
    return "playerKind is winamp, scmpx, other-m3u or other-file";
  }
  if (name == "m3uAssociation") {
    if (value != "on" && value != "off") return "m3uAssociation is on or off";
    r->playerWord = value == "on" ? r->playerWord | PlayerWord::kUseM3uAssociation
                                  : r->playerWord & ~PlayerWord::kUseM3uAssociation;
    return "";
  }
  if (name == "otherFormats") {
    if (value != "on" && value != "off") return "otherFormats is on or off";
    SetScansOtherFormats(r, value == "on");
    return "";
  }
  if (name == "mediaListColumns") return SetColumns(value, r->mediaListColumns);
  if (name == "playListColumns") return SetColumns(value, r->playListColumns);
  if (name == "csvFields") {
    std::string problem;
    std::int32_t slots[SystemDataRecord::kCsvFieldCount];
    if (!ParseCsvFields(value, slots, &problem)) return problem;
    if (slots[0] == CsvField::kEnd) return "the first field cannot be the end";
    for (std::size_t i = 0; i < SystemDataRecord::kCsvFieldCount; ++i) r->csvFields[i] = slots[i];
    return "";
  }
  if (name == "favouritesCount") {
    if (!ParseNumber(value, 0, 0xFFFFFFFFLL, &number)) return "favouritesCount is a number from 0 to 4294967295";
    r->favouritesCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(number));
    return "";
  }
  if (name == "favouritesWindow") {
    if (value == "none") {
      r->favouritesTimeCondition = FavouritesTime::kNone;
      return "";
    }
    const std::size_t space = value.find(' ');
    const std::string unit = space == std::string::npos ? "" : value.substr(space + 1);
    if (!ParseNumber(value.substr(0, space), 1, 999, &number) || unit.empty())
      return "favouritesWindow is none, or N days, N weeks or N months with N from 1 to 999";
    const std::int32_t span = static_cast<std::int32_t>(number);
    if (unit == "days" || unit == "day") {
      r->favouritesTimeCondition = FavouritesTime::kDays;
      r->favouritesDays = span;
    } else if (unit == "weeks" || unit == "week") {
      r->favouritesTimeCondition = FavouritesTime::kWeeks;
      r->favouritesWeeks = span;
    } else if (unit == "months" || unit == "month") {
      r->favouritesTimeCondition = FavouritesTime::kMonths;
      r->favouritesMonths = span;
    } else {
      return "favouritesWindow is none, or N days, N weeks or N months with N from 1 to 999";
    }
    return "";
  }
  if (name == "initialSort") {
    const char* sorts[] = {"album", "artist", "file-name"};
    static_assert(sizeof sorts / sizeof sorts[0] == InitialSort::kLast + 1, "one name per initial sort");
    for (std::int32_t sort = 0; sort <= InitialSort::kLast; ++sort) {
      if (value == sorts[sort]) {
        r->initialSort = sort;
        return "";
      }
    }
    return "initialSort is album, artist or file-name";
  }
  return "no setting " + name + " can be set";
}

// settings set NAME VALUE: one field of the tool's settings file, which
// must be there (settings init writes it): a file is made only by a
// command that says so.
int SetSetting(const CommandArgs& args) {
  if (args.size() == 1) {
    // settings set alone: what can be set.
    std::printf("%s", kSetNames);
    return kExitOk;
  }
  if (args.size() != 3) return CommandUsage(kName, "set takes a NAME and a VALUE (settings set lists the names)");
  ConsoleMessages messages(kName);
  CSystemData settings;
  std::string chosenBy;
  const std::string host = SettingsHostFile(&chosenBy);
  std::string file, error;
  if (!ToProgramPath(host, &file, &error)) {
    ReportFailure("", error, "");
    return kExitFailed;
  }
  // The words first: a name or a value of the wrong form is a usage error
  // whatever the file.
  {
    CSystemData scratch;
    bool refusedValue = false;
    std::string cause;
    const std::string problem = SetField(args[1], args[2], &scratch.record, &refusedValue, &cause);
    if (!problem.empty() && !refusedValue) {
      if (problem.rfind("no setting ", 0) == 0) return CommandUsage(kName, problem + " (settings set lists the names)");
      return CommandUsage(kName, problem);
    }
  }
  if (!platform::FileExists(file.c_str())) {
    ReportFailure(HostPathOf(file).empty() ? host : HostPathOf(file), "no settings file to change",
                  chosenBy.empty() ? "velmodex-cli settings init writes one" : "named by " + chosenBy);
    return kExitFailed;
  }
  if (!LoadToolSettings(&settings)) return kExitFailed;
  bool refused = false;  // only a value the file system refuses is left
  std::string cause;
  const std::string problem = SetField(args[1], args[2], &settings.record, &refused, &cause);
  if (!problem.empty()) {
    // A problem that says why already ends with what is left.
    ReportFailure("", cause.empty() ? problem + "; " + args[1] + " is left as it was" : problem, cause);
    return kExitFailed;
  }
  if (settings.Save(file.c_str()) != 0) {
    ReportFailure(host, kSettingsSaveFailedMessage, FileCauseWords(settings.errorCause));
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

// settings [--defaults] [FILE]: shows a settings file (the tool's without
// FILE) as JSON, or writes one with the default settings; settings set NAME
// VALUE changes one field of the tool's settings file. A file the program would refuse is reported
// with the program's own message and left as it is.
int RunSettings(const CommandArgs& args) {
  if (!args.empty() && args[0] == "set") return SetSetting(args);
  // init is --defaults by its name.
  const bool init = !args.empty() && args[0] == "init";
  bool writeDefaults = init, force = false;
  std::string hostFile;
  bool haveFile = false;
  const CommandArgs rest = init ? CommandArgs(args.begin() + 1, args.end()) : args;
  CommandWords words(kName, rest);
  while (words.Next()) {
    if (!words.IsOption()) {
      if (haveFile) return words.Usage("more than one file");
      hostFile = words.Word();
      haveFile = true;
    } else if (words.Is("--defaults")) {
      writeDefaults = true;
    } else if (words.Is("--force")) {
      force = true;
    } else if (words.IsHelp()) {
      return words.Usage();
    } else {
      return words.UnknownOption();
    }
  }
  std::string chosenBy;
  if (!haveFile) hostFile = SettingsHostFile(&chosenBy);

  std::string file, error;
  if (!ToProgramPath(hostFile, &file, &error)) {
    ReportFailure("", error, "");
    return kExitFailed;
  }

  ConsoleMessages messages(kName);
  CSystemData settings;
  if (writeDefaults) {
    // Settings someone has made are not overwritten by accident.
    if (!force && platform::FileExists(file.c_str())) {
      ReportFailure(hostFile, "the file exists; pass --force to replace it with the defaults", "");
      return kExitFailed;
    }
    if (settings.Save(file.c_str()) != 0) {
      ReportFailure(hostFile, kSettingsSaveFailedMessage, FileCauseWords(settings.errorCause));
      return kExitFailed;
    }
    // And the TEMP folder the lists go to: what was made is said.
    const std::string temp = TempFolderOf(settings, file);
    const bool made =
        !temp.empty() && !platform::FolderExists(temp.c_str()) && platform::CreateFolder(temp.c_str()) == 0;
    Json out = Json::Object();
    AddPath(&out, "path", file);
    AddPath(&out, "temp_folder", temp);
    out.Add("made_temp_folder", Json::Bool(made));
    WriteOut(out.DumpLine());
    return kExitOk;
  }

  // The program would start with the defaults; the tool says so instead of
  // reading nothing.
  if (!platform::FileExists(file.c_str())) {
    ReportFailure(hostFile,
                  "no such settings file; the commands use the default settings without one (settings init "
                  "writes them)",
                  chosenBy.empty() ? "" : "named by " + chosenBy);
    return kExitFailed;
  }
  const int result = settings.Load(file.c_str());
  if (result != SettingsLoad::kOk) {
    const char* text = SettingsLoadMessage(result);
    ReportFailure(hostFile, text ? text : "",
                  result == SettingsLoad::kFileError ? FileCauseWords(settings.errorCause)
                                                     : "not a settings file of this version");
    return kExitFailed;
  }

  Json out = Json::Object();
  AddPath(&out, "path", file);
  out.Add("result", ResultJson(result))
      .Add("conversion", messages.shown.empty() ? Json::Null() : Json::String(platform::Cp932ToUtf8(messages.shown[0])))
      .Add("settings", SettingsToJson(settings.record));
  const std::string text = out.DumpLine();
  WriteOut(text);
  return kExitOk;
}
