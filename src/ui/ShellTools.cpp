#include "ui/ShellTools.h"

#include <commdlg.h>
#include <htmlhelp.h>
#include <ole2.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "ui/FileDrag.h"
#include "ui/HtmlHelp.h"
#include "ui/Text.h"

namespace ui {
namespace {

// ---- Folder browser

struct BrowseStart {
  std::wstring folder;
  std::wstring caption;
  bool opened = false;  // BFFM_INITIALIZED came: the dialog was shown
};

int CALLBACK BrowseCallback(HWND hwnd, UINT message, LPARAM, LPARAM data) {
  if (message == BFFM_INITIALIZED) {
    auto* start = reinterpret_cast<BrowseStart*>(data);
    start->opened = true;
    // The shell gives the window no caption of the caller's choosing.
    if (!start->caption.empty()) SetWindowTextW(hwnd, start->caption.c_str());
    if (!start->folder.empty())
      SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(start->folder.c_str()));
  }
  return 0;
}

class ShellFolderBrowser : public IFolderBrowser {
 public:
  BrowseResult Browse(HWND owner, const std::string& title, const platform::WholePath& start) override {
    BrowseStart state;
    state.folder = platform::win::WideOfWhole(start);
    state.caption = Wide(caption.c_str());
    const std::wstring shownPrompt = Wide(title.empty() ? prompt.c_str() : title.c_str());
    wchar_t display[MAX_PATH] = {};
    BROWSEINFOW info = {};
    info.hwndOwner = owner;
    info.pszDisplayName = display;
    info.lpszTitle = shownPrompt.c_str();
    info.ulFlags = BIF_NEWDIALOGSTYLE;  // 0x40
    info.lpfn = &BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(&state);
    // The new-style dialog needs COM on this thread; OLE may be there already.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    LPITEMIDLIST chosen = SHBrowseForFolderW(&info);
    BrowseResult result;
    result.started = state.opened || chosen;
    if (chosen) {
      // Not pszDisplayName: Windows puts only the folder's name there.
      wchar_t path[MAX_PATH] = {};
      if (SHGetPathFromIDListW(chosen, path)) {
        result.chosen = true;
        result.folder = platform::WholePath{Utf8OfWide(path)};
      }
      CoTaskMemFree(chosen);
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return result;
  }

  std::string caption;
  std::string prompt;
};

// ---- Open and save dialogs

class CommonFileDialogs : public IFileDialogs {
 public:
  platform::WholePath Run(HWND owner, const FileDialogRequest& request) override {
    // "name|*.ext|...||" becomes the NUL-separated list; '|' is replaced
    // after the conversion, since in code page 932 it may be a trail byte.
    std::wstring filter = Wide(request.filter.c_str());
    for (wchar_t& c : filter) {
      if (c == L'|') c = L'\0';
    }
    filter.append(2, L'\0');
    const std::wstring title = Wide(request.title.c_str());
    const std::wstring extension = Wide(request.defaultExtension.c_str());
    const std::wstring folder = platform::win::WideOfWhole(request.initialFolder);
    std::wstring file = platform::win::WideOfWhole(request.fileName);
    file.resize(std::max<std::size_t>(file.size() + 1, 1024), L'\0');

    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = request.filter.empty() ? nullptr : filter.c_str();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (request.save && request.overwritePrompt) dialog.Flags |= OFN_OVERWRITEPROMPT;

    // OFN_NOCHANGEDIR is not honoured by every version of the dialog, and
    // Tree.DAT goes by bare name: put the current folder back ourselves.
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    std::wstring current(length, L'\0');
    current.resize(GetCurrentDirectoryW(length, current.data()));
    const BOOL ok = request.save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!current.empty()) SetCurrentDirectoryW(current.c_str());
    return ok ? platform::WholePath{Utf8OfWide(file.c_str())} : platform::WholePath();
  }
};

// ---- Colour dialog

class CommonColorDialog : public IColorDialog {
 public:
  bool Choose(HWND owner, COLORREF* color, bool customColorsShown) override {
    CHOOSECOLORW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.rgbResult = *color;
    dialog.lpCustColors = custom_;
    dialog.Flags = CC_RGBINIT | (customColorsShown ? CC_FULLOPEN : 0);
    if (!ChooseColorW(&dialog)) return false;
    *color = dialog.rgbResult;
    return true;
  }

