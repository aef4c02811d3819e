// Stands in for the window tools until their real implementations land
// (src/ui/ShellTools.cpp): no tool is installed, tests install doubles.
// Remove this file when merging the real one.

#include "ui/ShellTools.h"

namespace ui {

ShellTools& Tools() {
  static ShellTools tools = {};
  return tools;
}
void SetFolderBrowser(IFolderBrowser* browser) { Tools().folderBrowser = browser; }
void SetFileDialogs(IFileDialogs* dialogs) { Tools().fileDialogs = dialogs; }
void SetColorDialog(IColorDialog* dialog) { Tools().colorDialog = dialog; }
void SetHelp(IHelp* help) { Tools().help = help; }
void SetClipboard(IClipboard* clipboard) { Tools().clipboard = clipboard; }
void SetFileDrag(IFileDrag* drag) { Tools().fileDrag = drag; }

}  // namespace ui
