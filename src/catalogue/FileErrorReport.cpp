/*
 * Turns file cause numbers into Japanese messages and shows them to the user. ReportFileError gets
 * its text from FileErrorText, which in turn takes the reason from FileCauseText. Only the two
 * Report functions display anything; the others just build strings, and no state is kept between
 * calls.
 */
#include "catalogue/FileErrorReport.h"

#include <cstdio>

#include "platform/FileCause.h"
#include "platform/UserMessages.h"

std::string FileErrorText(const std::string& path, int cause) {
  // The number follows the reason, so causes that share the general text can still be told apart.
  return path + "\n" + FileCauseText(cause) + " (" + std::to_string(cause) + ")";
}

std::string FileCauseText(int cause) {
  // Set before the switch, so a cause without a case of its own keeps this general text.
  const char* reason = "ﾌｧｲﾙｴﾗｰが発生しました。";
  switch (cause) {
    case platform::kFileNotFound: reason = "ﾌｧｲﾙが見つかりません。"; break;
    case platform::kFileBadPath: reason = "ﾊﾟｽが正しくありません。"; break;
    case platform::kFileTooManyOpen: reason = "開いているﾌｧｲﾙが多すぎます。"; break;
    case platform::kFileAccessDenied: reason = "ｱｸｾｽが拒否されました。"; break;
    case platform::kFileInvalid: reason = "ﾌｧｲﾙが正しくありません。"; break;
    case platform::kFileBadSeek: reason = "ﾌｧｲﾙ位置の設定に失敗しました。"; break;
    case platform::kFileHardwareError: reason = "ﾊｰﾄﾞｳｪｱｴﾗｰが発生しました。"; break;
    case platform::kFileSharingViolation: reason = "ﾌｧｲﾙは他のﾌﾟﾛｸﾞﾗﾑが使用中です。"; break;
    case platform::kFileLockViolation: reason = "ﾌｧｲﾙはﾛｯｸされています。"; break;
    case platform::kFileDiskFull: reason = "ﾃﾞｨｽｸがいっぱいです。"; break;
    case platform::kFileEndOfFile: reason = "ﾌｧｲﾙの終わりを越えて読み込もうとしました。"; break;
    case platform::kFileAlreadyExists: reason = "同じ名前のﾌｧｲﾙが既にあります。"; break;
    case platform::kFileChangedSinceRead:
      reason = "ﾌｧｲﾙは読み込んだ後に他のﾌﾟﾛｸﾞﾗﾑによって変更されました。保存しませんでした。";
      break;
    case platform::kFilePathTooLong: reason = "ﾊﾟｽが長すぎます(259ﾊﾞｲﾄまで)。"; break;
    case platform::kFileNameNotRepresentable: reason = "ﾌｧｲﾙ名にｺｰﾄﾞﾍﾟｰｼﾞ932で表せない文字があります。"; break;
    case platform::kFileNotRegular: reason = "通常のﾌｧｲﾙではありません(ﾃﾞﾊﾞｲｽ、ﾊﾟｲﾌﾟまたはﾌｫﾙﾀﾞ)。"; break;
    case platform::kFileReadOnly: reason = "ﾌｧｲﾙは読み取り専用です。"; break;
    default: break;
  }
  return reason;
}

void ReportFileError(const std::string& path, int cause) {
  platform::ShowMessage(platform::MessageKind::kError, FileErrorText(path, cause));
}

std::string FileMessage(const char* format, const std::string& path, int number) {
  char text[1024];
  // The path goes in as an argument, so a percent sign in it is plain text. The format itself is
  // interpreted, and its %s must come before any %d. Without a %d, number is ignored. A longer
  // message is cut to fit and still ends in a zero.
  std::snprintf(text, sizeof text, format, path.c_str(), number);
  return text;
}

void ReportError(const std::string& text) { platform::ShowMessage(platform::MessageKind::kError, text); }
