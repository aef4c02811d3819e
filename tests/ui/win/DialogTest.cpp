#include "ui/Dialog.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "UiTest.h"
#include "res/Resource.h"
#include "ui/PropertySheet.h"
#include "ui/Text.h"

namespace {

// The about box's web button stands in for a field's control: the field
// goes into it at initialisation, the "user" changes it, OK reads it back.
class ExchangeDialog : public ui::Dialog {
 public:
  ExchangeDialog() : Dialog(IDD_ABOUTBOX) {}
  std::string label;
  bool sawField = false;

 protected:
  bool Exchange(bool toControls) override {
    HWND control = GetDlgItem(hwnd(), IDB_SUPPORT_WEB);
    if (toControls) {
      ui::SetWindowText(control, label);
    } else {
      label = ui::WindowText(control);
    }
    return true;
  }
  bool OnInitDialog() override {
    sawField = ui::WindowText(GetDlgItem(hwnd(), IDB_SUPPORT_WEB)) == label;
    ui::SetWindowText(GetDlgItem(hwnd(), IDB_SUPPORT_WEB), "変更後");
    PostMessageW(hwnd(), WM_COMMAND, IDOK, 0);
    return true;
  }
};

class CountingPage : public ui::PropertyPage {
 public:
  explicit CountingPage(UINT pressOnInit) : PropertyPage(IDD_ABOUTBOX), press_(pressOnInit) {}
  int setActive = 0, killActive = 0, applied = 0;
  bool keepOnce = false;

 protected:
  bool OnInitDialog() override {
    if (press_) PostMessageW(GetParent(hwnd()), PSM_PRESSBUTTON, press_, 0);
    return true;
  }
  void OnSetActive() override { ++setActive; }
  bool OnKillActive() override {
    ++killActive;
    if (keepOnce) {
      keepOnce = false;
      PostMessageW(GetParent(hwnd()), PSM_PRESSBUTTON, PSBTN_OK, 0);
      return false;
    }
    return true;
  }
  void OnApply() override { ++applied; }

 private:
  UINT press_;
};

}  // namespace

TEST(Dialog, FieldsGoIntoTheControlsAndComeBackAtOk) {
  ExchangeDialog dialog;
  dialog.label = "押す前";
  EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
  EXPECT_TRUE(dialog.sawField);
  EXPECT_EQ(dialog.label, "変更後");
  EXPECT_EQ(dialog.hwnd(), nullptr);
}

TEST(Sheet, OkLeavesThePageAndAppliesIt) {
  CountingPage first(PSBTN_OK), second(0);
  ui::Sheet sheet(L"ｵﾌﾟｼｮﾝ設定");
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  EXPECT_TRUE(sheet.DoModal(nullptr));
  EXPECT_EQ(first.setActive, 1);
  EXPECT_EQ(first.killActive, 1);
  EXPECT_EQ(first.applied, 1);
  EXPECT_EQ(second.applied, 0);  // never shown, never created
}

TEST(Sheet, APageThatKeepsTheFocusDelaysOk) {
  CountingPage page(PSBTN_OK);
  page.keepOnce = true;
  ui::Sheet sheet(L"sheet");
  sheet.AddPage(&page);
  EXPECT_TRUE(sheet.DoModal(nullptr));
  EXPECT_EQ(page.killActive, 2);
  EXPECT_EQ(page.applied, 1);
}

TEST(Sheet, CancelAppliesNothing) {
  CountingPage page(PSBTN_CANCEL);
  ui::Sheet sheet(L"sheet");
  sheet.AddPage(&page);
  EXPECT_FALSE(sheet.DoModal(nullptr));
  EXPECT_EQ(page.applied, 0);
}
