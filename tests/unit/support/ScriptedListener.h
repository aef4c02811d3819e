#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/TextField.h"
#include "catalogue/MediaItem.h"
#include "engine/EngineJob.h"

// Stands where the progress dialog or the frame would: records every event
// and Done of a job, with a copy of the record and of its item, and answers
// from a script kept per event code (kGoOn once a code's script is used
// up, or the code's default). Called on the worker thread; read it after
// the job has ended.
class ScriptedListener : public IEngineListener {
 public:
  struct Seen {
    int code;  // event code, or the kind for Done
    std::int32_t recordCode, detail, total, index;
    std::string text;
    bool hasItem;
    CMediaItem item;
    int answer;
    std::string wholeText;  // the record's path whole (UTF-8)
  };

  int Event(int code, const EngineEventRecord& record) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (beforeAnswer) beforeAnswer(code, record);
    int answer = EngineAnswer::kGoOn;
    auto script = answers.find(code);
    if (decide) {
      answer = decide(code, record);
    } else if (script != answers.end() && !script->second.empty()) {
      answer = script->second.front();
      script->second.pop_front();
    } else if (defaults.count(code)) {
      answer = defaults[code];
    }
    events.push_back(Record(code, record, answer));
    return answer;
  }

  void Done(int kind, const EngineEventRecord& record) override {
    std::lock_guard<std::mutex> lock(mutex_);
    dones.push_back(Record(kind, record, 0));
  }

  // The event codes in the order they came.
  std::vector<int> Codes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<int> codes;
    for (const Seen& seen : events) codes.push_back(seen.code);
    return codes;
  }

  std::vector<Seen> Of(int code) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Seen> out;
    for (const Seen& seen : events)
      if (seen.code == code) out.push_back(seen);
    return out;
  }

  std::map<int, std::deque<int>> answers;
  std::map<int, int> defaults;
  // When set, answers every event instead of the scripts (by path, say).
  std::function<int(int code, const EngineEventRecord& record)> decide;
  // Runs before each answer, on the worker (to unlock a file, for instance).
  std::function<void(int code, const EngineEventRecord& record)> beforeAnswer;
  std::vector<Seen> events;
  std::vector<Seen> dones;

 private:
  static Seen Record(int code, const EngineEventRecord& record, int answer) {
    Seen seen{code,
              record.code,
              record.detail,
              record.total,
              record.index,
              std::string(FieldText(record.text, sizeof record.text)),
              record.item != nullptr,
              record.item ? *record.item : CMediaItem(),
              answer,
              record.WholeText()};
    return seen;
  }

  mutable std::mutex mutex_;
};
