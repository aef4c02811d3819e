/*
 * Keeps an item's whole texts in a vector sorted by field, one entry per field. Put allocates it
 * on first use and Remove frees it with the last entry, so a null pointer alone means an empty
 * set.
 */
#include "catalogue/WholeTexts.h"

#include <algorithm>

const WholeTextSet::Entry* WholeTextSet::Find(WholeField field) const {
  if (!entries_) return nullptr;
  for (const Entry& e : *entries_)
    if (e.field == field) return &e;
  return nullptr;
}

void WholeTextSet::Put(WholeField field, std::uint32_t check, std::string text) {
  if (!entries_) entries_ = std::make_unique<Entries>();
  // The first entry not below field: with fields 0 and 4 held, 2 is inserted between them, while 4
  // is overwritten in place.
  auto at = std::find_if(entries_->begin(), entries_->end(), [field](const Entry& e) { return e.field >= field; });
  if (at != entries_->end() && at->field == field) {
    at->check = check;
    at->text = std::move(text);
    return;
  }
  entries_->insert(at, Entry{field, check, std::move(text)});
}

void WholeTextSet::Remove(WholeField field) {
  if (!entries_) return;
  entries_->erase(
      std::remove_if(entries_->begin(), entries_->end(), [field](const Entry& e) { return e.field == field; }),
      entries_->end());
  // empty() tests only the pointer, so an emptied vector must not stay behind.
  if (entries_->empty()) entries_.reset();
}

const std::vector<WholeTextSet::Entry>& WholeTextSet::entries() const {
  static const Entries none;
  return entries_ ? *entries_ : none;
}
