/*
 * Builds a tree of JSON values in memory and writes it as text by recursion. Arrays and objects
 * share one member vector, in which array entries have empty keys. Dump and DumpLine both run
 * Write and end with a line break; they differ in the starting depth, where a negative one means a
 * single line.
 */
#include "Json.h"

#include <cstdio>

Json Json::Bool(bool value) {
  Json json;
  json.kind_ = Kind::kBool;
  json.bool_ = value;
  return json;
}

Json Json::Number(std::int64_t value) {
  Json json;
  json.kind_ = Kind::kNumber;
  json.number_ = value;
  return json;
}

Json Json::String(std::string_view utf8) {
  Json json;
  json.kind_ = Kind::kString;
  json.text_ = std::string(utf8);
  return json;
}

Json Json::Array() {
  Json json;
  json.kind_ = Kind::kArray;
  return json;
}

Json Json::Object() {
  Json json;
  json.kind_ = Kind::kObject;
  return json;
}

Json& Json::Push(Json value) {
  members_.emplace_back(std::string(), std::move(value));
  return *this;
}

// Keys are not compared with those already there: a key added twice is written twice.
Json& Json::Add(std::string_view key, Json value) {
  members_.emplace_back(std::string(key), std::move(value));
  return *this;
}

std::string Json::Dump() const {
  std::string out;
  Write(&out, 0);
  out.push_back('\n');
  return out;
}

std::string Json::DumpLine() const {
  std::string out;
  Write(&out, -1);
  out.push_back('\n');
  return out;
}

// Looks one level down. A string or a nested container, even an empty one, makes it false; an
// empty container is flat, so it is written as [] or {}.
bool Json::IsFlat() const {
  for (const auto& member : members_) {
    const Kind k = member.second.kind_;
    if (k != Kind::kNumber && k != Kind::kBool && k != Kind::kNull) return false;
  }
  return true;
}

void Json::Write(std::string* out, int depth) const {
  switch (kind_) {
    case Kind::kNull: *out += "null"; return;
    case Kind::kBool: *out += bool_ ? "true" : "false"; return;
    case Kind::kNumber: *out += std::to_string(number_); return;
    case Kind::kString: *out += JsonQuote(text_); return;
    case Kind::kArray:
    case Kind::kObject: break;
  }
  const bool object = kind_ == Kind::kObject;
  out->push_back(object ? '{' : '[');
  const bool flat = depth < 0 || IsFlat();
  // At depth 0 the members get (0 + 1) * 2 = 2 spaces and the closing bracket none; one level
  // further in it is 4 and 2.
  const std::string indent(depth < 0 ? 0 : static_cast<std::size_t>(depth + 1) * 2, ' ');
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (i > 0) out->push_back(',');
    if (flat) {
      if (i > 0) out->push_back(' ');
    } else {
      out->push_back('\n');
      *out += indent;
    }
    if (object) {
      *out += JsonQuote(members_[i].first);
      *out += ": ";
    }
    // A negative depth is handed on as it is; -1 + 1 would be 0 and start the indented form inside
    // a single line.
    members_[i].second.Write(out, depth < 0 ? depth : depth + 1);
  }
  if (!flat && !members_.empty()) {
    out->push_back('\n');
    out->append(static_cast<std::size_t>(depth) * 2, ' ');
  }
  out->push_back(object ? '}' : ']');
}

std::string JsonQuote(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
          out += escape;
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
  return out;
}
