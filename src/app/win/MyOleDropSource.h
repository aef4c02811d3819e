#pragma once

#include <windows.h>

#include <ole2.h>

#include <string>
#include <vector>

// The drop source of file drags out of the main window: a drag that comes
// back into the window's rectangle is cancelled as an OLE drag, so the
// window's own dragging takes over again.
class CMyOleDropSource : public IDropSource {
 public:
  CMyOleDropSource() = default;
  virtual ~CMyOleDropSource() = default;

  // Screen coordinates; empty at construction.
  RECT rect = {0, 0, 0, 0};

  // The answer for a cursor position (the drag asks with the current one).
  HRESULT ContinueAt(POINT cursor, BOOL escapePressed, DWORD keyState) const;

  // IDropSource
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }  // lives on the caller's stack
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

 private:
  ULONG references_ = 1;
};

// The list views' file drag out of the main window: the paths as CF_HDROP,
// copy only, with a CMyOleDropSource over window's rectangle; answers the
// drop effect (DROPEFFECT_NONE when nothing was dropped).
DWORD DragFilesOutOf(HWND window, const std::vector<std::string>& paths);
