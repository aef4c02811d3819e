/*
 * Carries the place and look of each media list in the tree from one run to the next.
 * LoadPlacements fills the loaded records and a parallel array of whole texts, Decide looks a list
 * up there and marks it as placed, and the save functions weigh the walked records against both.
 * The order matters: only Decide's marks let a save tell a list that was taken out from one that
 * never turned up, so Decide has to run for a list before the save. The stamp taken at load shows
 * the save whether the file has changed since.
 */
#include "tree/MediaTree.h"

#include <algorithm>
#include <cstring>

#include "base/TextField.h"
#include "catalogue/FileErrorReport.h"
#include "platform/CodePage.h"
#include "platform/FileCause.h"

namespace {

// How often a save merges with a file that keeps changing before it writes
// over it.
constexpr int kMostMerges = 8;

bool SameId(const TreePlacement& record, const platform::Guid& id) {
  return std::memcmp(&record.listId, &id, sizeof id) == 0;
}

// Whether a walked record says what the loaded one said: the bytes after a
// label's end and the unused node type do not count.
bool SamePlacement(const TreePlacement& a, const PlacementTexts& aTexts, const TreePlacement& b,
                   const PlacementTexts& bTexts) {
  constexpr std::size_t n = TreePlacement::kLabelSize;
  // Labels are compared as whole texts, so two names that share a fallback but differ in the kept
  // text count as a change.
  return WholeFieldText(a.label, n, aTexts.label) == WholeFieldText(b.label, n, bTexts.label) &&
         WholeFieldText(a.parentLabel, n, aTexts.parentLabel) == WholeFieldText(b.parentLabel, n, bTexts.parentLabel) &&
         a.parentType == b.parentType && a.groupMode == b.groupMode && a.expanded == b.expanded &&
         a.selected == b.selected && a.selectedChild == b.selectedChild;
}

}  // namespace

int CMediaTree::LoadPlacements(const char* path) {
  // The stamp before the read: a write in between only makes the save merge.
  loadedFrom_ = path;
  // A zero stamp stands for no file. SavePlacements uses the same value, so a file missing both at
  // load and at save compares as unchanged.
  if (platform::ReadFileStamp(path, &loadedStamp_) != platform::kFileOk) loadedStamp_ = {};
  // The read appends to both arrays, so they must be equally long first; otherwise a new text
  // would sit at another record's index.
  placementTexts_.resize(placements_.size());
  const int cause = ReadTreeFile(path, &placements_, &placementTexts_);
  if (cause != platform::kFileOk) ReportFileError(path, cause);
  return cause;
}

PlacementDecision CMediaTree::Decide(const platform::Guid& listId) {
  // Noted before the lookup, so a list without a usable record counts as placed too. RecordsToSave
  // then no longer carries its loaded record along.
  if (!WasPlaced(listId)) placed_.push_back(listId);
  PlacementDecision decision;
  const auto found = std::find_if(placements_.begin(), placements_.end(),
                                  [&](const TreePlacement& record) { return SameId(record, listId); });
  if (found == placements_.end()) return decision;
  const TreePlacement& record = *found;
  // Both checks come before the first assignment to the decision, so a refused record gives the
  // whole default and not a mix of the two.
  if (record.parentType != NODE_ROOT && record.parentType != NODE_MEDIA_FOLDER) return decision;
  if (!IsGroupMode(record.groupMode)) return decision;
  if (record.parentType == NODE_MEDIA_FOLDER) {
    decision.inFolder = true;
    decision.folderName = std::string(FieldText(record.parentLabel, sizeof record.parentLabel));
    decision.wholeFolderName =
        WholeFieldText(record.parentLabel, sizeof record.parentLabel,
                       placementTexts_[static_cast<std::size_t>(found - placements_.begin())].parentLabel);
  }
  decision.groupMode = record.groupMode;
  decision.expanded = record.expanded != 0;
  // Any negative position means none: a stored -7 comes out as -1.
  decision.selectedChild = record.selectedChild < 0 ? -1 : record.selectedChild;
  return decision;
}

