#include "ui/FileDrag.h"

#include <shlobj.h>

#include <cstring>

#include "ui/Text.h"

namespace ui {

HGLOBAL MakeDropFiles(const std::vector<platform::WholePath>& paths) {
  if (paths.empty()) return nullptr;
  std::wstring list;
  for (const platform::WholePath& path : paths) {
    list += platform::win::WideOfWhole(path);
    list.push_back(L'\0');
  }
  list.push_back(L'\0');
  const std::size_t bytes = list.size() * sizeof(wchar_t);
  HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, sizeof(DROPFILES) + bytes);
  if (!block) return nullptr;
  auto* header = static_cast<DROPFILES*>(block);  // fixed memory: the handle is the address
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), list.data(), bytes);
  return block;
}

namespace {

// tymed is a set of flags, so a request that allows other media besides global memory still
// passes. The other fields must match exactly.
bool IsDropFormat(const FORMATETC* format) {
  return format && format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) &&
         format->dwAspect == DVASPECT_CONTENT && format->lindex == -1;
}

class FileDataObject : public IDataObject {
 public:
  explicit FileDataObject(std::vector<platform::WholePath> paths) : paths_(std::move(paths)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
      *object = static_cast<IDataObject*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (!medium) return E_POINTER;
    if (!IsDropFormat(format)) return DV_E_FORMATETC;
    // A fresh block each time: the receiver frees what it is given.
    HGLOBAL block = MakeDropFiles(paths_);
    // NewFileDataObject refuses an empty list, so no block here means that the allocation failed.
    if (!block) return E_OUTOFMEMORY;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    // Without a release object, ReleaseStgMedium frees the block itself.
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    return IsDropFormat(format) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out) out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
    if (!formats) return E_POINTER;
    *formats = nullptr;
    // Only formats to read are listed, in line with SetData, which takes nothing.
    if (direction != DATADIR_GET) return E_NOTIMPL;
    FORMATETC drop = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return SHCreateStdEnumFmtEtc(1, &drop, formats);
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  virtual ~FileDataObject() = default;
  std::vector<platform::WholePath> paths_;
  ULONG references_ = 1;
};

}  // namespace

IDataObject* NewFileDataObject(const std::vector<platform::WholePath>& paths) {
  if (paths.empty()) return nullptr;
  return new FileDataObject(paths);
}

HRESULT FileDropSource::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropSource)) {
    *object = static_cast<IDropSource*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT FileDropSource::ContinueAt(POINT cursor, BOOL escapePressed, DWORD keyState) const {
  if (cursor.x > handBack_.left && cursor.x < handBack_.right && cursor.y > handBack_.top &&
      cursor.y < handBack_.bottom)
    return DRAGDROP_S_CANCEL;
  if (escapePressed) return DRAGDROP_S_CANCEL;
  return keyState & button_ ? S_OK : DRAGDROP_S_DROP;
}

HRESULT FileDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
  POINT cursor = {0, 0};
  GetCursorPos(&cursor);
  return ContinueAt(cursor, escapePressed, keyState);
}

}  // namespace ui
