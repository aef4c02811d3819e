/*
 * Checks a toolbar that holds other controls in its button slots: where they sit, how they are
 * found again, and what the main window is told about them. SetUp loads the buttons first and then
 * puts two combo boxes into slots. Events are sent to the controls or to the bar, and the
 * resulting notices arrive at the application's main window, which SetUp points at a recording
 * window and TearDown clears again. The recorder keeps the text and history as they were when each
 * notice came, so the tests can tell what happened before and after it.
 */
#include "app/win/ControlToolBar.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "UiTest.h"
#include "res/Resource.h"
#include "ui/Text.h"

namespace {

// A toolbar of resource 128 in a recording window, with the search boxes
// in their slots.
class ControlToolBarTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(owner.Create());
    ASSERT_TRUE(bar.Create(owner.hwnd(), IDW_TOOLBAR));
    ASSERT_TRUE(bar.LoadToolBar(IDR_MAINFRAME));
    ASSERT_TRUE(bar.SetUpControls(0, nullptr));
    // Slot 33, 150 pixels wide; the final 3 is the number of history entries kept.
    ASSERT_TRUE(bar.HostToolBarComboBox(IDC_SEARCH_TEXT, 33, 150, 200, CBS_DROPDOWN | CBS_AUTOHSCROLL, 3));
    ASSERT_TRUE(bar.HostComboBox(IDC_SEARCH_FIELD, 35, 90, 200, CBS_DROPDOWNLIST));
    // The lookup returns the base type. Asking for exactly this kind is what makes the downcast
    // valid.
    box = static_cast<CToolBarComboBox*>(bar.FindControl(CControlToolBar::kToolBarComboBox, IDC_SEARCH_TEXT));
    ASSERT_NE(box, nullptr);
    TestApp().mainWindow = &owner;
  }
  void TearDown() override { TestApp().mainWindow = nullptr; }

  // The key goes to the combo's inner edit, because that is where a user's typing arrives.
  // SendMessage returns after the key is handled, so the notices can be read at once.
  void Enter(const char* text) {
    ui::SetWindowText(box->hwnd(), text);
    HWND edit = FindWindowExW(box->hwnd(), nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
  }
  std::vector<std::string> History() {
    std::vector<std::string> entries;
    for (int i = 0; i < box->Count(); ++i) entries.push_back(box->Entry(i));
    return entries;
  }

  // The bar is declared after its parent window and is therefore destroyed before it.
  RecordingWindow owner;
  CControlToolBar bar;
  CToolBarComboBox* box = nullptr;
};

}  // namespace

