/*
 * Maps CSV field codes and export results to the Japanese texts shown to the user.
 */
#include "export/CsvFields.h"

#include "base/results/ListFileResults.h"

const char* CsvFieldName(std::int32_t code) {
  // Indexed by the code itself, so the order must follow CsvField::Code, with the end code's name
  // last.
  static const char* const kNames[CsvField::kCount] = {
      "番号",    "ｱｰﾃｨｽﾄ名", "ｱﾙﾊﾞﾑ名",  "ﾄﾗｯｸ名",      "ﾄﾗｯｸ番号",    "ｼﾞｬﾝﾙ名", "ｼﾞｬﾝﾙｺｰﾄﾞ", "日付",     "ﾌｧｲﾙ名",
      "ﾌｫﾙﾀﾞ名", "ﾌﾙﾊﾟｽ",    "MPEGﾚｲﾔｰ", "MPEGﾊﾞｰｼﾞｮﾝ", "ｻﾝﾌﾟﾘﾝｸﾞﾚｰﾄ", "ﾋﾞｯﾄﾚｰﾄ", "ﾁｬﾝﾈﾙ",     "演奏時間", "終端",
  };
  // Range-checked because codes come in as plain integers.
  return code >= 0 && code < CsvField::kCount ? kNames[code] : nullptr;
}

const char* CsvResultMessage(Result result) {
  switch (result) {
    case kResultOk: return "成功しました。";
    case kListFileError: return "ﾌｧｲﾙ操作のｴﾗｰが発生しました。。";
    case kCsvBadField: return "致命的ｴﾗｰ : 異常なﾌｨｰﾙﾄﾞ列挙子が指定されています。";
    default: return "不明なｴﾗｰが発生しました。";
  }
}
