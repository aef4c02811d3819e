/*
 * Runs real modal dialogs and property sheets on the about-box template and checks what their
 * handlers saw. Each dialog, and each page that is to act, posts itself or its sheet a message
 * from OnInitDialog; the message waits in the queue until the modal loop takes it, so set-up is
 * complete before the dialog acts and no user is needed. DoModal blocks meanwhile, and the test
 * then reads the values and counts left in its own objects, which outlive their windows. The
 * owner-drawn list adds one more path: messages sent to the dialog come back to the control they
 * concern.
 */
#include "ui/Dialog.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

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
    // Compared before the next line overwrites the control: the two texts match only if
    // Exchange(true) has already run when OnInitDialog is called.
    sawField = ui::WindowText(GetDlgItem(hwnd(), IDB_SUPPORT_WEB)) == label;
    ui::SetWindowText(GetDlgItem(hwnd(), IDB_SUPPORT_WEB), "変更後");
    // Posted, not sent, so OK is handled after this function has returned. The plain IDOK leaves
    // the high word 0, which reads as BN_CLICKED.
    PostMessageW(hwnd(), WM_COMMAND, IDOK, 0);
    return true;
  }
};

class CountingPage : public ui::PropertyPage {
 public:
  // Takes a PSBTN_ value to press once the page is up. Zero presses nothing, so PSBTN_BACK, whose
  // value is 0, can't be asked for.
  explicit CountingPage(UINT pressOnInit) : PropertyPage(IDD_ABOUTBOX), press_(pressOnInit) {}
  int setActive = 0, killActive = 0, applied = 0;
  bool keepOnce = false;

 protected:
  bool OnInitDialog() override {
    if (press_) PostMessageW(GetParent(hwnd()), PSM_PRESSBUTTON, press_, 0);
    return true;
  }
  void OnSetActive() override { ++setActive; }
  // Refuses at most once. The flag is cleared and a second OK posted before answering false, or
  // the sheet would stay open with nobody to press the button again.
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

// The text makes a full round: "押す前" goes into the control, OnInitDialog replaces it with "変更後",
// and OK brings that back into label.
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

// The first OK is refused (killActive 1), the posted one is let through (killActive 2), and only
// then is the page applied, once.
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

namespace {

// An owner-drawn list box of ours: its measure, draw and notify messages,
// sent to the dialog, must come back to this object.
class OwnerDrawList : public ui::Window {
 public:
  static constexpr int kId = 2000;
  int measured = 0, drawn = 0;
  std::vector<UINT> notified;

  // LBS_OWNERDRAWVARIABLE makes the box ask for a height as each string is added, so the two adds
  // below already give measured its 2. The question goes to the parent window, the dialog.
  bool Create(HWND dialog) {
    if (!CreateControl(L"ListBox", L"", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, 0,
                       RECT{5, 5, 150, 80}, dialog, kId))
      return false;
    SendMessageW(hwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"一"));
    SendMessageW(hwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"二"));
    return true;
  }
  // Draws the list now and sends the dialog a notification from it;
  // answers the dialog's answer.
  LRESULT Exercise(HWND dialog) {
    // A modal dialog box shows itself only once its queue runs empty.
    ShowWindow(dialog, SW_SHOW);
    // RDW_UPDATENOW paints before the call returns, so the draw messages are counted by the time
    // the notification is sent.
    RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // The header may live on the stack because SendMessageW returns only after the dialog has
    // dealt with it.
    NMHDR header = {hwnd(), kId, NM_CLICK};
    return SendMessageW(dialog, WM_NOTIFY, kId, reinterpret_cast<LPARAM>(&header));
  }

