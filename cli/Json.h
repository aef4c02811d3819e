#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A JSON value built in memory and written out as a whole. Texts are UTF-8;
// object members keep the order they were added in.
class Json {
 public:
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };

  Json() = default;
  static Json Null() { return Json(); }
  static Json Bool(bool value);
  static Json Number(std::int64_t value);
  static Json String(std::string_view utf8);
  static Json Array();
  static Json Object();

  // Appends to an array; answers the array for chaining.
  Json& Push(Json value);
  // Appends a member to an object.
  Json& Add(std::string_view key, Json value);

  Kind kind() const { return kind_; }
  // The members of an array or object.
  std::size_t size() const { return members_.size(); }
  // Two-space indentation; containers of numbers only stay on one line.
  std::string Dump() const;
  // The whole value on one line, for line-per-record output.
  std::string DumpLine() const;

 private:
  void Write(std::string* out, int depth) const;  // depth < 0: one line
  bool IsFlat() const;

  Kind kind_ = Kind::kNull;
  bool bool_ = false;
  std::int64_t number_ = 0;
  std::string text_;
  std::vector<std::pair<std::string, Json>> members_;  // keys empty in arrays
};

// text as a JSON string literal, quotes included.
std::string JsonQuote(std::string_view utf8);