 private:
  COLORREF custom_[16] = {};  // the user's custom colours, kept for the session
};

// ---- HTML Help

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The full path of the help file; empty when there is none. The program
// runs in the catalogue folder while its help file sits beside it, so a
// bare file name that is not in the current folder is looked for in the
// program's own folder.
std::wstring HelpFilePath(const std::wstring& name) {
  wchar_t full[MAX_PATH] = {};
  if (name.empty()) return std::wstring();
  if (IsFile(name)) return GetFullPathNameW(name.c_str(), MAX_PATH, full, nullptr) ? full : std::wstring();
  if (name.find_first_of(L"\\/:") != std::wstring::npos) return std::wstring();
  const DWORD length = GetModuleFileNameW(nullptr, full, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::wstring();
  std::wstring beside(full);
  beside.resize(beside.find_last_of(L'\\') + 1);
  beside += name;
  return IsFile(beside) ? beside : std::wstring();
}

HelpPageFunction g_helpPages = nullptr;

class HtmlHelpViewer : public IHelp {
 public:
  explicit HtmlHelpViewer(const wchar_t* library) : library_(library) {}
  explicit HtmlHelpViewer(HtmlHelpFunction function) : tried_(true), function_(function) {}
  bool Show(HWND owner, const std::string& file, HelpCommand command, DWORD context) override {
    std::wstring path = HelpFilePath(Wide(file.c_str()));
    if (path.empty()) {
      ui::ShowMessage(platform::MessageKind::kError, "ﾍﾙﾌﾟﾌｧｲﾙ " + file + " が見つかりません。");
      return false;
    }
    const HtmlHelpFunction htmlHelp = Function();
    if (!htmlHelp) {
      ui::ShowMessage(platform::MessageKind::kError,
                      "HTML ﾍﾙﾌﾟ (hhctrl.ocx) が見つからないため、ﾍﾙﾌﾟを表示できません。");
      return false;
    }
    UINT code = HH_DISPLAY_TOC;
    DWORD_PTR data = 0;
    if (command == HelpCommand::kIndex) {
      code = HH_DISPLAY_INDEX;
      data = reinterpret_cast<DWORD_PTR>(L"");
    } else if (command == HelpCommand::kContext && g_helpPages) {
      // By the page's name: the help file carries no usable context map.
      code = HH_DISPLAY_TOPIC;
      path += L"::/" + Wide(g_helpPages(context));
    }
    return htmlHelp(owner, path.c_str(), code, data) != nullptr;
  }

 private:
  // Loaded on first use and kept: unloading hhctrl while a help window is
  // open would crash it.
  HtmlHelpFunction Function() {
    if (!tried_) {
      tried_ = true;
      if (HMODULE library = LoadLibraryW(library_.c_str()))
        function_ = reinterpret_cast<HtmlHelpFunction>(reinterpret_cast<void*>(GetProcAddress(library, "HtmlHelpW")));
    }
    return function_;
  }
  std::wstring library_;
  bool tried_ = false;
  HtmlHelpFunction function_ = nullptr;
};

// ---- Clipboard

bool PutClipboard(UINT format, const void* data, std::size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return false;
  void* target = GlobalLock(block);
  if (!target) {
    GlobalFree(block);
    return false;
  }
  std::memcpy(target, data, size);
  GlobalUnlock(block);
  if (!SetClipboardData(format, block)) {
    GlobalFree(block);
    return false;
  }
  return true;
}

class SystemClipboard : public IClipboard {
 public:
  bool SetText(HWND owner, const std::string& wholeText, const std::string& text) override {
    const std::wstring wide = platform::win::WideOfWhole({wholeText});
    if (!OpenClipboard(owner)) return false;
    const bool emptied = EmptyClipboard() != FALSE;
    // An empty text leaves the clipboard empty: nothing for a paste.
    if (wholeText.empty()) {
      CloseClipboard();
      return emptied;
    }
    // CF_LOCALE tells readers of the synthesised formats the code page.
    const LCID locale = 0x0411;
    const bool ok = PutClipboard(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t)) &&
                    PutClipboard(CF_TEXT, text.c_str(), text.size() + 1) &&
                    PutClipboard(CF_LOCALE, &locale, sizeof(locale));
    CloseClipboard();
    return ok;
  }
};

// ---- Dragging files out

class OleFileDrag : public IFileDrag {
 public:
  DWORD DragFiles(const std::vector<platform::WholePath>& paths, const FileDragStart& start) override {
    if (paths.empty()) return DROPEFFECT_NONE;
    IDataObject* data = NewFileDataObject(paths);
    if (!data) return DROPEFFECT_NONE;
    RECT handBack = {0, 0, 0, 0};
    if (start.handBack) GetWindowRect(start.handBack, &handBack);
    FileDropSource source(start.button, handBack);
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT result = DoDragDrop(data, &source, DROPEFFECT_COPY, &effect);
    data->Release();
    return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
  }
};

ShellFolderBrowser g_folderBrowser;
CommonFileDialogs g_fileDialogs;
CommonColorDialog g_colorDialog;
HtmlHelpViewer g_help(L"hhctrl.ocx");
SystemClipboard g_clipboard;
OleFileDrag g_fileDrag;

}  // namespace

std::unique_ptr<IHelp> NewHtmlHelp(const wchar_t* library) { return std::make_unique<HtmlHelpViewer>(library); }
std::unique_ptr<IHelp> NewHtmlHelp(HtmlHelpFunction function) { return std::make_unique<HtmlHelpViewer>(function); }

ShellTools& Tools() {
  static ShellTools tools = {&g_folderBrowser, &g_fileDialogs, &g_colorDialog, &g_help, &g_clipboard, &g_fileDrag};
  return tools;
}

void SetFolderBrowser(IFolderBrowser* browser) { Tools().folderBrowser = browser ? browser : &g_folderBrowser; }
void SetFolderBrowserTexts(const std::string& caption, const std::string& prompt) {
  g_folderBrowser.caption = caption;
  g_folderBrowser.prompt = prompt;
}
void SetFileDialogs(IFileDialogs* dialogs) { Tools().fileDialogs = dialogs ? dialogs : &g_fileDialogs; }
void SetColorDialog(IColorDialog* dialog) { Tools().colorDialog = dialog ? dialog : &g_colorDialog; }
void SetHelp(IHelp* help) { Tools().help = help ? help : &g_help; }
void SetHelpPages(HelpPageFunction pageOf) { g_helpPages = pageOf; }
void SetClipboard(IClipboard* clipboard) { Tools().clipboard = clipboard ? clipboard : &g_clipboard; }
void SetFileDrag(IFileDrag* drag) { Tools().fileDrag = drag ? drag : &g_fileDrag; }

std::string Cp932PathOf(const platform::WholePath& path) {
  std::string narrow;
  return platform::Utf8ToCp932Fits(path.text, &narrow) ? narrow : platform::PathFallbackCp932(path.text);
}

platform::WholePath WholePathOf(const std::string& cp932Path) {
  return platform::WholePath{platform::Cp932ToUtf8(cp932Path)};
}

}  // namespace ui
