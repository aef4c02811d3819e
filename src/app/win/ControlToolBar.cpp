/*
 * Puts combo boxes, static texts and sliders onto a Win32 tool bar by turning chosen buttons into
 * separators and creating child windows over them. A bar is made with Create, filled by
 * LoadToolBar, given its font and cursor by SetUpControls, and then the Host functions add the
 * controls, which the bar owns in hosted_. What the user does travels upwards as
 * WM_TOOLBAR_NOTIFY: a history box sends it to the bar, and the bar sends it on to the main window
 * with itself in lParam. Slider moves join the same path when the bar gets their WM_HSCROLL.
 */
#include "app/win/ControlToolBar.h"

#include <cstdint>

#include "base/TextField.h"
#include "ui/Application.h"
#include "ui/Text.h"
#include "views/win/ControlFont.h"
#include "views/win/WindowMessages.h"

namespace {

constexpr WORD kToolBarResourceType = 241;  // RT_TOOLBAR
constexpr COLORREF kToolBarMask = RGB(192, 192, 192);
constexpr std::size_t kEnterTextLimit = 255;

// The fallback serves while there is no application object or its main window has no handle.
HWND MainWindow(HWND fallback) {
  ui::Application* app = ui::Application::Current();
  if (app && app->mainWindow && app->mainWindow->hwnd()) return app->mainWindow->hwnd();
  return fallback;
}

}  // namespace

// The edit field of an editable box: its Enter belongs to the box.
class CToolBarComboBox::EditField : public ui::Window {
 public:
  explicit EditField(CToolBarComboBox* owner) : owner_(owner) {}

 protected:
  // Keys typed in an editable box go to this child window and not to the box, so Enter has to be
  // caught here and handed to the owner.
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
      owner_->OnEnter();
      return 0;
    }
    if (message == WM_CHAR && wParam == '\r') return 0;  // no beep for the consumed key
    return Window::OnMessage(message, wParam, lParam);
  }

 private:
  CToolBarComboBox* owner_;
};

// 3 is the kind, the argument for which the plain hosted controls pass kStaticText or kSlider;
// Notify repeats it in each notice.
CToolBarComboBox::CToolBarComboBox() : CHostedControl(3) {}
CToolBarComboBox::~CToolBarComboBox() = default;

bool CToolBarComboBox::Create(HWND parent, int id, const RECT& rect, DWORD style) {
  if (!CreateControl(WC_COMBOBOXW, L"", style | WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, rect, parent, id)) return false;
  // Only the styles with a text field have this child. A drop-down list has none, so edit_ stays
  // empty and Enter arrives in the box's own OnMessage.
  if (HWND edit = FindWindowExW(hwnd(), nullptr, WC_EDITW, nullptr)) {
    edit_ = std::make_unique<EditField>(this);
    edit_->Subclass(edit);
  }
  return true;
}

int CToolBarComboBox::Count() const { return static_cast<int>(SendMessageW(hwnd(), CB_GETCOUNT, 0, 0)); }