 protected:
  // True means the message was dealt with here and *result is its answer; false leaves it to the
  // usual handling.
  bool OnReflected(UINT message, WPARAM, LPARAM lParam, LRESULT* result) override {
    switch (message) {
      case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 18;
        ++measured;
        return true;
      // Adds 1 only when the item belongs to this very list, so a draw message led to the wrong
      // object doesn't count.
      case WM_DRAWITEM: drawn += reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem == hwnd(); return true;
      case WM_NOTIFY:
        // The 42 set below has to reach the sender in Exercise. A dialog procedure can't simply
        // return it for WM_NOTIFY: Windows takes that answer from DWLP_MSGRESULT.
        notified.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
        *result = 42;
        return true;
    }
    return false;
  }
};

// From the WM_APP range, clear of the WM_USER numbers that dialogs and property sheets use for
// messages of their own.
constexpr UINT kExercise = WM_APP + 1;

class ReflectingDialog : public ui::Dialog {
 public:
  ReflectingDialog() : Dialog(IDD_ABOUTBOX) {}
  OwnerDrawList list;
  LRESULT notifyAnswer = 0;
  // Starts at -1 so that the expected 0 can only come from the send itself.
  LRESULT thrownAnswer = -1;

 protected:
  bool OnInitDialog() override {
    list.Create(hwnd());
    PostMessageW(hwnd(), kExercise, 0, 0);
    return true;
  }
  bool OnCommand(int id, int code, HWND control) override {
    if (id == 3000) throw std::runtime_error("a handler that fails");
    return Dialog::OnCommand(id, code, control);
  }
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kExercise) return Dialog::OnMessage(message, wParam, lParam);
    // The order matters: End is reached only if the throwing command comes back as an ordinary
    // answer, so IDOK from DoModal also shows that the dialog survived it.
    notifyAnswer = list.Exercise(hwnd());
    thrownAnswer = SendMessageW(hwnd(), WM_COMMAND, 3000, 0);
    End(IDOK);
    return 0;
  }
};

class ReflectingPage : public ui::PropertyPage {
 public:
  ReflectingPage() : PropertyPage(IDD_ABOUTBOX) {}
  OwnerDrawList list;
  LRESULT notifyAnswer = 0;
  int applied = 0;

 protected:
  bool OnInitDialog() override {
    list.Create(hwnd());
    PostMessageW(hwnd(), kExercise, 0, 0);
    return true;
  }
  void OnApply() override { ++applied; }
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kExercise) return PropertyPage::OnMessage(message, wParam, lParam);
    notifyAnswer = list.Exercise(hwnd());
    PostMessageW(GetParent(hwnd()), PSM_PRESSBUTTON, PSBTN_OK, 0);
    return 0;
  }
};

}  // namespace

TEST(Dialog, OwnerDrawnControlGetsItsMeasureDrawAndNotifyMessages) {
  ReflectingDialog dialog;
  EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
  EXPECT_EQ(dialog.list.measured, 2);
  // At least one draw for each of the two items; Windows may paint more often, so the count has no
  // upper bound here.
  EXPECT_GE(dialog.list.drawn, 2);
  EXPECT_EQ(dialog.list.notified, std::vector<UINT>{static_cast<UINT>(NM_CLICK)});
  EXPECT_EQ(dialog.notifyAnswer, 42);
}

TEST(Dialog, AHandlerThatThrowsAnswersZeroAndTheDialogGoesOn) {
  ReflectingDialog dialog;
  EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
  EXPECT_EQ(dialog.thrownAnswer, 0);
}

// The same list on a page, where the answer 42 must pass through the page's own message handling
// and OK must still reach OnApply.
TEST(Sheet, PagesReflectLikeDialogsAndStillApply) {
  ReflectingPage page;
  ui::Sheet sheet(L"sheet");
  sheet.AddPage(&page);
  EXPECT_TRUE(sheet.DoModal(nullptr));
  EXPECT_EQ(page.list.measured, 2);
  EXPECT_GE(page.list.drawn, 2);
  EXPECT_EQ(page.list.notified, std::vector<UINT>{static_cast<UINT>(NM_CLICK)});
  EXPECT_EQ(page.notifyAnswer, 42);
  EXPECT_EQ(page.applied, 1);
}
