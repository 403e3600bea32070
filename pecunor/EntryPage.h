// What every page of the transaction sheet shares: its date picker in place of
// the template's placeholder, the Enter and Tab chain from field to field, the
// sheet's OK answered only by the page shown, and the record handed to the
// ledger once the page has found nothing wrong with it.
#pragma once

#include <vector>

#include "pecunor/LedgerRecords.h"
#include "platform/classlib/win/ClassLibWin.h"

class CAddRecord;
class CLedgerBook;
class CLedgerDlg;
struct AccountRecord;

class CEntryPage : public CPropertyPage {
 public:
  CEntryPage(UINT nIDTemplate, int dateId);

  // Shows the record being modified once the page exists.
  void SetRecord(const TransactionRecord& r) {
    m_record = r;
    m_hasRecord = true;
  }

 protected:
  BOOL OnInitDialog() override;
  // Acts only when the page is the one shown: the others agree without acting.
  BOOL OnApply() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // The page's record, or false once the user has been told what is wrong (the
  // focus on the field in question).
  virtual bool Validate(TransactionRecord& r) = 0;
  virtual void FillFromRecord(const TransactionRecord& r) = 0;
  // The fields Enter and Tab step through, in order; at the last, Finish.
  virtual std::vector<int> Chain() const = 0;
  virtual void FinishChain() { FocusOk(); }
  // A notification of one of the page's controls (after the page's own handling).
  virtual void OnControl(int /*id*/, int /*code*/) {}

  CAddRecord* Sheet() const;
  CLedgerDlg* Ledger() const;
  CLedgerBook& Book() const;
  // The account a record goes to: the one of the record being modified, else the selected one.
  AccountRecord* Account() const;
  // The index of the record being modified in its account's array, -1 for a new one.
  int Replaced() const;

  int32_t Date() const;  // YYYYMMDD of the picker
  void SetDate(int32_t yyyymmdd);
  CString Text(int id) const;
  // Text put in a box by the page itself, which the box's own handling ignores.
  void Show(int id, const CString& text);
  void Focus(int id);
  void FocusOk();
  void Tell(const char* text, const char* title, int focusId);
  // Refuses a change that would leave a sale selling more than is held when it
  // comes; true when the record may stand.
  bool CheckLaterSales(const TransactionRecord& r, int focusId);

  CDateTimeCtrl m_date;
  int m_dateId;
  bool m_showing = false;  // the page is filling a box itself
  TransactionRecord m_record;
  bool m_hasRecord = false;
};
