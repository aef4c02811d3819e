#include "tree/MediaTree.h"

#include <algorithm>
#include <cstring>

#include "base/TextField.h"
#include "catalogue/FileErrorReport.h"
#include "platform/CodePage.h"
#include "platform/FileCause.h"

namespace {

bool SameId(const TreePlacement& record, const platform::Guid& id) {
  return std::memcmp(&record.listId, &id, sizeof id) == 0;
}

}  // namespace

int CMediaTree::LoadPlacements(const char* path) {
  placementTexts_.resize(placements_.size());
  const int cause = ReadTreeFile(path, &placements_, &placementTexts_);
  if (cause != platform::kFileOk) ReportFileError(path, cause);
  return cause;
}

PlacementDecision CMediaTree::Decide(const platform::Guid& listId) {
  if (!WasPlaced(listId)) placed_.push_back(listId);
  PlacementDecision decision;
  const auto found = std::find_if(placements_.begin(), placements_.end(),
                                  [&](const TreePlacement& record) { return SameId(record, listId); });
  if (found == placements_.end()) return decision;
  const TreePlacement& record = *found;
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
  decision.selectedChild = record.selectedChild < 0 ? -1 : record.selectedChild;
  return decision;
}

void CMediaTree::RememberSelection(CMediaTreeNode* node, int position) {
  if (position == -1) return;
  rememberedNode_ = node;
  rememberedPosition_ = position;
}

TreePlacement CMediaTree::MakeRecord(const char* label, const char* parentLabel, NodeKind parentType,
                                     NodeKind groupMode, const platform::Guid& listId, bool expanded, bool selected,
                                     int selectedChild) {
  TreePlacement record;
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
  texts->resize(walked.size());
  std::vector<platform::Guid> written;
  for (const TreePlacement& record : walked) written.push_back(record.listId);
  for (std::size_t i = 0; i < placements_.size(); ++i) {
    const TreePlacement& record = placements_[i];
    if (WasPlaced(record.listId)) continue;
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

int CMediaTree::SavePlacements(std::vector<TreePlacement> walked, std::vector<PlacementTexts> walkedTexts,
                               const char* path) const {
  const std::vector<TreePlacement> records = RecordsToSave(std::move(walked), &walkedTexts);
  const int cause = WriteTreeFile(path, records, &walkedTexts);
  if (cause != platform::kFileOk) ReportFileError(path, cause);
  return cause;
}

bool CMediaTree::WasPlaced(const platform::Guid& listId) const {
  return std::find(placed_.begin(), placed_.end(), listId) != placed_.end();
}
