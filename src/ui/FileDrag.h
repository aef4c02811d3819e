#pragma once

#include <windows.h>

#include <ole2.h>

#include <string>
#include <vector>

namespace ui {

// The file-drop block (CF_HDROP) for the paths: a DROPFILES header, then
// each path as UTF-16 with its NUL, then one more NUL. Fixed memory, or
// nullptr for no paths.
HGLOBAL MakeDropFiles(const std::vector<std::string>& paths);

// A data object that offers the paths as CF_HDROP only (one reference,
// owned by the caller); nullptr for no paths.
IDataObject* NewFileDataObject(const std::vector<std::string>& paths);

// The plain drop source of a drag with either mouse button: Escape or the
// other button cancels, releasing the button drops.
class FileDropSource : public IDropSource {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }  // lives on the caller's stack
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

 private:
  ULONG references_ = 1;
};

}  // namespace ui
