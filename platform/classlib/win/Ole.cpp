/*
 * Moves global memory blocks between programs through the OLE clipboard and drag and drop. On the
 * giving side, CacheGlobalData stores one block per format, and SetClipboard or DoDragDrop offers
 * them through two COM objects that share one reference count. On the receiving side,
 * COleDataObject asks a data object for a block, and COleDropTarget turns the system's drag calls
 * into calls of its own handlers. AfxOleInit has to succeed before the clipboard and drag calls,
 * and AfxOleTerm comes after them.
 */
#include "platform/classlib/win/Ole.h"

#include <cstring>
#include <vector>

namespace {
BOOL g_bOleStarted = FALSE;

// A copy of a global block, or null.
HGLOBAL CopyGlobal(HGLOBAL hSource) {
  // GlobalSize may be larger than the size first asked for, so a copy can carry extra bytes at its
  // end; readers must not take the block size as the exact length of the data.
  SIZE_T size = ::GlobalSize(hSource);
  const void* from = ::GlobalLock(hSource);
  if (from == nullptr) return nullptr;
  HGLOBAL hCopy = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, size);
  void* to = hCopy != nullptr ? ::GlobalLock(hCopy) : nullptr;
  if (to != nullptr) {
    std::memcpy(to, from, size);
    ::GlobalUnlock(hCopy);
  } else if (hCopy != nullptr) {
    ::GlobalFree(hCopy);
    hCopy = nullptr;
  }
  ::GlobalUnlock(hSource);
  return hCopy;
}

// The one kind of request the data source can serve: whole content in global memory, for no
// special device. fe->tymed is a set of bits, so a caller that also accepts other media still
// passes.
bool IsHGlobalFormat(const FORMATETC* fe) {
  return fe != nullptr && fe->ptd == nullptr && (fe->tymed & TYMED_HGLOBAL) && fe->dwAspect == DVASPECT_CONTENT &&
         fe->lindex == -1;
}

// The formats of a data source, one at a time.
struct FormatEnumerator final : IEnumFORMATETC {
  // Starts at 1 for the caller of EnumFormatEtc or Clone, who ends the object with Release.
  LONG refs = 1;
  std::vector<CLIPFORMAT> formats;
  ULONG next = 0;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_IEnumFORMATETC) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG n = --refs;
    if (n == 0) delete this;
    return n;
  }
  HRESULT STDMETHODCALLTYPE Next(ULONG celt, FORMATETC* rgelt, ULONG* pceltFetched) override {
    ULONG fetched = 0;
    // Stops at whichever ends first, the request or the list: asked for 5 with 3 formats left, it
    // fills 3 and returns S_FALSE.
    while (fetched < celt && next < formats.size()) {
      FORMATETC& fe = rgelt[fetched++];
      fe.cfFormat = formats[next++];
      fe.ptd = nullptr;
      fe.dwAspect = DVASPECT_CONTENT;
      fe.lindex = -1;
      fe.tymed = TYMED_HGLOBAL;
    }
    if (pceltFetched != nullptr) *pceltFetched = fetched;
    return fetched == celt ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG celt) override {
    next += celt;
    // Running past the end stops at the end: with 3 formats and next at 2, skipping 5 leaves next
    // at 3 and returns S_FALSE.
    if (next > formats.size()) {
      next = (ULONG)formats.size();
      return S_FALSE;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    next = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** ppenum) override {
    FormatEnumerator* copy = new FormatEnumerator;
    copy->formats = formats;
    // The copy goes on from the same place, and from then on the two advance separately.
    copy->next = next;
    *ppenum = copy;
    return S_OK;
  }
};

}  // namespace

// ---------------------------------------------------------------- start and end

BOOL AfxOleInit() {
  // Calls are not counted: however often this succeeds, a single AfxOleTerm ends OLE.
  if (g_bOleStarted) return TRUE;
  if (FAILED(::OleInitialize(nullptr))) return FALSE;
  g_bOleStarted = TRUE;
  return TRUE;
}

BOOL AfxOleIsInitialized() { return g_bOleStarted; }

void AfxOleTerm() {
  if (!g_bOleStarted) return;
  // Data the program put on the clipboard is rendered into it before the
  // program's objects go.
  ::OleFlushClipboard();
  ::OleUninitialize();
  g_bOleStarted = FALSE;
}

// ---------------------------------------------------------------- COleDataSource

