// OLE on the GUI thread: the clipboard and drag and drop of plain text (a data
// source, a data object that reads what another window offers, a drop target).
#pragma once

#include <windows.h>
#include <ole2.h>

#include "platform/classlib/win/CmdTarget.h"
#include "platform/classlib/win/Wnd.h"

typedef DWORD DROPEFFECT;

// OLE for the calling thread; FALSE when it cannot start. Once started here it
// ends at the program's exit (AfxOleTerm), after the clipboard has been
// flushed, so text copied to it outlives the program.
BOOL AfxOleInit();
BOOL AfxOleIsInitialized();
// Flushes the clipboard and ends what AfxOleInit started; the program's entry
// calls it after the message loop, tests may call it themselves.
void AfxOleTerm();

// Data offered to the clipboard or a drag: global memory blocks by format.
// Reference counted: the creator holds the first reference and gives it up
// with InternalRelease; the clipboard keeps its own while it holds the data.
class COleDataSource : public CCmdTarget {
 public:
  COleDataSource();

  // The source owns hGlobal from now on.
  void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal);
  // Puts the data on the clipboard and hands the creator's reference to it.
  void SetClipboard();
  // A modal drag of the data; the effect the drop target chose, or
  // DROPEFFECT_NONE.
  DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE);
  void InternalRelease();

  IDataObject* GetDataObject();

 protected:
  ~COleDataSource() override;

 private:
  struct DataObject;
  struct DropSource;
  struct Impl;
  Impl* m_pImpl;
};

// What a clipboard or a drag offers, read through its data object.
class COleDataObject {
 public:
  COleDataObject() : m_pDataObject(nullptr), m_bAutoRelease(FALSE) {}
  ~COleDataObject() { Release(); }
  COleDataObject(const COleDataObject&) = delete;
  COleDataObject& operator=(const COleDataObject&) = delete;

  BOOL AttachClipboard();
  void Attach(IDataObject* pDataObject, BOOL bAutoRelease = TRUE);
  void Release();
  BOOL IsDataAvailable(CLIPFORMAT cfFormat) const;
  // A copy of the data in a new global block owned by the caller, or null.
  HGLOBAL GetGlobalData(CLIPFORMAT cfFormat) const;

 private:
  IDataObject* m_pDataObject;
  BOOL m_bAutoRelease;
};

// A window that takes drops: the handlers see points in its client area and
// the key state as MK_ flags.
class COleDropTarget : public CCmdTarget {
 public:
  COleDropTarget();
  ~COleDropTarget() override;

  BOOL Register(CWnd* pWnd);
  void Revoke();
  CWnd* GetWindow() const { return m_pWnd; }

  virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual void OnDragLeave(CWnd* pWnd);
  virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
  // Asked before each move over the window; an answer with DROPEFFECT_SCROLL
  // stands for the move, any other lets OnDragOver decide.
  virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

 private:
  struct DropTarget;
  DropTarget* m_pTarget;
  CWnd* m_pWnd;
  friend struct DropTarget;
};
