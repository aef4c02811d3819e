#pragma once

#include <windows.h>

#include <ole2.h>

#include <string>
#include <vector>

#include "platform/WholePath.h"

namespace ui {

// The file-drop block (CF_HDROP) for the whole paths: a DROPFILES header,
// then each path as UTF-16 with its NUL, then one more NUL. Fixed memory, or
// nullptr for no paths.
HGLOBAL MakeDropFiles(const std::vector<platform::WholePath>& paths);

// A data object that offers the paths as CF_HDROP only (one reference,
// owned by the caller); nullptr for no paths.
IDataObject* NewFileDataObject(const std::vector<platform::WholePath>& paths);

// The drop source of every file drag out of a window: Escape cancels,
// releasing the button that started the drag drops, other buttons and keys
// change nothing. A drag given a hand-back rectangle (screen coordinates)
// also ends undropped when the cursor comes strictly inside it, so that the
// window whose own drag went out as files takes it back; an empty one never
// does.
class FileDropSource : public IDropSource {
 public:
  explicit FileDropSource(DWORD button = MK_LBUTTON, RECT handBack = {0, 0, 0, 0})
      : button_(button), handBack_(handBack) {}

  // The answer for a cursor position (the drag asks with the current one).
  HRESULT ContinueAt(POINT cursor, BOOL escapePressed, DWORD keyState) const;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }  // lives on the caller's stack
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

 private:
  DWORD button_;
  RECT handBack_;
  ULONG references_ = 1;
};

}  // namespace ui
