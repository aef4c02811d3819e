#pragma once

#include <windows.h>

#include <string>

#include "settings/SystemData.h"
#include "ui/PropertySheet.h"
#include "views/win/ViewNotifier.h"

class COptionPS;

// The options sheet edits the settings record, but it stays with the frame
// that runs it: its colour pages draw through COffscreenSurface and OK tells
// the views through the frame's notifier, and a window floor over the
// settings would sit below both (cmake/Layers.cmake).

// What the four option pages share: the sheet's settings copy, the sheet's
// tool tips, F1 opening the help at the page's context, and small control
// helpers. A page moves its fields from the copy into the controls when it
// is first shown and back when it is left (and so before OK).
class COptionPage : public ui::PropertyPage {
 public:
  COptionPage(int templateId, COptionPS& sheet, DWORD helpContext);

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnInitDialog() override;
  // The page's tool tips, added when the page is first shown.
  virtual void AddToolTips() {}

  void AddToolTip(int id, const char* text);
  bool IsChecked(int id) const;
  void Check(int id, bool on);
  void Enable(int id, bool on);
  std::string ItemText(int id) const;
  void SetItemText(int id, const std::string& text);
  // The same as whole texts (UTF-8).
  std::string WholeItemText(int id) const;
  void SetWholeItemText(int id, const std::string& text);
  // The index of the checked radio among ids (count of them), -1 for none.
  int CheckedRadio(const int* ids, int count) const;
  void CheckRadio(const int* ids, int count, int index);
  void SetFlag(std::uint32_t flag, bool on);

  COptionPS& sheet_;
  SystemDataRecord* settings_;  // the sheet's copy

 private:
  DWORD helpContext_;
};

// Page 1, "ｼｽﾃﾑ": folders, the player and two start-up options.
class COptionPP1 : public COptionPage {
 public:
  explicit COptionPP1(COptionPS& sheet);

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, HWND control) override;
  bool Exchange(bool toControls) override;
  void AddToolTips() override;

 private:
  void EnablePlayers(bool on);
  void BrowseFolder(int editId, const char* title, SettingsPath field);
  void ChooseProgram(int buttonId);
};

// A colour swatch of pages 2 and 3: an owner-drawn button and the index of
// its colour in the page's block.
struct ColorSwatch {
  int id;
  int colorIndex;
};

// Pages 2 and 3 edit one colour block each through their swatches.
class COptionColorPage : public COptionPage {
 public:
  // customColorsShown: the colour dialog opens with its custom colours.
  COptionColorPage(int templateId, COptionPS& sheet, DWORD helpContext, std::uint32_t* colors,
                   const ColorSwatch* swatches, int swatchCount, bool customColorsShown);

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnCommand(int id, int code, HWND control) override;
  // The page's block set from the system colours, the other left alone.
  virtual void SetSystemColors() = 0;

 private:
  const ColorSwatch* Find(int id) const;
  void DrawSwatch(const DRAWITEMSTRUCT& item) const;
  void RepaintSwatches() const;

  std::uint32_t* colors_;
  const ColorSwatch* swatches_;
  int swatchCount_;
  bool customColorsShown_;
};

// Page 2, "ﾒﾃﾞｨｱﾂﾘｰ": the tree's tool tips and its colours.
class COptionPP2 : public COptionColorPage {
 public:
  explicit COptionPP2(COptionPS& sheet);

 protected:
  bool Exchange(bool toControls) override;
  void AddToolTips() override;
  void SetSystemColors() override;
};

// Page 3, "ﾒﾃﾞｨｱﾘｽﾄ": column sync, list options, initial sort, list colours.
class COptionPP3 : public COptionColorPage {
 public:
  explicit COptionPP3(COptionPS& sheet);

 protected:
  bool OnCommand(int id, int code, HWND control) override;
  bool Exchange(bool toControls) override;
  void AddToolTips() override;
  void SetSystemColors() override;
};

// Page 4, "お気に入り検索設定": the favourites search's time window and count.
class COptionPP4 : public COptionPage {
 public:
  explicit COptionPP4(COptionPS& sheet);

 protected:
  bool OnInitDialog() override;
  bool Exchange(bool toControls) override;
  void AddToolTips() override;

 private:
  // Reads a number edit; false (after the framework's message, with the
  // edit selected) when it holds no number in [low, high].
  bool ReadNumber(int id, std::uint32_t low, std::uint32_t high, std::uint32_t* value);
};

// The options sheet, "ｵﾌﾟｼｮﾝ設定", over a copy of the settings. The caller
// reads the copy and the two column flags after OK.
class COptionPS : public ui::Sheet {
 public:
  explicit COptionPS(const CSystemData& live);
  COptionPS(const COptionPS&) = delete;
  COptionPS& operator=(const COptionPS&) = delete;

  bool DoModal(HWND owner);
  // The tool tip control of the sheet, created for the first page shown.
  void AddToolTip(HWND page, int id, const char* text);

  CSystemData settings;  // the copy the pages edit
  // Set by page 3's sync buttons; at most one of them is true.
  bool copyMediaListColumnsToPlayList = false;
  bool copyPlayListColumnsToMediaList = false;

 private:
  COptionPP1 page1_;
  COptionPP2 page2_;
  COptionPP3 page3_;
  COptionPP4 page4_;
  HWND toolTip_ = nullptr;
};

// The options command: runs the sheet on a copy of settings; on OK copies it
// over them, tells the user what takes effect only after a restart (text
// colours, the TEMP folder), and carries out the column copy chosen on
// page 3 through the two list views. Answers whether OK closed the sheet.
bool RunOptions(HWND owner, CSystemData& settings, const CViewNotifier& notifier);
