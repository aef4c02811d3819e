#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "engine/JobReader.h"
#include "ui/Dialog.h"

// The old media list conversion: the user collects version 1.5 cache files
// (*.MFL) from folders and picks a destination folder; "変換" reads every
// file and reports each that cannot be read. Nothing is written yet, and the
// user is told so, with the number of files read.
class CMediaListConvDlg : public ui::Dialog {
 public:
  CMediaListConvDlg();

  std::vector<std::string> files;  // the rows of the file list, in order (code page 932 paths)
  std::string destination;         // edit 1031, whole (UTF-8)
  int filesRead = 0;               // after "変換": the files read without a failure

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, HWND control) override;
  bool Exchange(bool toControls) override;
  void OnOK() override;

 private:
  void AddRow(const JobPath& path);
  void AddFolder();
  void ChooseDestination();
};

// Command 174: runs the dialog.
void RunConversion(HWND owner);