struct COleDataSource::DataObject : IDataObject {
  COleDataSource* owner;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) override;
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* pformatetc) override;
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* pformatetcOut) override {
    if (pformatetcOut != nullptr) pformatetcOut->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenum) override;
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
};

struct COleDataSource::DropSource : IDropSource {
  COleDataSource* owner;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState) override {
    // Escape is tested first, so it cancels even when the button is released at the same moment.
    // Only the left button keeps a drag going.
    if (fEscapePressed) return DRAGDROP_S_CANCEL;
    if (!(grfKeyState & MK_LBUTTON)) return DRAGDROP_S_DROP;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

struct COleDataSource::Impl {
  // The creator holds this first reference. Both COM objects are members of Impl and count here,
  // so a reference to either keeps the whole source with its blocks alive.
  LONG refs = 1;
  DataObject dataObject;
  DropSource dropSource;
  struct Entry {
    CLIPFORMAT format;
    HGLOBAL hGlobal;
  };
  std::vector<Entry> entries;
  const Entry* Find(CLIPFORMAT format) const {
    for (const Entry& e : entries)
      if (e.format == format) return &e;
    return nullptr;
  }
};

HRESULT COleDataSource::DataObject::QueryInterface(REFIID riid, void** ppv) {
  // Either object can be asked for either interface; IID_IUnknown leads to the data object in both
  // cases, as COM demands one identity per object.
  if (riid == IID_IUnknown || riid == IID_IDataObject) {
    *ppv = static_cast<IDataObject*>(this);
  } else if (riid == IID_IDropSource) {
    *ppv = static_cast<IDropSource*>(&owner->m_pImpl->dropSource);
  } else {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}
ULONG COleDataSource::DataObject::AddRef() { return ++owner->m_pImpl->refs; }
ULONG COleDataSource::DataObject::Release() {
  // The new count is worked out beforehand, because InternalRelease may delete the owner and this
  // object with it; no member may be touched after that call.
  ULONG n = (ULONG)owner->m_pImpl->refs - 1;
  owner->InternalRelease();
  return n;
}

HRESULT COleDataSource::DataObject::GetData(FORMATETC* fe, STGMEDIUM* medium) {
  if (!IsHGlobalFormat(fe) || medium == nullptr) return DV_E_FORMATETC;
  const Impl::Entry* e = owner->m_pImpl->Find(fe->cfFormat);
  if (e == nullptr) return DV_E_FORMATETC;
  // The receiver gets its own copy, so the cached block can serve further requests. The null
  // pUnkForRelease below tells the receiver to free that copy itself.
  HGLOBAL hCopy = CopyGlobal(e->hGlobal);
  if (hCopy == nullptr) return E_OUTOFMEMORY;
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = hCopy;
  medium->pUnkForRelease = nullptr;
  return S_OK;
}

HRESULT COleDataSource::DataObject::QueryGetData(FORMATETC* fe) {
  if (!IsHGlobalFormat(fe)) return DV_E_FORMATETC;
  return owner->m_pImpl->Find(fe->cfFormat) != nullptr ? S_OK : DV_E_FORMATETC;
}

HRESULT COleDataSource::DataObject::EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenum) {
  if (ppenum == nullptr) return E_POINTER;
  *ppenum = nullptr;
  if (dwDirection != DATADIR_GET) return E_NOTIMPL;
  FormatEnumerator* e = new FormatEnumerator;
  // The formats are copied, so the enumerator stays valid even if the source changes or goes away.
  for (const Impl::Entry& entry : owner->m_pImpl->entries) e->formats.push_back(entry.format);
  *ppenum = e;
  return S_OK;
}

HRESULT COleDataSource::DropSource::QueryInterface(REFIID riid, void** ppv) {
  // Delegating to the data object keeps the identity and the count common to both interfaces.
  return owner->m_pImpl->dataObject.QueryInterface(riid, ppv);
}
ULONG COleDataSource::DropSource::AddRef() { return owner->m_pImpl->dataObject.AddRef(); }
ULONG COleDataSource::DropSource::Release() { return owner->m_pImpl->dataObject.Release(); }

COleDataSource::COleDataSource() : m_pImpl(new Impl) {
  // The COM objects reach the entries and the count through owner, so it is set before anyone can
  // obtain them.
  m_pImpl->dataObject.owner = this;
  m_pImpl->dropSource.owner = this;
}

COleDataSource::~COleDataSource() {
  for (const Impl::Entry& e : m_pImpl->entries) ::GlobalFree(e.hGlobal);
  delete m_pImpl;
}

// Takes ownership of hGlobal, which the caller must no longer free. A block given for a format
// already present replaces the old one, so each format occurs once and keeps its place in the
// order offered.
void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal) {
  for (Impl::Entry& e : m_pImpl->entries) {
    if (e.format == cfFormat) {
      ::GlobalFree(e.hGlobal);
      e.hGlobal = hGlobal;
      return;
    }
  }
  m_pImpl->entries.push_back({cfFormat, hGlobal});
}

