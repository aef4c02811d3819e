#pragma once

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/Window.h"

// A control that lives in a toolbar slot; its kind is how the toolbar
// finds it again.
class CHostedControl : public ui::Window {
 public:
  explicit CHostedControl(int kind) : kind_(kind) {}
  int Kind() const { return kind_; }
  int Id() const { return hwnd() ? GetDlgCtrlID(hwnd()) : 0; }

 private:
  int kind_;
};

// The combo box of the toolbars: Enter, selection changes and the
// drop-down are told to the parent with WM_TOOLBAR_NOTIFY; Enter also
// keeps a history of the texts entered, newest first.
class CToolBarComboBox : public CHostedControl {
 public:
  CToolBarComboBox();
  ~CToolBarComboBox() override;

  bool Create(HWND parent, int id, const RECT& rect, DWORD style);
  void SetHistory(bool on, int limit) {
    history_ = on;
    limit_ = limit;
  }
  bool HistoryOn() const { return history_; }
  int HistoryLimit() const { return limit_; }
  // What Enter does (also reached from the edit field of an editable box):
  // the parent is told with the code page 932 form of the text, and the
  // history keeps it whole.
  void OnEnter();
  int Count() const;
  // Entries as code page 932 texts, and whole (UTF-8).
  std::string Entry(int index) const;
  void Insert(int index, const std::string& text);
  std::string WholeEntry(int index) const;
  void InsertWhole(int index, const std::string& utf8Text);

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  class EditField;
  void Notify(std::int32_t code, std::intptr_t value);
  void AddToHistory(const std::string& text);
  bool history_ = false;
  int limit_ = 0;
  std::unique_ptr<EditField> edit_;
};

// A toolbar whose button slots can hold combo boxes, a slider and a static
// text; forwards their notifications to the application's main window.
class CControlToolBar : public ui::Window {
 public:
  enum Kind { kAnyComboBox = 2, kToolBarComboBox = 3, kStaticText = 5, kSlider = 6 };

  ~CControlToolBar() override;
  // A flat toolbar with tooltips that the frame places itself.
  bool Create(HWND parent, int id);
  // Buttons from the toolbar resource, images from the bitmap of the same
  // number (mask colour RGB(192, 192, 192)).
  bool LoadToolBar(int resourceId);
  bool SetUpControls(int cursorId, const LOGFONTW* font);
  bool HostComboBox(int id, int slot, int width, int height, DWORD style);
  bool HostToolBarComboBox(int id, int slot, int width, int height, DWORD style, int historyLimit);
  bool HostStaticText(int id, int slot, int width, int height, DWORD style, const std::string& text);
  bool HostSlider(int id, int slot, int width, int height, DWORD style);
  CHostedControl* FindControl(int kind, int id) const;
  HFONT Font() const { return font_; }
  int Height() const;
  int ButtonCount() const;
  // Command id and image index of button i (image -1 for a separator).
  bool Button(int index, int* command, int* image) const;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool SlotRect(int id, int slot, int width, RECT* rect);
  bool Host(std::unique_ptr<CHostedControl> control, const wchar_t* className, int id, int slot, int width, int height,
            int topOffset, DWORD style, const std::string& text, bool withFont);
  std::vector<std::unique_ptr<CHostedControl>> hosted_;
  HFONT font_ = nullptr;
  HCURSOR cursor_ = nullptr;
  HIMAGELIST images_ = nullptr;
};
