#include <cstdio>

#include "Commands.h"
#include "ItemJson.h"
#include "ConsoleMessages.h"
#include "Host.h"
#include "SettingsJson.h"
#include "platform/CodePage.h"
#include "platform/File.h"

namespace {

constexpr const char* kName = "settings";

}  // namespace

// settings [--defaults] [FILE]: shows a settings file as JSON, or writes one
// with the default settings. A file the program would refuse is reported
// with the program's own message and left as it is.
int RunSettings(const CommandArgs& args) {
  bool writeDefaults = false, force = false;
  std::string hostFile;
  bool haveFile = false;
  for (const std::string& arg : args) {
    if (arg == "--defaults") {
      writeDefaults = true;
    } else if (arg == "--force") {
      force = true;
    } else if (arg == "--help" || arg == "-h") {
      return CommandUsage(kName, "");
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      return CommandUsage(kName, "unknown option " + arg);
    } else if (haveFile) {
      return CommandUsage(kName, "more than one file");
    } else {
      hostFile = arg;
      haveFile = true;
    }
  }
  if (!haveFile) hostFile = CSystemData::kDefaultFileName;

  std::string file, error;
  if (!ToProgramPath(hostFile, &file, &error)) {
    std::fprintf(stderr, "velmodex-cli: %s\n", error.c_str());
    return kExitFailed;
  }

  ConsoleMessages messages;
  CSystemData settings;
  if (writeDefaults) {
    // Settings someone has made are not overwritten by accident.
    if (!force && platform::FileExists(file.c_str())) {
      std::fprintf(stderr, "velmodex-cli settings: %s exists; pass --force to replace it with the defaults\n",
                   hostFile.c_str());
      return kExitFailed;
    }
    if (settings.Save(file.c_str()) != 0) {
      platform::ShowMessage(platform::MessageKind::kError, kSettingsSaveFailedMessage);
      std::fprintf(stderr, "(%s, file cause %d)\n", hostFile.c_str(), settings.errorCause);
      return kExitFailed;
    }
    return kExitOk;
  }

  const int result = settings.Load(file.c_str());
  if (result != SettingsLoad::kOk) {
    const char* text = SettingsLoadMessage(result);
    platform::ShowMessage(platform::MessageKind::kError, text ? text : "");
    if (result == SettingsLoad::kFileError) {
      std::fprintf(stderr, "(%s, file cause %d)\n", hostFile.c_str(), settings.errorCause);
    } else {
      std::fprintf(stderr, "(%s, load result %d)\n", hostFile.c_str(), result);
    }
    return kExitFailed;
  }

  Json out = Json::Object();
  AddPath(&out, "path", file);
  out.Add("result", Json::Number(result))
      .Add("conversion", messages.shown.empty() ? Json::Null() : Json::String(platform::Cp932ToUtf8(messages.shown[0])))
      .Add("settings", SettingsToJson(settings.record));
  const std::string text = out.Dump();
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}
