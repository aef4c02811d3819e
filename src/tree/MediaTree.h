#pragma once

#include <string>
#include <vector>

#include "platform/Guid.h"
#include "tree/MediaTreeNode.h"
#include "tree/TreeFile.h"

// Where a media list goes in the tree and how it shows, from its placement
// record, or the default (under the root, album groups, collapsed).
struct PlacementDecision {
  bool inFolder = false;
  std::string folderName;       // inFolder: the media folder's name
  std::string wholeFolderName;  // the same as a whole text (UTF-8, any script)
  NodeKind groupMode = GROUP_ALBUM;
  bool expanded = false;
  int selectedChild = -1;  // position of the group to select at the end of start-up
};

// The placement state of the tree: the table read from Tree.DAT at start,
// the lists placed this run and the one remembered selection. The tree
// control holds the nodes; the view asks this model what to do with them.
class CMediaTree {
 public:
  static constexpr const char* kFileName = "Tree.DAT";

  // Reads the table (appending to what it holds); a file error is shown
  // with the standard file-error message and the records read so far are
  // kept. Answers the file cause.
  int LoadPlacements(const char* path = kFileName);
  void SetPlacements(std::vector<TreePlacement> placements, std::vector<PlacementTexts> texts = {}) {
    placements_ = std::move(placements);
    placementTexts_ = std::move(texts);
    placementTexts_.resize(placements_.size());
  }
  const std::vector<TreePlacement>& placements() const { return placements_; }
  // The whole texts of each placement, by its index.
  const std::vector<PlacementTexts>& placementTexts() const { return placementTexts_; }

  // The placement of the list with this identifier: the first record that
  // names it, read as outside input (an unknown parent type or group mode
  // gives the default). Notes the list as placed this run.
  PlacementDecision Decide(const platform::Guid& listId);

  // The one slot of the selection to restore: a later list overwrites it.
  void RememberSelection(CMediaTreeNode* node, int position);
  CMediaTreeNode* rememberedNode() const { return rememberedNode_; }
  int rememberedPosition() const { return rememberedPosition_; }
  void ForgetSelection() {
    rememberedNode_ = nullptr;
    rememberedPosition_ = -1;
  }

  // A record of the save walk. Texts are cut to 127 bytes on a whole
  // character.
  static TreePlacement MakeRecord(const char* label, const char* parentLabel, NodeKind parentType, NodeKind groupMode,
                                  const platform::Guid& listId, bool expanded, bool selected, int selectedChild);
  // The whole texts of record's labels (UTF-8; empty: the label's own),
  // kept where the labels hold their fallbacks.
  static PlacementTexts MakeTexts(const TreePlacement& record, const std::string& wholeLabel,
                                  const std::string& wholeParentLabel);
  // The records to write: those of the walk, then the first record of each
  // list that was not placed this run (its disc or drive was missing), so
  // its placement is not lost for good.
  std::vector<TreePlacement> RecordsToSave(std::vector<TreePlacement> walked) const;
  // The same with the records' whole texts: walkedTexts those of walked (by
  // index; fewer: the rest keep none), and the kept ones go along.
  std::vector<TreePlacement> RecordsToSave(std::vector<TreePlacement> walked, std::vector<PlacementTexts>* texts) const;
  // The records to write over a file another program (a second window)
  // wrote since the load, which holds theirs: a list this run did not
  // change (its walked record is the one loaded, texts and all) or did not
  // place keeps the file's record, or none where the file dropped it; a
  // list it changed, added or placed anew takes its walked record; one it
  // placed and no longer records stays out; the file's other lists (added
  // there) are kept. The walk's order, then the file's. texts as above,
  // theirTexts by index of theirs.
  std::vector<TreePlacement> MergedRecords(std::vector<TreePlacement> walked, std::vector<PlacementTexts>* texts,
                                           const std::vector<TreePlacement>& theirs,
                                           const std::vector<PlacementTexts>& theirTexts) const;
  // Writes RecordsToSave(walked) beside the file, then replaces it; a file
  // changed since LoadPlacements read it (the same path) is read again and
  // MergedRecords written instead. A failure is shown with the standard
  // file-error message and keeps the old file. Answers the file cause.
  int SavePlacements(std::vector<TreePlacement> walked, const char* path = kFileName) const;
  int SavePlacements(std::vector<TreePlacement> walked, std::vector<PlacementTexts> walkedTexts,
                     const char* path = kFileName) const;

 private:
  bool WasPlaced(const platform::Guid& listId) const;
  // The index of the first loaded record of the list, or the count.
  std::size_t LoadedIndex(const platform::Guid& listId) const;

  std::string loadedFrom_;           // the file LoadPlacements read: empty, none
  platform::FileStamp loadedStamp_;  // its stamp then (all zero: there was none)

  std::vector<TreePlacement> placements_;
  std::vector<PlacementTexts> placementTexts_;  // one for each placement
  std::vector<platform::Guid> placed_;
  CMediaTreeNode* rememberedNode_ = nullptr;
  int rememberedPosition_ = -1;
};
