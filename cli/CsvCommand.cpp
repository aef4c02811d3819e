#include <cstdio>
#include <cstdlib>
#include <string>

#include "Commands.h"
#include "ConsoleMessages.h"
#include "ListFiles.h"
#include "ListJson.h"
#include "app/SystemData.h"
#include "catalogue/MediaList.h"
#include "export/CsvFields.h"
#include "export/MediaListCsv.h"
#include "platform/CodePage.h"
#include "platform/File.h"

namespace {

constexpr const char* kName = "csv";

// "3,1,16,17" into the slots; unused slots stay at the end code.
bool ParseFields(const std::string& text, std::int32_t* slots) {
  for (std::size_t i = 0; i < kCsvSlotCount; ++i) slots[i] = CsvField::kEnd;
  std::size_t slot = 0, at = 0;
  while (at <= text.size()) {
    const std::size_t comma = std::min(text.find(',', at), text.size());
    const std::string word = text.substr(at, comma - at);
    char* end = nullptr;
    const long code = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || slot == kCsvSlotCount || code < -1000000 || code > 1000000) return false;
    slots[slot++] = static_cast<std::int32_t>(code);
    at = comma + 1;
  }
  return true;
}

}  // namespace

// csv LIST OUT.csv [--fields CODES]: the items of a media list file as CSV
// lines, with the fields of the settings' slots (Velmodex.ini in the current
// folder, or the defaults) or of --fields (the slots after the codes given
// hold the end). The field dialog's two checks apply; an unknown code
// reaches the writer, which refuses it.
int RunCsv(const CommandArgs& args) {
  std::string hostList, hostOut, fields;
  bool haveFields = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") return CommandUsage(kName, "");
    if (arg == "--fields") {
      if (i + 1 == args.size()) return CommandUsage(kName, "--fields needs a list of field codes");
      fields = args[++i];
      haveFields = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return CommandUsage(kName, "unknown option " + arg);
    } else if (hostList.empty()) {
      hostList = arg;
    } else if (hostOut.empty()) {
      hostOut = arg;
    } else {
      return CommandUsage(kName, "too many files");
    }
  }
  if (hostOut.empty()) return CommandUsage(kName, "a media list file and a CSV file are needed");

  ConsoleMessages messages;
  std::int32_t slots[kCsvSlotCount];
  if (haveFields) {
    if (!ParseFields(fields, slots)) return CommandUsage(kName, "--fields takes up to 18 numbers, comma-separated");
  } else {
    CSystemData settings;
    if (platform::FileExists(CSystemData::kDefaultFileName) && settings.Load() != 0) {
      std::fprintf(stderr, "velmodex-cli csv: %s could not be read; the default fields are used\n",
                   CSystemData::kDefaultFileName);
    }
    for (std::size_t i = 0; i < kCsvSlotCount; ++i) slots[i] = settings.record.csvFields[i];
  }
  // The checks of the field dialog, which the program makes before it
  // writes: a first field, and an end somewhere.
  bool ended = false;
  for (std::int32_t code : slots) ended = ended || code == CsvField::kEnd;
  if (slots[0] == CsvField::kEnd) {
    platform::ShowMessage(platform::MessageKind::kError, "有効なﾌｨｰﾙﾄﾞがありません。");
    return kExitUsage;
  }
  if (!ended) {
    platform::ShowMessage(platform::MessageKind::kError, "「終端」を必ず設定してください。");
    return kExitUsage;
  }

  std::string list, out;
  if (!ProgramPathOrReport(hostList, &list) || !ProgramPathOrReport(hostOut, &out)) return kExitFailed;
  CMediaList media;
  if (!LoadListFile(hostList, list, &media.items)) return kExitFailed;
  const Result result = WriteCSV(media, out.c_str(), slots);
  if (Failed(result)) {
    platform::ShowMessage(platform::MessageKind::kError, CsvResultMessage(result));
    std::fprintf(stderr, "(%s, result 0x%08x", hostOut.c_str(), static_cast<unsigned>(result));
    if (media.items.lastFileError) std::fprintf(stderr, ", file cause %d", media.items.lastFileError);
    std::fprintf(stderr, ")\n");
    return kExitFailed;
  }
  Json line = Json::Object();
  line.Add("file", Json::String(platform::Cp932ToUtf8(out)))
      .Add("result", ResultJson(result))
      .Add("message", Json::String(platform::Cp932ToUtf8(CsvResultMessage(result))))
      .Add("lines", Json::Number(static_cast<std::int64_t>(media.items.GetCount())));
  const std::string text = line.DumpLine();
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}
