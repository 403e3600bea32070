// What the buy, sell and dividend pages share: the market box, the code box
// that finds the stock as it is typed (or picked), its name, and the move to
// the first amount after a pick.
#pragma once

#include "pecunor/EntryPage.h"
#include "pecunor/StockTable.h"

class CStockPage : public CEntryPage {
 public:
  struct Ids {
    int market, date, code, name, firstAmount;
  };
  CStockPage(UINT nIDTemplate, const Ids& ids);

  // The code picker's choice: its code (held form) and name; the market box
  // follows the stock, and takes the focus until the next key.
  void SetCode(const CStockItem& item);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnControl(int id, int code) override;

  // The typed code in the form the ledger holds it, by the market box.
  CString HeldCodeTyped() const;
  int Market() const;
  void SetMarket(int market);
  // The stock was found (or not) after the code or the market changed.
  virtual void OnStockFound(const CString& heldCode, const CString& name) { (void)heldCode, (void)name; }
  virtual void OnStockMissing() {}
  // Checks the code as the page's messages say and gives the stock's entry; -1 told.
  // badLength, unknown: the messages; their titles.
  int CheckedStock(const char* badLength, const char* badLengthTitle, const char* unknown, const char* unknownTitle);
  void FillStock(const TransactionRecord& r);

  Ids m_ids;
  int m_bPicked = 0;  // the picker filled the code in

 private:
  void LookUp();
};
