/*
 * Collects cache file paths as rows of a list control and, on OK, test-reads them one after
 * another. Rows and the files vector grow together through AddRow, whether a path was set before
 * the dialog opened or found by walking a chosen folder. The destination lives in its edit control
 * until Exchange copies it into the member. OnOK makes that copy, runs each path through
 * COldMediaList::ReadFile, counts the successes and closes the dialog with a summary.
 */
#include "export/win/MediaListConvDlg.h"

#include <commctrl.h>

#include <cstdio>

#include "engine/FileTool.h"
#include "export/OldMediaList.h"
#include "res/HelpContext.h"
#include "res/Resource.h"
#include "ui/ShellTools.h"
#include "ui/Text.h"

namespace {

constexpr int kFileColumnWidth = 600;

}  // namespace

CMediaListConvDlg::CMediaListConvDlg() : ui::Dialog(IDD_CONVERT) {}

bool CMediaListConvDlg::OnInitDialog() {
  const HWND list = GetDlgItem(hwnd(), IDL_CONV_FILES);
  std::wstring title = ui::Wide("ﾌｧｲﾙ名");
  LVCOLUMNW column = {};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.cx = kFileColumnWidth;
  column.pszText = title.data();
  SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  // Paths set before the dialog opened are moved out first, because AddRow appends to files:
  // looping over files itself would grow the vector under the loop and list each path twice.
  std::vector<std::string> given;
  given.swap(files);
  for (const std::string& path : given) AddRow(JobPath(path));
  return true;
}

bool CMediaListConvDlg::Exchange(bool toControls) {
  const HWND edit = GetDlgItem(hwnd(), IDE_CONV_DESTINATION);
  if (toControls) {
    ui::SetWholeWindowText(edit, destination);
  } else {
    destination = ui::WholeWindowText(edit);
  }
  return true;
}

LRESULT CMediaListConvDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HELP) {
    ui::Tools().help->Show(hwnd(), "velmodex.CHM", ui::HelpCommand::kContext, IDH_CONVERT);
    return TRUE;
  }
  return ui::Dialog::OnMessage(message, wParam, lParam);
}

// The row shows the whole name; the file is read by its code page 932 path
// (for a name code page 932 lacks, its short form).
void CMediaListConvDlg::AddRow(const JobPath& path) {
  const HWND list = GetDlgItem(hwnd(), IDL_CONV_FILES);
  std::wstring text = path.whole.empty() ? ui::Wide(path.path.c_str()) : platform::win::WideOfWhole(path.whole);
  LVITEMW item = {};
  item.mask = LVIF_TEXT;
  // The size before the push_back below is the new row's index, so row n stands for files[n]; with
  // three files present the next row is 3.
  item.iItem = static_cast<int>(files.size());
  item.pszText = text.data();
  SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  files.push_back(path.path);
}

void CMediaListConvDlg::AddFolder() {
  const ui::BrowseResult result = ui::Tools().folderBrowser->Browse(hwnd(), std::string(), platform::WholePath());
  if (!result.chosen) return;
  CFileTool tool;
  tool.Create();
  // A folder of any name is walked by its whole path.
  std::vector<std::vector<JobPath>> found;
  tool.WalkFiles(JobPath::OfWhole(result.folder), {"MFL"}, &found);
  for (const JobPath& path : found[0]) AddRow(path);
}

void CMediaListConvDlg::ChooseDestination() {
  const HWND edit = GetDlgItem(hwnd(), IDE_CONV_DESTINATION);
  const ui::BrowseResult result =
      ui::Tools().folderBrowser->Browse(hwnd(), std::string(), platform::WholePath{ui::WholeWindowText(edit)});
  // A cancelled browse leaves the edit as it was. The destination member changes only when
  // Exchange(false) runs.
  if (result.chosen) ui::SetWholeWindowText(edit, result.folder.text);
}

bool CMediaListConvDlg::OnCommand(int id, int code, HWND control) {
  if (code == BN_CLICKED && id == IDB_CONV_ADD_FOLDER) {
    AddFolder();
    return true;
  }
  if (code == BN_CLICKED && id == IDB_CONV_DESTINATION) {
    ChooseDestination();
    return true;
  }
  return ui::Dialog::OnCommand(id, code, control);
}

void CMediaListConvDlg::OnOK() {
  Exchange(false);
  filesRead = 0;
  // One list serves all files, since ReadFile empties it before reading; the records of each file
  // are dropped at the next.
  COldMediaList scratch;
  for (const std::string& path : files) {
    // Any result but kOk counts as a failure, including kNoRecords and kVersion300, and the loop
    // goes on with the next file.
    if (scratch.ReadFile(path.c_str()) != COldMediaList::kOk) {
      ui::ShowMessage(platform::MessageKind::kPlain, ui::LoadText(IDS_CONV_READ_FAILED));
    } else {
      ++filesRead;
    }
  }
  // No converted list is written yet; closing without a word would look
  // like one had been.
  char text[200];
  std::snprintf(text, sizeof text, ui::LoadText(IDS_CONV_SUMMARY).c_str(), filesRead);
  ui::ShowMessage(platform::MessageKind::kInformation, text);
  End(IDOK);
}

void RunConversion(HWND owner) {
  CMediaListConvDlg dialog;
  dialog.DoModal(owner);
}
