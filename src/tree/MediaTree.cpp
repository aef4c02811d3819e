/*
 * Keeps the placement of media lists from one run to the next. LoadPlacements fills the table,
 * Decide answers from it and notes the list in placed_, and SavePlacements joins the walked
 * records with stored ones whose lists were not asked for. Decide therefore has to run for a list
 * before saving, or its old record is carried over when the walk does not name it.
 */
#include "tree/MediaTree.h"

#include <algorithm>
#include <cstring>

#include "base/TextField.h"
#include "catalogue/FileErrorReport.h"
#include "platform/FileCause.h"

namespace {

bool SameId(const TreePlacement& record, const platform::Guid& id) {
  return std::memcmp(&record.listId, &id, sizeof id) == 0;
}

}  // namespace

int CMediaTree::LoadPlacements(const char* path) {
  const int cause = ReadTreeFile(path, &placements_);
  if (cause != platform::kFileOk) ReportFileError(path, cause);
  return cause;
}

PlacementDecision CMediaTree::Decide(const platform::Guid& listId) {
  // Noted before the early returns, so a list without a usable record counts as placed too.
  if (!WasPlaced(listId)) placed_.push_back(listId);
  PlacementDecision decision;
  const auto found = std::find_if(placements_.begin(), placements_.end(),
                                  [&](const TreePlacement& record) { return SameId(record, listId); });
  if (found == placements_.end()) return decision;
  const TreePlacement& record = *found;
  // Both checks come before the first field is set: a bad record gives the whole default, not a
  // mix of the two.
  if (record.parentType != NODE_ROOT && record.parentType != NODE_MEDIA_FOLDER) return decision;
  if (!IsGroupMode(record.groupMode)) return decision;
  if (record.parentType == NODE_MEDIA_FOLDER) {
    decision.inFolder = true;
    decision.folderName = std::string(FieldText(record.parentLabel, sizeof record.parentLabel));
  }
  decision.groupMode = record.groupMode;
  decision.expanded = record.expanded != 0;
  decision.selectedChild = record.selectedChild < 0 ? -1 : record.selectedChild;
  return decision;
}

void CMediaTree::RememberSelection(CMediaTreeNode* node, int position) {
  // A list without a selected group leaves the slot alone, so it does not wipe what an earlier
  // list stored.
  if (position == -1) return;
  rememberedNode_ = node;
  rememberedPosition_ = position;
}

TreePlacement CMediaTree::MakeRecord(const char* label, const char* parentLabel, NodeKind parentType,
                                     NodeKind groupMode, const platform::Guid& listId, bool expanded, bool selected,
                                     int selectedChild) {
  TreePlacement record;
  // The record goes to the file as raw bytes; zeroing it first keeps leftover memory out of them.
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

std::vector<TreePlacement> CMediaTree::RecordsToSave(std::vector<TreePlacement> walked) const {
  std::vector<platform::Guid> written;
  for (const TreePlacement& record : walked) written.push_back(record.listId);
  for (const TreePlacement& record : placements_) {
    if (WasPlaced(record.listId)) continue;
    if (std::find(written.begin(), written.end(), record.listId) != written.end()) continue;
    // Noting the identifier keeps later duplicates in placements_ out, which matches Decide: it
    // reads the first record too.
    written.push_back(record.listId);
    walked.push_back(record);
  }
  return walked;
}

int CMediaTree::SavePlacements(std::vector<TreePlacement> walked, const char* path) const {
  const int cause = WriteTreeFile(path, RecordsToSave(std::move(walked)));
  if (cause != platform::kFileOk) ReportFileError(path, cause);
  return cause;
}

bool CMediaTree::WasPlaced(const platform::Guid& listId) const {
  return std::find(placed_.begin(), placed_.end(), listId) != placed_.end();
}
