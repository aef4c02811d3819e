/*
 * Moves the texts between the dialog's controls and its public members, and turns its buttons into
 * the end of the dialog. Exchange(true) fills all six controls; Exchange(false) reads back only
 * the title and the comment, so the other four members keep what the owner put there. The update
 * button ends through OnOK, the close button, Enter and Esc through OnCancel.
 */
#include "catalogue/win/MediaListProperty.h"

#include "base/KeptText.h"
#include "res/HelpContext.h"
#include "res/Resource.h"
#include "ui/ShellTools.h"
#include "ui/Text.h"

namespace {

constexpr const char* kHelpFile = "velmodex.CHM";

}  // namespace

CMediaListProperty::CMediaListProperty() : Dialog(IDD_PROPERTIES) {}

bool CMediaListProperty::Exchange(bool toControls) {
  const HWND dialog = hwnd();
  if (toControls) {
    // The edits count characters, not bytes: the limit keeps typing near the
    // field's size, the cut on reading back makes it exact.
    SendDlgItemMessageW(dialog, IDE_PROP_TITLE, EM_LIMITTEXT, kTextLimit, 0);
    SendDlgItemMessageW(dialog, IDE_PROP_COMMENT, EM_LIMITTEXT, kTextLimit, 0);
    ui::SetWholeWindowText(GetDlgItem(dialog, IDE_PROP_TITLE), title);
    ui::SetWholeWindowText(GetDlgItem(dialog, IDE_PROP_COMMENT), comment);
    ui::SetWholeWindowText(GetDlgItem(dialog, IDE_PROP_FOLDER), searchFolder);
    ui::SetWholeWindowText(GetDlgItem(dialog, IDE_PROP_FILE), filePath);
    ui::SetWholeWindowText(GetDlgItem(dialog, IDE_PROP_IDENTIFIER), identifier);
    ui::SetWholeWindowText(GetDlgItem(dialog, IDE_PROP_VERSION), version);
    return true;
  }
  // A kanji counts as one character in the edit but takes two bytes in code page 932, so a text of
  // kTextLimit kanji passes the edit's limit and is cut to about half here.
  title = CutWholeText(ui::WholeWindowText(GetDlgItem(dialog, IDE_PROP_TITLE)), kTextLimit);
  comment = CutWholeText(ui::WholeWindowText(GetDlgItem(dialog, IDE_PROP_COMMENT)), kTextLimit);
  return true;
}

bool CMediaListProperty::OnCommand(int id, int code, HWND control) {
  switch (id) {
    case IDB_PROP_UPDATE: OnOK(); return true;
    // Enter presses the default button "終了"; only "更新" answers IDOK.
    case IDB_PROP_CLOSE:
    case IDOK:
    case IDCANCEL: OnCancel(); return true;
    default: return Dialog::OnCommand(id, code, control);
  }
}

LRESULT CMediaListProperty::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HELP) {
    // Without a help object the message still counts as handled and does not reach the base class.
    if (ui::IHelp* help = ui::Tools().help) help->Show(hwnd(), kHelpFile, ui::HelpCommand::kContext, IDH_PROPERTIES);
    return TRUE;
  }
  return Dialog::OnMessage(message, wParam, lParam);
}