// Adds no reference: a caller that keeps the pointer has to call AddRef.
IDataObject* COleDataSource::GetDataObject() { return &m_pImpl->dataObject; }

void COleDataSource::SetClipboard() {
  ::OleSetClipboard(&m_pImpl->dataObject);
  // Gives up the creator's reference, leaving the clipboard's to keep the source alive. If the
  // clipboard took none, the object is deleted here, so it must come from new and must not be used
  // after SetClipboard.
  InternalRelease();
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects) {
  DWORD effect = DROPEFFECT_NONE;
  // Runs until the drop or the cancel. Unlike SetClipboard it leaves the creator's reference in
  // place, so the creator still has to call InternalRelease.
  HRESULT hr = ::DoDragDrop(&m_pImpl->dataObject, &m_pImpl->dropSource, dwEffects, &effect);
  // The effect counts only after a real drop; a cancelled or failed drag reports DROPEFFECT_NONE,
  // so a caller that moves data does not delete its original.
  return hr == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

void COleDataSource::InternalRelease() {
  if (--m_pImpl->refs == 0) delete this;
}

// ---------------------------------------------------------------- COleDataObject

BOOL COleDataObject::AttachClipboard() {
  Release();
  IDataObject* p = nullptr;
  if (FAILED(::OleGetClipboard(&p)) || p == nullptr) return FALSE;
  // OleGetClipboard returns a pointer that already carries a reference; TRUE makes Release give it
  // back.
  Attach(p, TRUE);
  return TRUE;
}

// Adds no reference. With bAutoRelease TRUE it takes over one that the caller already holds; with
// FALSE the data object must outlive its use here.
void COleDataObject::Attach(IDataObject* pDataObject, BOOL bAutoRelease) {
  Release();
  m_pDataObject = pDataObject;
  m_bAutoRelease = bAutoRelease;
}

void COleDataObject::Release() {
  if (m_pDataObject != nullptr && m_bAutoRelease) m_pDataObject->Release();
  m_pDataObject = nullptr;
  m_bAutoRelease = FALSE;
}

namespace {
// Builds the same request that IsHGlobalFormat accepts, so a COleDataSource can serve a
// COleDataObject.
FORMATETC HGlobalFormat(CLIPFORMAT cfFormat) {
  FORMATETC fe = {cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  return fe;
}
}  // namespace

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat) const {
  if (m_pDataObject == nullptr) return FALSE;
  FORMATETC fe = HGlobalFormat(cfFormat);
  return m_pDataObject->QueryGetData(&fe) == S_OK;
}

// The caller owns the block returned and has to free it; null means that the format is missing or
// the data could not be fetched or copied.
HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat) const {
  if (m_pDataObject == nullptr) return nullptr;
  FORMATETC fe = HGlobalFormat(cfFormat);
  STGMEDIUM medium = {};
  if (FAILED(m_pDataObject->GetData(&fe, &medium))) return nullptr;
  // A provider may answer with another medium than the one asked for; it is released here, since
  // only a global block can be returned.
  if (medium.tymed != TYMED_HGLOBAL) {
    ::ReleaseStgMedium(&medium);
    return nullptr;
  }
  // A block that its provider frees is copied; one handed over is ours.
  if (medium.pUnkForRelease == nullptr) return medium.hGlobal;
  HGLOBAL hCopy = CopyGlobal(medium.hGlobal);
  ::ReleaseStgMedium(&medium);
  return hCopy;
}

// ---------------------------------------------------------------- COleDropTarget

