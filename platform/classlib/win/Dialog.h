// Dialogs, modal (with our own modal loop, so PreTranslateMessage still runs) and
// modeless, and dialog data exchange.
#pragma once

#include "platform/classlib/win/Wnd.h"

// A modal dialog gets its template in the constructor and runs in DoModal; a modeless one gets it
// from Create. An override of OnInitDialog or OnOK that skips the base method also skips the data
// exchange done there.
class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog();
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  virtual INT_PTR DoModal();
  void EndDialog(int nResult);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // The low word is the ID and the high word is DC_HASDEFID; 0 means no default button.
  DWORD GetDefID() const { return (DWORD)SendMessage(DM_GETDEFID); }
  void SetDefID(UINT nID) { SendMessage(DM_SETDEFID, nID); }
  void NextDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 0, 0); }
  void PrevDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 1, 0); }
  // The last argument, 1, tells the dialog that a window handle is passed, not a direction.
  void GotoDlgCtrl(CWnd* pWndCtrl) { SendMessage(WM_NEXTDLGCTL, (WPARAM)AfxHwndOf(pWndCtrl), 1); }

  // Either a name or a number packed by MAKEINTRESOURCE, so it cannot be read as text unchecked.
  LPCTSTR m_lpszTemplateName;
  UINT m_nIDHelp;
  CWnd* m_pParentWnd;

  static INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);

 protected:
  BOOL CreateFromTemplate(LPCTSTR lpszTemplateName, HWND hWndParent);
  DECLARE_MESSAGE_MAP()
};

// Transfers between controls and members; a value that does not convert shows the
// class library's message, puts the focus on the control and fails the exchange.
class CDataExchange {
 public:
  // Thrown by Fail to leave the whole exchange at once.
  struct Failure {};
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
  HWND PrepareCtrl(int nIDC);
  HWND PrepareEditCtrl(int nIDC);
  [[noreturn]] void Fail();
  // TRUE moves values from controls to members, FALSE from members to controls.
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  // Set by the Prepare methods; Fail and DDV_MaxChars act on this control.
  HWND m_hWndLastControl = nullptr;
  BOOL m_bEditLastControl = FALSE;
};

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
