// The ledger dialog (6000): the accounts at the bottom left, a view in the large
// area (the net-value chart, holdings, all transactions or one stock's history)
// with two summary lines above it, and the selected account's remark. It owns
// the ledger's data (CLedgerBook) while it is open and saves it when it closes.
#pragma once

#include "pecunor/AccountList.h"
#include "pecunor/LedgerBook.h"
#include "pecunor/LedgerStore.h"
#include "pecunor/ParamDlg.h"
#include "pecunor/PictureWnd.h"
#include "pecunor/SuiteBinding.h"
#include "pecunor/TransList.h"
#include "platform/classlib/win/ClassLibWin.h"

class CLedgerDlg : public CDialog {
 public:
  explicit CLedgerDlg(const CLedgerPaths& paths = CLedgerPaths(), CWnd* pParent = nullptr);
  ~CLedgerDlg() override;

  // Rebuilds the current view and the summary lines from the records.
  void Refresh();
  int CountSelectedAccounts() const { return m_book.CountSelected(); }
  void ResetRemarkView();

  // ---- files ----
  void LoadStockCurInfo();
  void LoadTransactions();
  bool SaveStockCurInfo();
  bool SaveTransactions();
  void CreateDefaultFeeParameters();
  // 1 done, -1 failed (an existing target is left as it was).
  int WriteBackup(const CString& path);
  // 1 done, otherwise failed.
  int ReadBackup(const CString& path);

  CLedgerBook& Book() { return m_book; }

  // ---- records, from the transaction sheet ----
  // A new record into the selected account, or the modified one in place of
  // the record the sheet was opened on; the views follow.
  void ApplyRecord(const TransactionRecord& r);
  void InsertRecord(const TransactionRecord& r);
  void ModifyRecord(const TransactionRecord& r);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}  // Enter does nothing
  void OnCancel() override;
  void OnAddRecord();
  void OnModifyRecord();
  void OnDeleteRecord();
  void OnBackup();
  void OnRestore();
  void OnNetValue();
  void OnParameters();
  void OnNewAccount();
  void OnModifyAccount();
  void OnDeleteAccount();
  void OnAccountClick(NMHDR* pNMHDR, LRESULT* pResult);
  void OnTransDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  void OnViewChange();
  void OnRemarkChange();
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint() override;

  void KeepOnScreen();
  void RememberLayout();
  void ShowViewArea();
  void SetColumnsForView();
  void RebuildStockViews();
  void ChooseView(int view);
  void ShowRemark(const CString& text, bool enable);
  void ShowSelectedRemark();
  void EnableRecordButtons(bool enable);
  // View 0, refresh, chart rebuilt, large area repainted.
  void RefreshAll();
  // The row of the highlighted transaction's record, null when none is.
  const LedgerEntry* HighlightedEntry() const;
  bool SaveFile(const CString& path, const std::string& bytes);
  // Asks for a file name with the current directory kept (every ledger path is relative to it).
  bool AskFileName(BOOL bOpen, CString& path);

  CLedgerPaths m_paths;
  CLedgerStore m_store;
  CLedgerBook m_book;
  CHostPrice m_host;
  CPictureWnd m_chart;
  CParamDlg m_fees;
  int m_nView = 0;
  int m_bNewRecord = 0;
  LedgerEntry m_modified;  // the row the sheet modifies
  CRect m_initClient, m_initTrans, m_initAccounts, m_initRemark, m_initButtons[3];
  bool m_layoutKnown = false;
  bool m_settingRemark = false;
  CComboBox m_viewBox;
  CAccountList m_accounts;
  CTransList m_trans;
  CString m_remark = "备注";
  DECLARE_MESSAGE_MAP()
};