// Lives with its COleDropTarget: the references only count the system's holds.
struct COleDropTarget::DropTarget final : IDropTarget {
  COleDropTarget* owner;
  // Starts at 0 and Release deletes nothing at 0, because COleDropTarget creates and deletes this
  // object.
  LONG refs = 0;
  COleDataObject data;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_IDropTarget) {
      *ppv = static_cast<IDropTarget*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }

  CPoint ClientPoint(POINTL pt) const {
    POINT p = {pt.x, pt.y};
    // OLE reports screen coordinates, while the handlers get client coordinates of the registered
    // window.
    if (owner->m_pWnd != nullptr) ::ScreenToClient(owner->m_pWnd->m_hWnd, &p);
    return CPoint(p);
  }
  DWORD Allowed(DROPEFFECT effect, const DWORD* pdwEffect) const {
    // Keeps only what the source permits, but lets the scroll bit through: a handler wanting MOVE
    // (2) from a source that permits COPY (1) ends with 0, no drop.
    return pdwEffect != nullptr ? (effect & (*pdwEffect | DROPEFFECT_SCROLL)) : effect;
  }
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override {
    // Attach takes over a reference without adding one, so it is added here; data then lasts
    // through the DragOver calls until DragLeave or Drop.
    if (pDataObj != nullptr) pDataObj->AddRef();
    data.Attach(pDataObj, TRUE);
    DROPEFFECT effect = owner->OnDragEnter(owner->m_pWnd, &data, grfKeyState, ClientPoint(pt));
    if (pdwEffect != nullptr) *pdwEffect = Allowed(effect, pdwEffect);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override {
    CPoint point = ClientPoint(pt);
    DROPEFFECT effect = owner->OnDragScroll(owner->m_pWnd, grfKeyState, point);
    // While the scroll handler reports scrolling, OnDragOver is not asked and the scroll effect
    // stands.
    if (!(effect & DROPEFFECT_SCROLL)) effect = owner->OnDragOver(owner->m_pWnd, &data, grfKeyState, point);
    if (pdwEffect != nullptr) *pdwEffect = Allowed(effect, pdwEffect);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override {
    owner->OnDragLeave(owner->m_pWnd);
    data.Release();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override {
    if (pDataObj != nullptr) pDataObj->AddRef();
    data.Attach(pDataObj, TRUE);
    CPoint point = ClientPoint(pt);
    // The effect the last move agreed on decides the drop.
    DROPEFFECT effect = owner->OnDragOver(owner->m_pWnd, &data, grfKeyState, point);
    // Unlike Allowed, this also removes the scroll bit, so a handler that answers only with
    // scrolling gets no drop.
    if (pdwEffect != nullptr) effect &= *pdwEffect;
    BOOL dropped = effect != DROPEFFECT_NONE && owner->OnDrop(owner->m_pWnd, &data, effect, point);
    // A refused drop ends like a drag that left the window, so OnDragLeave can clear whatever the
    // handlers set up or drew.
    if (!dropped) owner->OnDragLeave(owner->m_pWnd);
    if (pdwEffect != nullptr) *pdwEffect = dropped ? effect : DROPEFFECT_NONE;
    // Handlers must not keep the pointer to data, since it is emptied as soon as the drop is over.
    data.Release();
    return S_OK;
  }
};

COleDropTarget::COleDropTarget() : m_pTarget(new DropTarget), m_pWnd(nullptr) { m_pTarget->owner = this; }

COleDropTarget::~COleDropTarget() {
  // The system has to let go of the target before it is deleted, or it could call a dead object.
  Revoke();
  delete m_pTarget;
}

BOOL COleDropTarget::Register(CWnd* pWnd) {
  // One target serves one window at a time, and that window must already exist; Revoke makes the
  // target free for another.
  if (m_pWnd != nullptr || pWnd == nullptr || pWnd->m_hWnd == nullptr) return FALSE;
  if (FAILED(::RegisterDragDrop(pWnd->m_hWnd, m_pTarget))) return FALSE;
  m_pWnd = pWnd;
  return TRUE;
}

void COleDropTarget::Revoke() {
  if (m_pWnd == nullptr) return;
  // Reads the handle through m_pWnd, so the CWnd object must outlive the registration. If its
  // window is already gone, only the pointer is cleared.
  if (m_pWnd->m_hWnd != nullptr) ::RevokeDragDrop(m_pWnd->m_hWnd);
  m_pWnd = nullptr;
}

// The defaults turn down any drag: with DROPEFFECT_NONE from OnDragOver, Drop does not reach
// OnDrop.
DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
// No scroll bit here means that each move goes on to OnDragOver.
DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }
