#pragma once

#include <functional>
#include <string>

#include "ui/Failure.h"

// What escaped a window handler, told the program's way: the exception
// report's warning box, and a line appended to the error log in the TEMP
// folder of the settings.
class CFailureReport : public ui::IFailureReporter {
 public:
  static constexpr const char* kLogName = "Velmodex-errors.log";
  static constexpr const char* kCaption = "CBaseException 例外ﾚﾎﾟｰﾄ";

  // The TEMP folder is asked for at each failure: the settings are loaded
  // after the reporter is in place.
  explicit CFailureReport(std::function<std::string()> tempFolder) : tempFolder_(std::move(tempFolder)) {}

  void Describe(const std::exception_ptr& caught, ui::Failure* failure) override;
  void Record(const ui::Failure& failure) override;
  void Show(const ui::Failure& failure) override;

  std::string LogPath() const;
  // The log's line of a failure, without its line end.
  static std::string LogLine(const ui::Failure& failure, long long unixTime);

 private:
  std::function<std::string()> tempFolder_;
};