namespace {

std::wstring EntryText(HWND box, int index) {
  const LRESULT length = SendMessageW(box, CB_GETLBTEXTLEN, index, 0);
  if (length == CB_ERR) return std::wstring();
  // CB_GETLBTEXTLEN leaves out the final zero, which CB_GETLBTEXT writes. For "abc" the length is
  // 3 and the string returned has 4 characters, the last a zero; callers therefore take it through
  // c_str().
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(box, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  return text;
}

}  // namespace

std::string CToolBarComboBox::Entry(int index) const { return ui::Narrow(EntryText(hwnd(), index).c_str()); }

std::string CToolBarComboBox::WholeEntry(int index) const { return ui::Utf8OfWide(EntryText(hwnd(), index).c_str()); }

void CToolBarComboBox::Insert(int index, const std::string& text) {
  SendMessageW(hwnd(), CB_INSERTSTRING, index, reinterpret_cast<LPARAM>(ui::Wide(text.c_str()).c_str()));
}

void CToolBarComboBox::InsertWhole(int index, const std::string& utf8Text) {
  SendMessageW(hwnd(), CB_INSERTSTRING, index, reinterpret_cast<LPARAM>(ui::WideOfUtf8(utf8Text).c_str()));
}

// The notice lies on the stack, and for kEnter its value points to a text of the caller.
// SendMessageW returns only after the receiver is done, so both hold during the call; a receiver
// that needs them later must copy them.
void CToolBarComboBox::Notify(std::int32_t code, std::intptr_t value) {
  HWND parent = GetParent(hwnd());
  if (!parent) return;
  ToolBarNotify notify = {Id(), 3, 1, code, value, this};
  SendMessageW(parent, WM_TOOLBAR_NOTIFY, reinterpret_cast<WPARAM>(&notify), 0);
}

void CToolBarComboBox::OnEnter() {
  if (!GetParent(hwnd())) return;
  const std::string whole = ui::WholeWindowText(hwnd());
  const std::string text(WholeTextPrefix(whole, kEnterTextLimit));
  const std::string narrow = ui::Narrow(ui::WideOfUtf8(text).c_str());
  // The receiver sees the history as it was before this Enter.
  Notify(ToolBarNotifyCode::kEnter, reinterpret_cast<std::intptr_t>(narrow.c_str()));
  // An empty field is still reported to the receiver, but it makes no history entry. The history
  // keeps the UTF-8 text, not the narrow one sent in the notice.
  if (history_ && !text.empty()) AddToHistory(text);
}

// Keeps the newest text first and each text once. With limit 3 and entries A, B, C, entering B
// deletes the old B and gives B, A, C; entering D deletes C and gives D, A, B. The count > 0 test
// keeps an empty list from asking to delete entry -1 when the limit is 0.
void CToolBarComboBox::AddToHistory(const std::string& text) {
  const int count = Count();
  int found = -1;
  for (int i = 0; i < count && found < 0; ++i) {
    if (WholeEntry(i) == text) found = i;
  }
  if (found >= 0) {
    SendMessageW(hwnd(), CB_DELETESTRING, found, 0);
  } else if (count >= limit_ && count > 0) {
    SendMessageW(hwnd(), CB_DELETESTRING, count - 1, 0);
  }
  InsertWhole(0, text);
}

LRESULT CToolBarComboBox::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    OnEnter();
    return 0;
  }
  if (message == WM_CHAR && wParam == '\r') return 0;
  // A window gets WM_DESTROY before its children do, so the edit field's object goes while the
  // edit window still exists.
  if (message == WM_DESTROY) edit_.reset();
  return CHostedControl::OnMessage(message, wParam, lParam);
}

bool CToolBarComboBox::OnReflected(UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
  if (message != WM_COMMAND) return false;
  *result = 0;
  switch (HIWORD(wParam)) {
    // Windows sends this before the edit field shows the new choice, so the notice carries the
    // index, or CB_ERR when nothing is selected.
    case CBN_SELCHANGE:
      Notify(ToolBarNotifyCode::kSelectionChanged, SendMessageW(hwnd(), CB_GETCURSEL, 0, 0));
      return true;
    case CBN_DROPDOWN: Notify(ToolBarNotifyCode::kDropDown, 1); return true;
    case CBN_CLOSEUP: Notify(ToolBarNotifyCode::kDropDown, 0); return true;
  }
  return false;
}

// The controls go first because they use font_. The tool bar window does not own its image list,
// so the list is detached while the window exists and then destroyed here.
CControlToolBar::~CControlToolBar() {
  hosted_.clear();
  if (font_) DeleteObject(font_);
  if (images_) {
    if (hwnd()) SendMessageW(hwnd(), TB_SETIMAGELIST, 0, 0);
    ImageList_Destroy(images_);
  }
}

