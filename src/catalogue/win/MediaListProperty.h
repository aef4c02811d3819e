#pragma once

#include <string>

#include "catalogue/MediaItemList.h"
#include "ui/Dialog.h"

// The properties of one media list (template 154): the owner fills the six
// texts (whole, UTF-8: any script shows as it is), runs the dialog and, when
// it answers IDOK ("更新"), reads back the title and the comment as typed. "終了", Enter, Esc and the close
// box answer IDCANCEL and read nothing back. It edits the list's header,
// so it lives with the catalogue; the tree, which shows the title as a
// label, runs it.
class CMediaListProperty : public ui::Dialog {
 public:
  // What the title and the comment hold in a media list's header, without
  // the zero: longer input is cut after the last character whose code page
  // 932 form still fits (CutWholeText).
  static constexpr std::size_t kTextLimit = MediaListHeader::kTitleSize - 1;

  CMediaListProperty();

  std::string title;
  std::string comment;
  std::string searchFolder;
  std::string filePath;
  std::string identifier;
  std::string version;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnCommand(int id, int code, HWND control) override;
  bool Exchange(bool toControls) override;
};
