// The shell tools' registry for the ui tests while the program has none of
// its own yet (the build adds this file only then): every tool answers as if
// the user cancelled, and tests install their doubles over it.
#include "ui/ShellTools.h"

namespace ui {
namespace {

class Cancelled : public IFolderBrowser,
                  public IFileDialogs,
                  public IColorDialog,
                  public IHelp,
                  public IClipboard,
                  public IFileDrag {
 public:
  BrowseResult Browse(HWND, const std::string&, const std::string&) override { return BrowseResult{true, false, {}}; }
  std::string Run(HWND, const FileDialogRequest&) override { return std::string(); }
  bool Choose(HWND, COLORREF*) override { return false; }
  bool Show(HWND, const std::string&, HelpCommand, DWORD) override { return false; }
  bool SetText(HWND, const std::string&) override { return false; }
  DWORD DragFiles(const std::vector<std::string>&) override { return 0; }
};

Cancelled& Fallback() {
  static Cancelled fallback;
  return fallback;
}

}  // namespace

ShellTools& Tools() {
  static ShellTools tools = {&Fallback(), &Fallback(), &Fallback(), &Fallback(), &Fallback(), &Fallback()};
  return tools;
}
void SetFolderBrowser(IFolderBrowser* browser) { Tools().folderBrowser = browser ? browser : &Fallback(); }
void SetFileDialogs(IFileDialogs* dialogs) { Tools().fileDialogs = dialogs ? dialogs : &Fallback(); }
void SetColorDialog(IColorDialog* dialog) { Tools().colorDialog = dialog ? dialog : &Fallback(); }
void SetHelp(IHelp* help) { Tools().help = help ? help : &Fallback(); }
void SetClipboard(IClipboard* clipboard) { Tools().clipboard = clipboard ? clipboard : &Fallback(); }
void SetFileDrag(IFileDrag* drag) { Tools().fileDrag = drag ? drag : &Fallback(); }

}  // namespace ui
