/*
 * A small OLE drop target for tests: Drop asks the data object for a CF_HDROP block and keeps its
 * paths as narrow strings, while DragEnter notes which effects the source allowed.
 */
#pragma once

#include <windows.h>

#include <ole2.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "ui/Text.h"

// The paths of a CF_HDROP block, in code page 932.
inline std::vector<std::string> DroppedFiles(HGLOBAL block) {
  std::vector<std::string> files;
  auto* drop = reinterpret_cast<HDROP>(block);
  // The index 0xFFFFFFFF asks for the number of files instead of a path.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    wchar_t path[MAX_PATH] = {};
    DragQueryFileW(drop, i, path, MAX_PATH);
    files.push_back(ui::Narrow(path));
  }
  return files;
}

// A drop target that takes copies and keeps the files it was given.
class FileDropTarget : public IDropTarget {
 public:
  std::vector<std::string> files;
  DWORD offered = 0;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
      *object = static_cast<IDropTarget*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are fixed and nothing deletes the object: whoever creates it must keep it alive
  // while OLE holds it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override {
    // Noted before the mask below leaves only the copy bit.
    offered = *effect;
    *effect &= DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
    *effect &= DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    FORMATETC drop = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    // The paths are copied out before the medium is released. If GetData fails, files keeps its
    // earlier contents.
    if (data->GetData(&drop, &medium) == S_OK) {
      files = DroppedFiles(medium.hGlobal);
      ReleaseStgMedium(&medium);
    }
    *effect &= DROPEFFECT_COPY;
    return S_OK;
  }
};