bool CControlToolBar::Create(HWND parent, int id) {
  // The CCS styles stop the bar from sizing and placing itself; its owner has to do that.
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NORESIZE |
                      CCS_NOPARENTALIGN | CCS_NODIVIDER;
  const RECT rect = {0, 0, 100, 26};
  if (!CreateControl(TOOLBARCLASSNAMEW, L"", style, 0, rect, parent, id)) return false;
  // The control needs the structure size before any button is added.
  SendMessageW(hwnd(), TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  return true;
}

bool CControlToolBar::LoadToolBar(int resourceId) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(kToolBarResourceType));
  if (!found) return false;
  const DWORD size = SizeofResource(instance, found);
  const void* data = LockResource(LoadResource(instance, found));
  // 12 bytes are the three 32-bit words of the longer header, and they also cover the four 16-bit
  // words read below.
  if (!data || size < 12) return false;
  // windres writes width, height, count and the ids as 32-bit words (the
  // Microsoft compiler: a version word 1 and 16-bit words).
  std::vector<int> ids;
  int width = 0, height = 0;
  const auto* words = static_cast<const WORD*>(data);
  const auto* dwords = static_cast<const DWORD*>(data);
  // With 20 ids the 16-bit form needs 8 + 40 = 48 bytes and the 32-bit form 12 + 80 = 92. The
  // second size is reckoned in 64 bits, so that a huge count cannot wrap round to a small one and
  // pass.
  if (words[0] == 1 && size >= 8u + 2u * words[3]) {
    width = words[1];
    height = words[2];
    ids.assign(words + 4, words + 4 + words[3]);
  } else if (size >= 12u + 4u * static_cast<std::uint64_t>(dwords[2])) {
    width = static_cast<int>(dwords[0]);
    height = static_cast<int>(dwords[1]);
    ids.assign(dwords + 3, dwords + 3 + dwords[2]);
  } else {
    return false;
  }
  const int count = static_cast<int>(ids.size());

  std::vector<TBBUTTON> buttons;
  // Separators use up no picture: ids 101, 0, 102 give image 0, a separator and image 1.
  int image = 0;
  for (int i = 0; i < count; ++i) {
    TBBUTTON button = {};
    button.idCommand = ids[static_cast<std::size_t>(i)];
    button.fsState = TBSTATE_ENABLED;
    button.iString = -1;
    if (button.idCommand == 0) {
      button.fsStyle = BTNS_SEP;
    } else {
      button.fsStyle = BTNS_BUTTON;
      button.iBitmap = image++;
    }
    buttons.push_back(button);
  }
  images_ = ImageList_LoadImageW(instance, MAKEINTRESOURCEW(resourceId), width, image, kToolBarMask, IMAGE_BITMAP,
                                 LR_CREATEDIBSECTION);
  if (!images_) return false;
  SendMessageW(hwnd(), TB_SETBITMAPSIZE, 0, MAKELONG(width, height));
  SendMessageW(hwnd(), TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
  SendMessageW(hwnd(), TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
  SendMessageW(hwnd(), TB_SETINDENT, 10, 0);  // room for the gripper
  return true;
}

// Drops every hosted control, so it must run before the Host functions, which also need the font
// made here. A cursorId of 0 leaves the cursor to the default handling.
bool CControlToolBar::SetUpControls(int cursorId, const LOGFONTW* font) {
  hosted_.clear();
  if (font_) DeleteObject(font_);
  font_ = nullptr;
  cursor_ = nullptr;
  if (cursorId) {
    cursor_ = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(cursorId));
    if (!cursor_) return false;
  }
  const LOGFONTW chosen = font ? *font : ControlFont();
  font_ = CreateFontIndirectW(&chosen);
  return font_ != nullptr;
}

// Changes the bar as well as measuring it: the button at index slot becomes a separator of the
// given width with the control's id, and its new rectangle is returned.
bool CControlToolBar::SlotRect(int id, int slot, int width, RECT* rect) {
  TBBUTTONINFOW info = {};
  info.cbSize = sizeof(info);
  info.dwMask = TBIF_BYINDEX | TBIF_STYLE | TBIF_SIZE | TBIF_COMMAND;
  info.fsStyle = BTNS_SEP;
  info.cx = static_cast<WORD>(width);
  info.idCommand = id;
  if (!SendMessageW(hwnd(), TB_SETBUTTONINFOW, slot, reinterpret_cast<LPARAM>(&info))) return false;
  return SendMessageW(hwnd(), TB_GETITEMRECT, slot, reinterpret_cast<LPARAM>(rect)) != 0;
}

