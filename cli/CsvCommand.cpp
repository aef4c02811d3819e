#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "Commands.h"
#include "ConsoleMessages.h"
#include "CsvFieldList.h"
#include "Host.h"
#include "ItemJson.h"
#include "ListFiles.h"
#include "ListJson.h"
#include "Output.h"
#include "base/TextField.h"
#include "base/results/ListFileResults.h"
#include "catalogue/MediaList.h"
#include "export/CsvFields.h"
#include "export/MediaListCsv.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/ReplacingFile.h"
#include "settings/SystemData.h"

namespace {

constexpr const char* kName = "csv";

// What a user without fields of their own gets: title, artist, album,
// track number, genre, year, playing time, full path.
constexpr std::int32_t kDefaultFields[] = {CsvField::kTitle,       CsvField::kArtist,    CsvField::kAlbum,
                                           CsvField::kTrackNumber, CsvField::kGenreName, CsvField::kYear,
                                           CsvField::kPlayingTime, CsvField::kFullPath};

// The field dialog's checks (a first field, an end somewhere) and the
// writer's (no unknown code before the end): the message of the first one
// the slots fail, nullptr when they pass.
const char* SlotsProblem(const std::int32_t* slots) {
  if (slots[0] == CsvField::kEnd) return "有効なﾌｨｰﾙﾄﾞがありません。";
  for (std::size_t i = 0; i < kCsvSlotCount; ++i) {
    if (slots[i] == CsvField::kEnd) return nullptr;
    if (slots[i] == kCsvHostPathField) continue;
    if (slots[i] < 0 || slots[i] > CsvField::kEnd) return CsvResultMessage(kCsvBadField);
  }
  return "「終端」を必ず設定してください。";
}

// The fields' names in the form of the lines: the program's (each quoted,
// each followed by a comma) or RFC 4180's.
std::string HeaderLine(const std::int32_t* slots, bool rfc4180) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < kCsvSlotCount && slots[i] != CsvField::kEnd; ++i) names.push_back(CsvFieldKey(slots[i]));
  if (rfc4180) return CsvLine(names);
  std::string line;
  for (const std::string& name : names) line += "\"" + name + "\",";
  return line + "\r\n";
}

bool HasHostPath(const std::int32_t* slots) {
  for (std::size_t i = 0; i < kCsvSlotCount && slots[i] != CsvField::kEnd; ++i)
    if (slots[i] == kCsvHostPathField) return true;
  return false;
}

// The item's file as the host names it; empty where the host has no name.
std::string ItemHostPath(const CMediaItem& item) {
  return item.HasWholeText(WholeField::kFullPath)
             ? HostPathOfWhole(item.WholeText(WholeField::kFullPath))
             : HostPathOf(std::string(FieldText(item.record.fullPath, sizeof item.record.fullPath)));
}

}  // namespace

// csv LIST OUT.csv [--fields FIELDS] [--header] [--utf8]: the items of a
// media list as the program's CSV lines (code page 932, CR LF), or with
// --utf8 as RFC 4180 lines of the whole texts, with the fields of --fields,
// else of the settings, else the default ones (and with --utf8 the host
// path after them); OUT "-" is standard output. Every check is made before the file is touched, and
// the file is replaced only by a whole export.
int RunCsv(const CommandArgs& args) {
  std::string hostList, hostOut, fields;
  bool haveFields = false, header = false, utf8 = false;
  CommandWords words(kName, args);
  while (words.Next()) {
    if (!words.IsOption()) {
      if (hostList.empty()) {
        hostList = words.Word();
      } else if (hostOut.empty()) {
        hostOut = words.Word();
      } else {
        return words.Usage("too many files");
      }
    } else if (words.IsHelp()) {
      return words.Usage();
    } else if (words.Is("--fields")) {
      if (!words.TakeValue(&fields)) return words.Usage("--fields needs a list of fields");
      haveFields = true;
    } else if (words.Is("--header")) {
      header = true;
    } else if (words.Is("--utf8")) {
      utf8 = true;
    } else {
      return words.UnknownOption();
    }
  }
  if (hostOut.empty()) return CommandUsage(kName, "a media list and a CSV file (or -) are needed");

  ConsoleMessages messages(kName);
  std::int32_t slots[kCsvSlotCount];
  if (haveFields) {
    std::string problem;
    if (!ParseCsvFields(fields, slots, &problem)) return CommandUsage(kName, "--fields: " + problem);
    if (!utf8 && HasHostPath(slots)) return CommandUsage(kName, "--fields: host_path is a field of --utf8 only");
    if (const char* message = SlotsProblem(slots)) {
      platform::ShowMessage(platform::MessageKind::kError, message);
      return kExitUsage;
    }
  } else {
    CSystemData settings;
    if (!LoadToolSettings(&settings)) return kExitFailed;
    std::copy(settings.record.csvFields, settings.record.csvFields + kCsvSlotCount, slots);
    if (const char* message = SlotsProblem(slots)) {
      // The defaults choose no field at all; other unusable fields are said.
      if (slots[0] != CsvField::kEnd)
        std::fprintf(stderr,
                     "velmodex-cli csv: the settings' fields cannot be used (%s); the default fields are used\n",
                     platform::Cp932ToUtf8(message).c_str());
      std::fill(slots, slots + kCsvSlotCount, CsvField::kEnd);
      std::copy(std::begin(kDefaultFields), std::end(kDefaultFields), slots);
    }
    // The UTF-8 lines are for the host's own tools: its path goes last.
    if (utf8) {
      std::size_t end = 0;
      while (end < kCsvSlotCount && slots[end] != CsvField::kEnd) ++end;
      if (end < kCsvSlotCount) slots[end] = kCsvHostPathField;
    }
  }

  const bool toStdout = hostOut == "-";
  std::string list, out;
  CMediaList media;
  if ((!toStdout && !ProgramPathOrReport(hostOut, &out)) || !LoadList(hostList, &media, &list)) return kExitFailed;
  std::string text;
  // In UTF-8 the items' whole texts; the program's code page 932 CSV keeps
  // the records' texts.
  Result result = CsvText(media, slots, &text, utf8 ? CsvTexts::kWholeUtf8 : CsvTexts::kCodePage932, ItemHostPath);
  if (Succeeded(result)) {
    if (header) text.insert(0, HeaderLine(slots, utf8));
    if (toStdout) {
      WriteOut(text);
      return kExitOk;
    }
    const int cause = platform::ReplaceFileContents(out, text.data(), text.size(), platform::FileOwner::kUser);
    if (cause != platform::kFileOk) {
      media.items.lastFileError = cause;
      result = kListFileError;
    }
  }
  if (Failed(result)) {
    ReportFailure(hostOut, CsvResultMessage(result),
                  media.items.lastFileError ? FileCauseWords(media.items.lastFileError)
                                            : ResultWords(static_cast<unsigned>(result)));
    return kExitFailed;
  }
  Json line = Json::Object();
  AddPath(&line, "path", out);
  line.Add("result", ResultJson(result))
      .Add("message", Json::String(platform::Cp932ToUtf8(CsvResultMessage(result))))
      .Add("lines", Json::Number(static_cast<std::int64_t>(media.items.GetCount())));
  const std::string json = line.DumpLine();
  WriteOut(json);
  return kExitOk;
}
