#include <cstdio>

#include "Commands.h"
#include "ConsoleMessages.h"
#include "Host.h"
#include "ItemJson.h"
#include "Output.h"
#include "base/TextField.h"
#include "base/results/MediaFileResults.h"
#include "platform/CodePage.h"
#include "platform/FileCause.h"
#include "readers/MediaFileReader.h"

namespace {

constexpr const char* kName = "inspect";

// How a file was read: the result, the cause of a file error (null for
// another result), each reader's result.
Json ReadJson(const CMediaFileReader& reader, Result result) {
  Json read = Json::Object();
  read.Add("result", HexJson(static_cast<std::uint32_t>(result)))
      .Add("file_cause", result == kMediaFileError ? Json::Number(reader.errorCause) : Json::Null())
      .Add("id3v1", HexJson(static_cast<std::uint32_t>(reader.id3v1Result)))
      .Add("id3v2", HexJson(static_cast<std::uint32_t>(reader.id3v2Result)))
      .Add("riff", HexJson(static_cast<std::uint32_t>(reader.riffResult)))
      .Add("mpeg_result", HexJson(static_cast<std::uint32_t>(reader.mpegResult)))
      .Add("format_result", HexJson(static_cast<std::uint32_t>(reader.formatResult)));
  return read;
}

}  // namespace

// inspect FILE...: reads each file as a scan would and prints its item
// record, with how it was read under "read"; FLAC, Ogg and MP4 files are
// read as such, whatever the settings' option for the scans. A bad file gets
// its line like any other; the exit status tells whether every file was read
// completely.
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
    // Read alone, the file belongs to no list: the id the reader made is none.
    item.record.itemId = platform::Guid{};
    // A file that could not be opened still has the path it was looked for at.
    if (item.record.fullPath[0] == '\0') CopyText(item.record.fullPath, sizeof item.record.fullPath, path);
    ItemOrigin origin;
    origin.hostFile = hostFile;
    origin.read = ReadJson(reader, result);
    WriteOut(ItemRecordJson(item, origin).DumpLine());
  }
  return status;
}