void CMediaTree::RememberSelection(CMediaTreeNode* node, int position) {
  // A list without a selected group leaves the slot alone, so it does not wipe out what an earlier
  // list stored.
  if (position == -1) return;
  rememberedNode_ = node;
  rememberedPosition_ = position;
}

TreePlacement CMediaTree::MakeRecord(const char* label, const char* parentLabel, NodeKind parentType,
                                     NodeKind groupMode, const platform::Guid& listId, bool expanded, bool selected,
                                     int selectedChild) {
  TreePlacement record;
  // The record goes to the file as raw memory, so the bytes behind each label's end must be set as
  // well.
  std::memset(&record, 0, sizeof record);
  CopyText(record.label, sizeof record.label, label);
  CopyText(record.parentLabel, sizeof record.parentLabel, parentLabel);
  record.nodeType = NODE_MEDIA_LIST;
  record.parentType = parentType;
  record.groupMode = groupMode;
  record.listId = listId;
  record.expanded = expanded ? 1 : 0;
  record.selected = selected ? 1 : 0;
  record.selectedChild = selectedChild;
  return record;
}

// Takes the finished record, not the label passed to MakeRecord, because the check kept with a
// text is that of the field as it was cut and stored.
PlacementTexts CMediaTree::MakeTexts(const TreePlacement& record, const std::string& wholeLabel,
                                     const std::string& wholeParentLabel) {
  PlacementTexts texts;
  // Kept only beside a fallback: a text that fits is its field already.
  if (!wholeLabel.empty() && !platform::Utf8FitsCp932(wholeLabel))
    KeepFor(record.label, sizeof record.label, wholeLabel, &texts.label);
  if (!wholeParentLabel.empty() && !platform::Utf8FitsCp932(wholeParentLabel))
    KeepFor(record.parentLabel, sizeof record.parentLabel, wholeParentLabel, &texts.parentLabel);
  return texts;
}

std::vector<TreePlacement> CMediaTree::RecordsToSave(std::vector<TreePlacement> walked) const {
  std::vector<PlacementTexts> texts;
  return RecordsToSave(std::move(walked), &texts);
}

std::vector<TreePlacement> CMediaTree::RecordsToSave(std::vector<TreePlacement> walked,
                                                     std::vector<PlacementTexts>* texts) const {
  // Brings the texts level with the walk before more are appended. With three walked records and
  // one text, the first carried text must land at index 3, beside its record.
  texts->resize(walked.size());
  std::vector<platform::Guid> written;
  for (const TreePlacement& record : walked) written.push_back(record.listId);
  for (std::size_t i = 0; i < placements_.size(); ++i) {
    const TreePlacement& record = placements_[i];
    if (WasPlaced(record.listId)) continue;
    // Also catches a second loaded record of the same list, since each carried identifier joins
    // written: the first one wins, as in Decide.
    if (std::find(written.begin(), written.end(), record.listId) != written.end()) continue;
    written.push_back(record.listId);
    walked.push_back(record);
    texts->push_back(placementTexts_[i]);
  }
  return walked;
}

int CMediaTree::SavePlacements(std::vector<TreePlacement> walked, const char* path) const {
  return SavePlacements(std::move(walked), {}, path);
}

