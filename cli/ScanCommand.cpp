#include <cstdio>
#include <mutex>
#include <string>

#include "Catalogue.h"
#include "Commands.h"
#include "ConsoleMessages.h"
#include "Host.h"
#include "Json.h"
#include "base/TextField.h"
#include "base/results/EngineResults.h"
#include "catalogue/MediaList.h"
#include "catalogue/MediaListCollection.h"
#include "engine/CollectionLoader.h"
#include "engine/CreationScan.h"
#include "engine/EngineJob.h"
#include "platform/CodePage.h"
#include "platform/File.h"

namespace {

constexpr const char* kName = "scan";

std::string Hex(Result result) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(result));
  return text;
}

// Stands where the progress dialog would: shows the progress, leaves out
// every file that cannot be read (with a line saying so), and cancels at
// the next file once Ctrl+C was pressed.
class ScanListener : public IEngineListener {
 public:
  int Event(int code, const EngineEventRecord& record) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (code == EngineEvent::kFilesFound) total = record.total;
    if (code == EngineEvent::kFatal) failure = record.code;
    if (code != EngineEvent::kFileRead) return EngineAnswer::kGoOn;
    if (Interrupted()) return EngineAnswer::kCancel;
    const std::string file = platform::Cp932ToUtf8(FieldText(record.text, sizeof record.text));
    if (Failed(record.code)) {
      progress_.Finish();
      std::fprintf(stderr, "velmodex-cli scan: skipped %s (read result %s, file cause %d)\n", file.c_str(),
                   Hex(record.code).c_str(), record.detail);
      ++skipped;
      return EngineAnswer::kSkip;
    }
    progress_.Show(record.index + 1, record.total, file);
    return EngineAnswer::kGoOn;
  }
  void Done(int, const EngineEventRecord&) override { progress_.Finish(); }

  int total = 0;
  int skipped = 0;
  Result failure = 0;

 private:
  std::mutex mutex_;
  TerminalProgress progress_;
};

}  // namespace

// scan FOLDER: the creation scan of FOLDER, stored as a new media list in the
// TEMP folder of the settings; prints a summary as JSON.
int RunScan(const CommandArgs& args) {
  std::string hostFolder;
  int exitCode;
  if (!OneOperand(kName, args, "folder", "which folder?", &hostFolder, &exitCode)) return exitCode;

  ConsoleMessages messages;
  std::string folder, temp, error;
  if (!ToProgramPath(hostFolder, &folder, &error)) {
    std::fprintf(stderr, "velmodex-cli scan: %s\n", error.c_str());
    return kExitFailed;
  }
  if (!CatalogueTempFolder(&temp)) return kExitFailed;

  CatchInterrupt();
  CMediaList working;
  ScanListener listener;
  if (!StartCreation(working, folder, &listener, &listener)) {
    std::fprintf(stderr, "velmodex-cli scan: the scan could not be started\n");
    return kExitFailed;
  }
  JobOf(working).worker.Join();
  const Result result = JobOf(working).result;
  if (result == kJobCancelled) {
    std::fprintf(stderr, "velmodex-cli scan: cancelled; nothing was stored\n");
    return kExitFailed;
  }
  if (result != kResultOk) {
    std::fprintf(stderr, "velmodex-cli scan: the scan failed (%s); nothing was stored\n", Hex(result).c_str());
    for (const ErrorLogEntry& entry : working.errorLog.entries())
      if (entry.code == result)
        std::fprintf(stderr, "  %s\n", platform::Cp932ToUtf8(FieldText(entry.message, sizeof entry.message)).c_str());
    return kExitFailed;
  }

  std::string base;
  working.items.FileBaseName(&base);
  if (!platform::FolderExists(temp.c_str())) platform::CreateFolder(temp.c_str());
  const std::string path = MakeUniqueFilePath(temp, base, "MLF");
  if (path.empty() || Failed(working.items.Save(path.c_str()))) {
    platform::ShowMessage(platform::MessageKind::kError, "ﾒﾃﾞｨｱﾘｽﾄの作成に失敗しました。");
    return kExitFailed;
  }

  const MediaListHeader& header = working.items.header;
  Json out = Json::Object();
  out.Add("path", Json::String(platform::Cp932ToUtf8(path)))
      .Add("title", Json::String(platform::Cp932ToUtf8(FieldText(header.title, sizeof header.title))))
      .Add("folder", Json::String(platform::Cp932ToUtf8(folder)))
      .Add("files", Json::Number(listener.total))
      .Add("items", Json::Number(static_cast<std::int64_t>(working.items.GetCount())))
      .Add("skipped", Json::Number(listener.skipped));
  const std::string text = out.Dump();
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}
