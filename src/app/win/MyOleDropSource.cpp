/*
 * Runs a copy-only OLE drag of files and ends it once the cursor is inside the source window's
 * rectangle. DragFilesOutOf fills in the rectangle before DoDragDrop, which calls back
 * QueryContinueDrag until ContinueAt answers something other than S_OK.
 */
#include "app/win/MyOleDropSource.h"

#include "ui/FileDrag.h"

HRESULT CMyOleDropSource::ContinueAt(POINT cursor, BOOL escapePressed, DWORD keyState) const {
  // Tested before the buttons, so a release inside the rectangle cancels instead of dropping. The
  // edges are outside: with left 100, x = 100 goes on and x = 101 can cancel.
  if (cursor.x > rect.left && cursor.x < rect.right && cursor.y > rect.top && cursor.y < rect.bottom) {
    return DRAGDROP_S_CANCEL;
  }
  // The usual answers: cancel on Escape, drop when the buttons are up.
  if (escapePressed) return DRAGDROP_S_CANCEL;
  if (!(keyState & (MK_LBUTTON | MK_RBUTTON))) return DRAGDROP_S_DROP;
  return S_OK;
}

HRESULT CMyOleDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
  POINT cursor = {0, 0};
  GetCursorPos(&cursor);
  return ContinueAt(cursor, escapePressed, keyState);
}

HRESULT CMyOleDropSource::QueryInterface(REFIID iid, void** object) {
  if (iid == IID_IUnknown || iid == IID_IDropSource) {
    *object = static_cast<IDropSource*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

DWORD DragFilesOutOf(HWND window, const std::vector<std::string>& paths) {
  IDataObject* data = ui::NewFileDataObject(paths);
  if (!data) return DROPEFFECT_NONE;
  CMyOleDropSource source;
  GetWindowRect(window, &source.rect);
  DWORD effect = DROPEFFECT_NONE;
  const HRESULT result = DoDragDrop(data, &source, DROPEFFECT_COPY, &effect);
  data->Release();
  return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}
