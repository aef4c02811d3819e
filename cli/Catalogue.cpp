#include "Catalogue.h"

#include <atomic>
#include <csignal>
#include <cstdio>

#include "Host.h"
#include "app/SystemData.h"
#include "base/PathTools.h"
#include "base/TextField.h"
#include "catalogue/MediaListCollection.h"
#include "engine/CollectionLoader.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/UserMessages.h"

namespace {

std::atomic<bool> interrupted{false};

extern "C" void OnInterrupt(int) { interrupted.store(true); }

}  // namespace

bool LoadTempLists(const char* command, const std::string& tempFolder, CMediaListCollection* collection) {
  if (LoadAll(*collection, tempFolder)) return true;
  std::fprintf(stderr, "velmodex-cli %s: cannot read the folder %s\n", command,
               platform::Cp932ToUtf8(tempFolder).c_str());
  return false;
}

bool CatalogueTempFolder(std::string* tempFolder) {
  CSystemData settings;
  if (platform::FileExists(CSystemData::kDefaultFileName)) {
    const int result = settings.Load(CSystemData::kDefaultFileName);
    if (result != SettingsLoad::kOk) {
      const char* text = SettingsLoadMessage(result);
      platform::ShowMessage(platform::MessageKind::kError, text ? text : "");
      return false;
    }
  }
  *tempFolder =
      MakeAbsolute(std::string(FieldText(settings.record.tempFolder, sizeof settings.record.tempFolder)).c_str());
  RemoveBackslash(tempFolder);
  return !tempFolder->empty();
}

void CatchInterrupt() {
  interrupted.store(false);
  std::signal(SIGINT, OnInterrupt);
}

bool Interrupted() { return interrupted.load(); }

TerminalProgress::TerminalProgress() : terminal_(StderrIsTerminal()) {}

void TerminalProgress::Show(int done, int total, const std::string& utf8File) {
  if (!terminal_ || total <= 0) return;
  constexpr int kWidth = 30;
  const int filled = static_cast<int>(static_cast<long long>(done) * kWidth / total);
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.append(static_cast<std::size_t>(kWidth - filled), '.');
  // The tail of a long path says more than its start.
  std::string file = utf8File;
  if (file.size() > 60) file = "..." + file.substr(file.size() - 57);
  std::fprintf(stderr, "\r\x1b[K[%s] %5d / %-5d %s", bar.c_str(), done, total, file.c_str());
  std::fflush(stderr);
  shown_ = true;
}

void TerminalProgress::Finish() {
  if (!shown_) return;
  std::fprintf(stderr, "\r\x1b[K");
  std::fflush(stderr);
  shown_ = false;
}
