#pragma once

#include <windows.h>

#include <ole2.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "ui/ShellTools.h"

// Doubles of the shell tools: each records its calls and answers from a
// queue the test fills (a default answer when the queue is empty), so a
// view's command runs without a real dialog. Paths are whole (UTF-8), as
// the real ones answer them; Whole gives one of a code page 932 path.

inline platform::WholePath Whole(const std::string& cp932Path) {
  return platform::WholePath{platform::Cp932ToUtf8(cp932Path)};
}

class FolderBrowserDouble : public ui::IFolderBrowser {
 public:
  struct Call {
    HWND owner;
    std::string title;  // code page 932
    platform::WholePath start;
  };
  std::vector<Call> calls;
  std::deque<ui::BrowseResult> answers;  // empty: started, cancelled

  // Queues the choice of folder.
  void Choose(const platform::WholePath& folder) { answers.push_back(ui::BrowseResult{true, true, folder}); }

  ui::BrowseResult Browse(HWND owner, const std::string& title, const platform::WholePath& start) override {
    calls.push_back(Call{owner, title, start});
    return Next(answers, ui::BrowseResult{true, false, platform::WholePath()});
  }

  template <typename T>
  static T Next(std::deque<T>& queue, T otherwise) {
    if (queue.empty()) return otherwise;
    T answer = queue.front();
    queue.pop_front();
    return answer;
  }
};

class FileDialogsDouble : public ui::IFileDialogs {
 public:
  std::vector<ui::FileDialogRequest> requests;
  std::deque<platform::WholePath> answers;  // empty: cancelled

  platform::WholePath Run(HWND, const ui::FileDialogRequest& request) override {
    requests.push_back(request);
    return FolderBrowserDouble::Next(answers, platform::WholePath());
  }
};

class ColorDialogDouble : public ui::IColorDialog {
 public:
  std::vector<COLORREF> offered;        // the colour each call started with
  std::vector<bool> customColorsShown;  // and how it opened
  std::deque<COLORREF> answers;         // empty: cancelled

  bool Choose(HWND, COLORREF* color, bool customShown) override {
    offered.push_back(*color);
    customColorsShown.push_back(customShown);
    if (answers.empty()) return false;
    *color = FolderBrowserDouble::Next(answers, *color);
    return true;
  }
};

class HelpDouble : public ui::IHelp {
 public:
  struct Call {
    std::string file;
    ui::HelpCommand command;
    DWORD context;
  };
  std::vector<Call> calls;
  bool answer = true;

  bool Show(HWND, const std::string& file, ui::HelpCommand command, DWORD context) override {
    calls.push_back(Call{file, command, context});
    return answer;
  }
};

class ClipboardDouble : public ui::IClipboard {
 public:
  std::vector<std::string> texts;       // the code page 932 forms
  std::vector<std::string> wholeTexts;  // UTF-8
  bool answer = true;                   // false: the clipboard could not be opened

  bool SetText(HWND, const std::string& wholeText, const std::string& text) override {
    texts.push_back(text);
    wholeTexts.push_back(wholeText);
    return answer;
  }
};

class FileDragDouble : public ui::IFileDrag {
 public:
  std::vector<std::vector<std::string>> drags;  // each path in code page 932
  std::vector<std::vector<platform::WholePath>> wholeDrags;
  std::vector<ui::FileDragStart> starts;  // one for each drag
  DWORD answer = DROPEFFECT_COPY;

  DWORD DragFiles(const std::vector<platform::WholePath>& paths, const ui::FileDragStart& start) override {
    std::vector<std::string> narrow;
    for (const platform::WholePath& path : paths) narrow.push_back(platform::Utf8ToCp932(path.text));
    drags.push_back(narrow);
    wholeDrags.push_back(paths);
    starts.push_back(start);
    return answer;
  }
};

// All six doubles, installed for the life of the object; the real tools
// come back afterwards.
struct ShellToolDoubles {
  FolderBrowserDouble folderBrowser;
  FileDialogsDouble fileDialogs;
  ColorDialogDouble colorDialog;
  HelpDouble help;
  ClipboardDouble clipboard;
  FileDragDouble fileDrag;

  ShellToolDoubles() {
    ui::SetFolderBrowser(&folderBrowser);
    ui::SetFileDialogs(&fileDialogs);
    ui::SetColorDialog(&colorDialog);
    ui::SetHelp(&help);
    ui::SetClipboard(&clipboard);
    ui::SetFileDrag(&fileDrag);
  }
  ~ShellToolDoubles() {
    ui::SetFolderBrowser(nullptr);
    ui::SetFileDialogs(nullptr);
    ui::SetColorDialog(nullptr);
    ui::SetHelp(nullptr);
    ui::SetClipboard(nullptr);
    ui::SetFileDrag(nullptr);
  }
  ShellToolDoubles(const ShellToolDoubles&) = delete;
  ShellToolDoubles& operator=(const ShellToolDoubles&) = delete;
};