// A slot that hosts a control carries the control's id as its command and image -1, as the plain
// separator in slot 6 does. Its neighbour in slot 34 keeps its command and image.
TEST_F(ControlToolBarTest, SlotsFollowTheResourceAndHostedSlotsBecomeSeparators) {
  ASSERT_EQ(bar.ButtonCount(), 36);
  int command = 0, image = 0;
  ASSERT_TRUE(bar.Button(0, &command, &image));
  EXPECT_EQ(command, ID_TREE_NEW_LIST);
  EXPECT_EQ(image, 0);
  ASSERT_TRUE(bar.Button(6, &command, &image));
  EXPECT_EQ(image, -1);
  ASSERT_TRUE(bar.Button(34, &command, &image));
  EXPECT_EQ(command, ID_SEARCH);
  EXPECT_EQ(image, 27);
  ASSERT_TRUE(bar.Button(33, &command, &image));
  EXPECT_EQ(command, IDC_SEARCH_TEXT);
  EXPECT_EQ(image, -1);
  RECT slot, control;
  SendMessageW(bar.hwnd(), TB_GETITEMRECT, 33, reinterpret_cast<LPARAM>(&slot));
  GetWindowRect(box->hwnd(), &control);
  // GetWindowRect answers in screen coordinates and TB_GETITEMRECT in those of the bar, so the
  // rectangle is converted, as two points, before the comparison.
  MapWindowPoints(nullptr, bar.hwnd(), reinterpret_cast<POINT*>(&control), 2);
  EXPECT_EQ(slot.right - slot.left, 150);
  EXPECT_EQ(control.left, slot.left);
  EXPECT_EQ(control.top, slot.top + 1);
  EXPECT_EQ(SendMessageW(box->hwnd(), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(bar.Font()));
}

// Id and kind must both match. The kind for any combo box finds both boxes, while the narrower one
// finds the search text but not the plain search field.
TEST_F(ControlToolBarTest, FindControlLooksByKindAndId) {
  EXPECT_EQ(bar.FindControl(CControlToolBar::kAnyComboBox, IDC_SEARCH_TEXT), box);
  EXPECT_NE(bar.FindControl(CControlToolBar::kAnyComboBox, IDC_SEARCH_FIELD), nullptr);
  EXPECT_EQ(bar.FindControl(CControlToolBar::kToolBarComboBox, IDC_SEARCH_FIELD), nullptr);
  EXPECT_EQ(bar.FindControl(CControlToolBar::kSlider, IDC_SEARCH_TEXT), nullptr);
  EXPECT_EQ(bar.FindControl(4, IDC_SEARCH_TEXT), nullptr);
  ASSERT_TRUE(bar.HostSlider(IDS_PLAYER_POSITION, 30, 150, 20, TBS_HORZ));
  ASSERT_TRUE(bar.HostStaticText(IDT_PLAYER_TIME, 31, 40, 16, SS_RIGHT | SS_SUNKEN, "0:00"));
  EXPECT_NE(bar.FindControl(CControlToolBar::kSlider, IDS_PLAYER_POSITION), nullptr);
  CHostedControl* time = bar.FindControl(CControlToolBar::kStaticText, IDT_PLAYER_TIME);
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(ui::WindowText(time->hwnd()), "0:00");
}

// Each insert goes to the top, so the box reads first, second, 三番目. The notice still holds that
// old order, which proves that the main window was told before the history changed.
TEST_F(ControlToolBarTest, EnterTellsTheMainWindowFirstThenMovesAKnownTextToTheTop) {
  box->Insert(0, "三番目");
  box->Insert(0, "second");
  box->Insert(0, "first");
  Enter("三番目");
  ASSERT_EQ(owner.notices.size(), 1u);
  const RecordingWindow::Notice& notice = owner.notices[0];
  EXPECT_EQ(notice.notify.controlId, IDC_SEARCH_TEXT);
  EXPECT_EQ(notice.notify.controlKind, 3);
  EXPECT_EQ(notice.notify.reserved, 1);
  EXPECT_EQ(notice.notify.code, ToolBarNotifyCode::kEnter);
  EXPECT_EQ(notice.text, "三番目");
  EXPECT_EQ(notice.lParam, reinterpret_cast<LPARAM>(&bar));
  EXPECT_EQ(notice.history, (std::vector<std::string>{"first", "second", "三番目"}));
  EXPECT_EQ(History(), (std::vector<std::string>{"三番目", "first", "second"}));
}

// The limit is three: "new" goes on top and "c" drops off the end. Enter on an empty text still
// sends a notice, hence two in all, but adds no entry.
TEST_F(ControlToolBarTest, ANewTextAtTheLimitDropsTheLastEntryAndAnEmptyTextKeepsTheHistory) {
  box->Insert(0, "c");
  box->Insert(0, "b");
  box->Insert(0, "a");
  Enter("new");
  EXPECT_EQ(History(), (std::vector<std::string>{"new", "a", "b"}));
  Enter("");
  EXPECT_EQ(owner.notices.size(), 2u);
  EXPECT_EQ(History(), (std::vector<std::string>{"new", "a", "b"}));
}

// In code page 932 表 takes two bytes, so the text has 256. A cut at 255 would leave half a
// character, and so the whole character goes and 254 bytes remain.
TEST_F(ControlToolBarTest, EnterTextIsCutTo255BytesOnACharacterBoundary) {
  std::string text(254, 'x');
  text += "表";
  Enter(text.c_str());
  ASSERT_EQ(owner.notices.size(), 1u);
  EXPECT_EQ(owner.notices[0].text, std::string(254, 'x'));
}

// CB_SETCURSEL does not notify the parent, so the test sends the notification itself. The value is
// the chosen index for a selection, 1 when the list opens and 0 when it closes.
TEST_F(ControlToolBarTest, SelectionAndDropDownAreTold) {
  box->Insert(0, "one");
  box->Insert(1, "two");
  SendMessageW(box->hwnd(), CB_SETCURSEL, 1, 0);
  SendMessageW(bar.hwnd(), WM_COMMAND, MAKEWPARAM(IDC_SEARCH_TEXT, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(box->hwnd()));
  SendMessageW(bar.hwnd(), WM_COMMAND, MAKEWPARAM(IDC_SEARCH_TEXT, CBN_DROPDOWN),
               reinterpret_cast<LPARAM>(box->hwnd()));
  SendMessageW(bar.hwnd(), WM_COMMAND, MAKEWPARAM(IDC_SEARCH_TEXT, CBN_CLOSEUP), reinterpret_cast<LPARAM>(box->hwnd()));
  ASSERT_EQ(owner.notices.size(), 3u);
  EXPECT_EQ(owner.notices[0].notify.code, ToolBarNotifyCode::kSelectionChanged);
  EXPECT_EQ(owner.notices[0].notify.value, 1);
  EXPECT_EQ(owner.notices[1].notify.code, ToolBarNotifyCode::kDropDown);
  EXPECT_EQ(owner.notices[1].notify.value, 1);
  EXPECT_EQ(owner.notices[2].notify.value, 0);
}

// The slider is known by the window handle in lParam, since WM_HSCROLL carries no control id. The
// message alone does not move the thumb, so the reported value is still 0.
TEST_F(ControlToolBarTest, SliderMovesAreToldWithItsId) {
  ASSERT_TRUE(bar.HostSlider(IDS_PLAYER_POSITION, 30, 150, 20, TBS_HORZ));
  CHostedControl* slider = bar.FindControl(CControlToolBar::kSlider, IDS_PLAYER_POSITION);
  ASSERT_NE(slider, nullptr);
  SendMessageW(bar.hwnd(), WM_HSCROLL, TB_THUMBTRACK, reinterpret_cast<LPARAM>(slider->hwnd()));
  ASSERT_EQ(owner.notices.size(), 1u);
  EXPECT_EQ(owner.notices[0].notify.controlId, IDS_PLAYER_POSITION);
  EXPECT_EQ(owner.notices[0].notify.controlKind, 6);
  EXPECT_EQ(owner.notices[0].notify.code, ToolBarNotifyCode::kSliderMoved);
  EXPECT_EQ(owner.notices[0].notify.value, 0);
  EXPECT_EQ(owner.notices[0].lParam, reinterpret_cast<LPARAM>(&bar));
}