bool CControlToolBar::Host(std::unique_ptr<CHostedControl> control, const wchar_t* className, int id, int slot,
                           int width, int height, int topOffset, DWORD style, const std::string& text, bool withFont) {
  RECT rect;
  if (!SlotRect(id, slot, width, &rect)) return false;
  rect.top += topOffset;
  // For a combo box this height includes the dropped-down list, so it may reach far below the bar.
  rect.bottom = rect.top + height;
  if (className) {
    if (!control->CreateControl(className, ui::Wide(text.c_str()).c_str(), style | WS_CHILD | WS_VISIBLE, 0, rect,
                                hwnd(), id)) {
      // On failure the control is destroyed with the unique_ptr, but the slot stays a separator.
      return false;
    }
  } else if (!static_cast<CToolBarComboBox*>(control.get())->Create(hwnd(), id, rect, style)) {
    return false;
  }
  if (withFont && font_) SendMessageW(control->hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  hosted_.push_back(std::move(control));
  return true;
}

bool CControlToolBar::HostComboBox(int id, int slot, int width, int height, DWORD style) {
  return Host(std::make_unique<CHostedControl>(kAnyComboBox), WC_COMBOBOXW, id, slot, width, height, 1,
              style | WS_VSCROLL, std::string(), true);
}

bool CControlToolBar::HostToolBarComboBox(int id, int slot, int width, int height, DWORD style, int historyLimit) {
  auto box = std::make_unique<CToolBarComboBox>();
  // Host takes the ownership, so this pointer may be used only after Host succeeds and hosted_
  // holds the box.
  CToolBarComboBox* raw = box.get();
  if (!Host(std::move(box), nullptr, id, slot, width, height, 1, style, std::string(), true)) return false;
  raw->SetHistory(true, historyLimit);
  return true;
}

bool CControlToolBar::HostStaticText(int id, int slot, int width, int height, DWORD style, const std::string& text) {
  return Host(std::make_unique<CHostedControl>(kStaticText), WC_STATICW, id, slot, width, height, 3, style, text, true);
}

bool CControlToolBar::HostSlider(int id, int slot, int width, int height, DWORD style) {
  return Host(std::make_unique<CHostedControl>(kSlider), TRACKBAR_CLASSW, id, slot, width, height, 1, style,
              std::string(), false);
}

// Asking for kAnyComboBox also finds history boxes, while kToolBarComboBox finds only those.
CHostedControl* CControlToolBar::FindControl(int kind, int id) const {
  if (kind != kAnyComboBox && kind != kToolBarComboBox && kind != kStaticText && kind != kSlider) return nullptr;
  for (const auto& control : hosted_) {
    const bool kindMatches = control->Kind() == kind || (kind == kAnyComboBox && control->Kind() == kToolBarComboBox);
    if (kindMatches && control->Id() == id) return control.get();
  }
  return nullptr;
}

int CControlToolBar::ButtonCount() const { return static_cast<int>(SendMessageW(hwnd(), TB_BUTTONCOUNT, 0, 0)); }

// A separator's iBitmap is its width, not a picture, hence -1. That includes the slots taken by
// hosted controls. On failure the outputs are left alone.
bool CControlToolBar::Button(int index, int* command, int* image) const {
  TBBUTTON button = {};
  if (!SendMessageW(hwnd(), TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button))) return false;
  *command = button.idCommand;
  *image = (button.fsStyle & BTNS_SEP) ? -1 : button.iBitmap;
  return true;
}

// Measured from the first button: a bottom edge at 24 gives 27. Without buttons the rectangle
// stays zero and the result is 3.
int CControlToolBar::Height() const {
  RECT rect = {};
  SendMessageW(hwnd(), TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect));
  return rect.bottom + 3;
}

LRESULT CControlToolBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TOOLBAR_NOTIFY:
      // wParam still points to the sender's notice, which lives until this nested send returns.
      return SendMessageW(MainWindow(GetParent(hwnd())), WM_TOOLBAR_NOTIFY, wParam, reinterpret_cast<LPARAM>(this));
    case WM_HSCROLL: {
      auto* slider = FromHandle(reinterpret_cast<HWND>(lParam));
      auto* hosted = dynamic_cast<CHostedControl*>(slider);
      if (hosted && hosted->Kind() == kSlider) {
        // The value is always 0; the receiver has to read the position from the control itself.
        ToolBarNotify notify = {hosted->Id(), kSlider, 1, ToolBarNotifyCode::kSliderMoved, 0, hosted};
        SendMessageW(MainWindow(GetParent(hwnd())), WM_TOOLBAR_NOTIFY, reinterpret_cast<WPARAM>(&notify),
                     reinterpret_cast<LPARAM>(this));
      }
      return Default(message, wParam, lParam);
    }
    case WM_SETCURSOR:
      // A child's default handling asks its parent first, so this cursor can also show over hosted
      // controls.
      if (cursor_) {
        SetCursor(cursor_);
        return TRUE;
      }
      break;
    case WM_PAINT: {
      // The gripper: two raised lines at the left edge.
      const LRESULT result = Default(message, wParam, lParam);
      HDC dc = GetDC(hwnd());
      RECT client;
      GetClientRect(hwnd(), &client);
      // Drawn after the default painting, which would otherwise cover it. The lines span 2 to 5
      // and 5 to 8, inside the indent of 10 set in LoadToolBar.
      for (int x : {2, 5}) {
        RECT line = {x, 3, x + 3, client.bottom - 3};
        DrawEdge(dc, &line, BDR_RAISEDINNER, BF_RECT);
      }
      ReleaseDC(hwnd(), dc);
      return result;
    }
  }
  return Window::OnMessage(message, wParam, lParam);
}
