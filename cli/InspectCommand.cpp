#include <cstdio>

#include "Commands.h"
#include "ConsoleMessages.h"
#include "Host.h"
#include "ItemJson.h"
#include "Output.h"
#include "base/results/MediaFileResults.h"
#include "platform/CodePage.h"
#include "platform/FileCause.h"
#include "readers/MediaFileReader.h"

namespace {

constexpr const char* kName = "inspect";

}  // namespace

// inspect FILE...: reads each file as a scan would and prints one JSON line
// per file; FLAC, Ogg and MP4 files are read as such, whatever the
// settings' option for the scans. A bad file gets its line like any other; the exit status tells
// whether every file was read completely.
int RunInspect(const CommandArgs& args) {
  std::vector<std::string> files;
  CommandWords words(kName, args);
  while (words.Next()) {
    if (words.IsHelp()) return words.Usage();
    if (words.IsOption()) return words.UnknownOption();
    files.push_back(words.Word());
  }
  if (files.empty()) return CommandUsage(kName, "no file given");

  int status = kExitOk;
  for (const std::string& hostFile : files) {
    std::string path, error;
    CMediaFileReader reader;
    reader.otherFormats = true;
    CMediaItem item;
    Result result = kMediaFileError;  // a file without a program path cannot be opened
    if (!platform::Utf8FitsCp932(hostFile)) {
      // Converted, the name would stand for another file or none.
      reader.errorCause = platform::kFileNameNotRepresentable;
    } else if (ToProgramPath(hostFile, &path, &error)) {
      result = reader.ReadMediaFile(path.c_str(), &item, platform::Guid{}, VolumeRecord{});
    }
    if (result != 0) {
      // The line says why; the record shows what was read all the same.
      status = kExitFailed;
      if (!error.empty())
        ReportFailure("", error, "");
      else if (result == kMediaFileError)
        ReportFailure(hostFile, "cannot be read", FileCauseWords(reader.errorCause));
      else
        ReportFailure(hostFile, "read in part", ReadResultWords(result));
    }
    Json line = Json::Object();
    line.Add("path", Json::String(hostFile));
    line.Add("result", HexJson(static_cast<std::uint32_t>(result)));
    if (result == kMediaFileError) line.Add("file_cause", Json::Number(reader.errorCause));
    AddItemTags(&line, item);
    line.Add("id3v1", HexJson(static_cast<std::uint32_t>(reader.id3v1Result)));
    line.Add("id3v2", HexJson(static_cast<std::uint32_t>(reader.id3v2Result)));
    line.Add("riff", HexJson(static_cast<std::uint32_t>(reader.riffResult)));
    line.Add("mpeg_result", HexJson(static_cast<std::uint32_t>(reader.mpegResult)));
    line.Add("format", Json::String(readers::FormatName(item.record)));
    line.Add("format_result", HexJson(static_cast<std::uint32_t>(reader.formatResult)));
    line.Add("channels", Json::Number(item.record.streamFacts.channels));
    line.Add("sampling_rate_hz", Json::Number(item.record.streamFacts.SamplingRateHz()));
    AddItemNames(&line, item);
    const std::string text = line.DumpLine();
    WriteOut(text);
  }
  return status;
}