// A three-way merge with the loaded records as the common base. If the loaded record is collapsed,
// the walk still collapsed and the file expanded, the file's record is taken; if the walk shows
// artist groups where album groups were loaded, the walk's record wins whatever the file says.
std::vector<TreePlacement> CMediaTree::MergedRecords(std::vector<TreePlacement> walked,
                                                     std::vector<PlacementTexts>* texts,
                                                     const std::vector<TreePlacement>& theirs,
                                                     const std::vector<PlacementTexts>& theirTexts) const {
  texts->resize(walked.size());
  // Answers theirs.size() when the file has no record of the list, so the result must be tested
  // before it is used as an index.
  auto theirIndex = [&](const platform::Guid& id) {
    return static_cast<std::size_t>(
        std::find_if(theirs.begin(), theirs.end(), [&](const TreePlacement& r) { return SameId(r, id); }) -
        theirs.begin());
  };
  auto theirText = [&](std::size_t i) { return i < theirTexts.size() ? theirTexts[i] : PlacementTexts{}; };
  std::vector<TreePlacement> merged;
  std::vector<PlacementTexts> mergedTexts;
  std::vector<platform::Guid> done;
  for (std::size_t w = 0; w < walked.size(); ++w) {
    const TreePlacement& record = walked[w];
    // A list walked twice keeps its first record only.
    if (std::find(done.begin(), done.end(), record.listId) != done.end()) continue;
    done.push_back(record.listId);
    const std::size_t loaded = LoadedIndex(record.listId);
    // The bound is tested first: a list without a loaded record has no entry to compare with and
    // counts as changed.
    const bool unchanged =
        loaded < placements_.size() && SamePlacement(record, (*texts)[w], placements_[loaded], placementTexts_[loaded]);
    if (!unchanged) {
      merged.push_back(record);
      mergedTexts.push_back((*texts)[w]);
      continue;
    }
    const std::size_t i = theirIndex(record.listId);
    if (i == theirs.size()) continue;  // the other program dropped it
    merged.push_back(theirs[i]);
    mergedTexts.push_back(theirText(i));
  }
  for (std::size_t i = 0; i < theirs.size(); ++i) {
    const platform::Guid& id = theirs[i].listId;
    if (std::find(done.begin(), done.end(), id) != done.end()) continue;
    // Marked before the test below, so a later duplicate in the file is passed over whether this
    // record is kept or not.
    done.push_back(id);
    // Placed here with a record loaded and none walked: this run took it out.
    if (WasPlaced(id) && LoadedIndex(id) < placements_.size()) continue;
    merged.push_back(theirs[i]);
    mergedTexts.push_back(theirText(i));
  }
  *texts = std::move(mergedTexts);
  return merged;
}

int CMediaTree::SavePlacements(std::vector<TreePlacement> walked, std::vector<PlacementTexts> walkedTexts,
                               const char* path) const {
  // The load stamp says nothing about another path. There the records are written without a merge
  // and without an expected stamp.
  const bool loadedFile = !loadedFrom_.empty() && loadedFrom_ == path;
  // walkedTexts itself stays untouched, since each merge has to start again from the texts that
  // match walked by index.
  std::vector<PlacementTexts> texts = walkedTexts;
  std::vector<TreePlacement> records = RecordsToSave(walked, &texts);
  platform::FileStamp expected = loadedStamp_;
  int cause = platform::kFileOk;
  // Each pass merges if the stamp moved, then writes on condition that it has not moved again; a
  // writer in between causes another pass. After eight such passes the ninth neither merges nor
  // checks, so the loop ends even if the file keeps changing.
  for (int merges = 0;; ++merges) {
    platform::FileStamp now;
    if (platform::ReadFileStamp(path, &now) != platform::kFileOk) now = {};
    if (loadedFile && now != expected && merges < kMostMerges) {
      // Another window wrote it: what it holds of the lists this one did not
      // change stays. A file that cannot be read is written over, as before.
      std::vector<TreePlacement> theirs;
      std::vector<PlacementTexts> theirTexts;
      if (ReadTreeFile(path, &theirs, &theirTexts) == platform::kFileOk) {
        // The last pass left texts matching its own merged records, which may differ in number and
        // order from walked.
        texts = walkedTexts;
        records = MergedRecords(walked, &texts, theirs, theirTexts);
      }
      // Moved on even when the read failed; otherwise the write would still expect the old stamp
      // and be turned down.
      expected = now;
    }
    cause = WriteTreeFile(path, records, &texts, loadedFile && merges < kMostMerges ? &expected : nullptr);
    if (cause != platform::kFileChangedSinceRead) break;
  }
  if (cause != platform::kFileOk) ReportFileError(path, cause);
  return cause;
}

bool CMediaTree::WasPlaced(const platform::Guid& listId) const {
  return std::find(placed_.begin(), placed_.end(), listId) != placed_.end();
}

// Takes the first match, as Decide does, so a save compares against the same record that placed
// the list. Callers test the result against the count before indexing.
std::size_t CMediaTree::LoadedIndex(const platform::Guid& listId) const {
  return static_cast<std::size_t>(std::find_if(placements_.begin(), placements_.end(),
                                               [&](const TreePlacement& record) { return SameId(record, listId); }) -
                                  placements_.begin());
}
