#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/WholePath.h"

namespace ui {

// The shell's dialogs and services the views use, behind one small
// interface each, so in-process tests answer a folder browser or a file
// dialog without a real one. The program's texts (titles, prompts,
// filters) are code page 932; the paths are whole paths (UTF-8), so that a
// folder or file of any name can be chosen.

struct BrowseResult {
  bool started = false;  // false: the browser could not be started
  bool chosen = false;   // false: the user cancelled
  platform::WholePath folder;
};

class IFolderBrowser {
 public:
  virtual ~IFolderBrowser() = default;
  // The shell's folder browser (new-style dialog, flag 0x40) owned by owner,
  // opened at start, with title as its prompt (an empty title: the
  // program's prompt, see SetFolderBrowserTexts).
  virtual BrowseResult Browse(HWND owner, const std::string& title, const platform::WholePath& start) = 0;
};

struct FileDialogRequest {
  bool save = false;
  std::string title;
  std::string filter;            // "name|*.ext|...|" as the framework writes it
  std::string defaultExtension;  // without the dot
  platform::WholePath initialFolder;
  platform::WholePath fileName;  // initial name
  bool overwritePrompt = true;   // save dialogs
};

class IFileDialogs {
 public:
  virtual ~IFileDialogs() = default;
  // Answers the chosen path, empty when cancelled. The current folder is the
  // same afterwards as before (Tree.DAT is read and written by bare name).
  virtual platform::WholePath Run(HWND owner, const FileDialogRequest& request) = 0;
};

class IColorDialog {
 public:
  virtual ~IColorDialog() = default;
  // Answers true with *color changed when the user chose one. The dialog
  // opens compact, or with its custom colour part shown.
  virtual bool Choose(HWND owner, COLORREF* color, bool customColorsShown) = 0;
};

enum class HelpCommand { kContents, kIndex, kContext };

class IHelp {
 public:
  virtual ~IHelp() = default;
  // Opens the help file; a missing file or HTML Help library shows a clear
  // message instead. Answers whether a help window opened.
  virtual bool Show(HWND owner, const std::string& file, HelpCommand command, DWORD context) = 0;
};

class IClipboard {
 public:
  virtual ~IClipboard() = default;
  // Replaces the clipboard's contents with the text: whole (UTF-8) as
  // CF_UNICODETEXT, its code page 932 form as CF_TEXT, and CF_LOCALE
  // 0x0411; an empty text only empties the clipboard.
  virtual bool SetText(HWND owner, const std::string& wholeText, const std::string& cp932Text) = 0;
};

// How a file drag started: the button whose release drops, and the window
// (if any) that takes the drag back when the cursor comes inside it (see
// FileDropSource).
struct FileDragStart {
  DWORD button = MK_LBUTTON;
  HWND handBack = nullptr;
};

class IFileDrag {
 public:
  virtual ~IFileDrag() = default;
  // Offers the files (whole paths) as CF_HDROP (copy only) in an OLE drag
  // from here; answers the drop effect (DROPEFFECT_NONE when nothing was
  // dropped or the drag was handed back).
  virtual DWORD DragFiles(const std::vector<platform::WholePath>& paths, const FileDragStart& start) = 0;
};

// The tools in use; each defaults to the real one. Tests install doubles
// and put back the real ones with nullptr.
struct ShellTools {
  IFolderBrowser* folderBrowser;
  IFileDialogs* fileDialogs;
  IColorDialog* colorDialog;
  IHelp* help;
  IClipboard* clipboard;
  IFileDrag* fileDrag;
};
ShellTools& Tools();
void SetFolderBrowser(IFolderBrowser* browser);
// The program's texts of the real folder browser: its window caption and
// the prompt of a browser asked for without a title. Empty texts leave the
// system's.
void SetFolderBrowserTexts(const std::string& caption, const std::string& prompt);
void SetFileDialogs(IFileDialogs* dialogs);
void SetColorDialog(IColorDialog* dialog);
void SetHelp(IHelp* help);
// How the real help names the page of a context (the application gives
// HelpPageOf of res/HelpContext.h); without it a context opens the
// contents.
using HelpPageFunction = const char* (*)(unsigned long context);
void SetHelpPages(HelpPageFunction pageOf);
void SetClipboard(IClipboard* clipboard);
void SetFileDrag(IFileDrag* drag);

// The code page 932 path a caller stores or opens for a chosen whole path:
// the path itself where code page 932 holds it, as before; otherwise its
// short form where the volume has one, else the system's conversion
// (PathFallbackCp932).
std::string Cp932PathOf(const platform::WholePath& path);
// The whole path of a code page 932 one.
platform::WholePath WholePathOf(const std::string& cp932Path);

}  // namespace ui
