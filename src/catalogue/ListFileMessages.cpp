#include "catalogue/ListFileMessages.h"

#include "base/results/ListFileResults.h"

std::string ListLoadMessage(Result result, const std::string& path, int cause) {
  if (!Failed(result)) return std::string();
  switch (result) {
    case kListFileError: return "ﾌｧｲﾙｴﾗｰです。\n" + path + "\nOS Error code > " + std::to_string(cause);
    case kListBadMagic: return "Velmodex のﾒﾃﾞｨｱﾘｽﾄﾌｧｲﾙではありません。-2\n" + path;
    case kListBadHeaderSize: return "Velmodex のﾒﾃﾞｨｱﾘｽﾄﾌｧｲﾙではありません。-1\n" + path;
    case kListBadVersion: return "ﾊﾞｰｼﾞｮﾝ不整合です。\n" + path;
    // Damaged item records, unknown item versions and refused items are
    // reported as the fatal error, and the file is skipped like any other
    // that does not load.
    default: return "致命的なｴﾗｰが発生しました。\n" + path;
  }
}
