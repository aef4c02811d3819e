#pragma once

#include <string>
#include <utility>
#include <vector>

// The members of a JSON object written on one line, in their order: each
// key with its value's text as written (strings with their quotes, objects
// whole). Enough for the tool's own lines; no check that they are JSON.
inline std::vector<std::pair<std::string, std::string>> JsonMembers(const std::string& line) {
  std::vector<std::pair<std::string, std::string>> members;
  int depth = 0;
  bool inString = false, inKey = false;
  std::size_t valueAt = 0;
  std::string key;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inString) {
      if (c == '\\') {
        if (inKey) key += line.substr(i, 2);
        ++i;
      } else if (c == '"') {
        inString = false;
        if (inKey) {
          inKey = false;
          valueAt = line.find_first_not_of(": ", i + 1);
        }
      } else if (inKey) {
        key += c;
      }
      continue;
    }
    const bool closes = c == '}' || c == ']';
    if (depth == 1 && (c == ',' || closes) && !key.empty()) {
      members.emplace_back(key, line.substr(valueAt, i - valueAt));
      key.clear();
    }
    if (c == '"') {
      inString = true;
      inKey = depth == 1 && key.empty();
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (closes) {
      --depth;
    }
  }
  return members;
}

// The keys alone.
inline std::vector<std::string> JsonKeys(const std::string& line) {
  std::vector<std::string> keys;
  for (const auto& member : JsonMembers(line)) keys.push_back(member.first);
  return keys;
}

// One member's value text; empty when the object has none.
inline std::string JsonValue(const std::string& line, const std::string& key) {
  for (const auto& member : JsonMembers(line))
    if (member.first == key) return member.second;
  return std::string();
}
