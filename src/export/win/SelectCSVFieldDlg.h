#pragma once

#include <cstdint>

#include "export/MediaListCsv.h"
#include "ui/Dialog.h"

// The choice of the CSV fields (template 171): one drop-down list per slot,
// each offering the eighteen field names in code order, and of the texts:
// code page 932 as ever, or UTF-8 with the items' whole texts. The owner
// sets slots and texts, runs the dialog and, on IDOK ("変換"), reads them
// back: then the first slot holds a field and some slot holds the end code.
class CSelectCSVFieldDlg : public ui::Dialog {
 public:
  CSelectCSVFieldDlg();

  std::int32_t slots[kCsvSlotCount] = {};
  CsvTexts texts = CsvTexts::kCodePage932;

  // The drop-down list of slot index (0 to 17).
  static int ControlOf(std::size_t index);

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool Exchange(bool toControls) override;
};
