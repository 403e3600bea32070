// The user's settings: colour schemes, the column sets of the quote lists, the
// indicators of the K-line chart and their parameters, chart options and two
// fonts, kept in the settings file "VTLZOLT" beside the program; beside them
// the current security (held by the master security list) and the user's
// formulas, which are not saved.
#pragma once

#include "charts/ChartSettings.h"
#include "indicators/Formula.h"
#include "indicators/IndicatorSet.h"
#include "market/Security.h"
#include "platform/classlib/base/ClassLib.h"
#include "zolt/settings/ColorSchemeList.h"
#include "zolt/settings/LogFontRecord.h"

// The charts read their colours, indicators and options through IChartSettings.
class CAppSettings : public IChartSettings {
 public:
  static constexpr int kFileVersion = 0x20051017;
  static constexpr int kSignatureLength = 7;
  static constexpr char kSignature[] = "VTLZOLT";
  static constexpr char kFileName[] = "VTLZOLT";
  // A larger file is not a settings file of ours and is not read.
  static constexpr ULONGLONG kMaxFileSize = 524288;

  CAppSettings();
  ~CAppSettings() override;

  // Every member after the signature, in file order. A load that stops early
  // keeps what was read completely and the defaults for the rest.
  virtual void Serialize(CArchive& ar);

  // The colour schemes become the four built-ins, then the file is read over
  // them. TRUE when the whole file was read; no problem is ever shown.
  BOOL Load();
  // Writes the whole file beside the old one and replaces it only when that
  // worked, so a failed save leaves the user's previous settings in place.
  BOOL Save();

  // Directory of the program file with its trailing backslash; the prefix of
  // every data path. Computed on first use unless set before.
  const CString& GetHomeDir();
  void SetHomeDir(LPCTSTR pszDir);
  CString GetFilePath();

  COLORREF GetColor(int nIndex) override { return m_colorSchemes.GetColor(nIndex); }
  const CColorSchemeList& GetColorSchemes() const { return m_colorSchemes; }

  // Quote-list columns (quote field ids). Each list keeps each field once, and
  // only ids that name a field (a quote field or one of the user's formulas); a
  // list asked for that is empty then resets all four lists; the list itself is
  // returned.
  void ResetColumnDefaults();
  CDWordArray& GetForexShownColumns();
  CDWordArray& GetForexAllColumns();
  CDWordArray& GetFuturesShownColumns();
  CDWordArray& GetFuturesAllColumns();

  // K-line chart indicators (indicator ids), given their defaults on the first
  // call of the run when empty.
  CDWordArray& GetSubChartIndicators() override;
  CDWordArray& GetMainChartIndicators() override;

  int GetChartOption();
  int GetStartDate();
  int GetPriceAdjustMode() override;
  void SetPriceAdjustMode(int nMode) override;
  int GetChartViewMode() override;
  void SetChartViewMode(int nMode) override;

  // A record of all zero bytes stands for "the system's font".
  void GetListFont(LogFontRecord& out) const;
  void GetFixedFont(LogFontRecord& out) const;
#ifdef _WIN32
  void GetListFont(LOGFONTA& out) const;
  void GetFixedFont(LOGFONTA& out) const;
#endif

  // The user's indicator parameters, which the charts copy.
  CIndicatorSet& GetIndicatorSet() override { return m_indicatorSet; }
  // The user's formulas of quote-list columns; held for the run, not saved.
  CFormulaList& GetFormulaList() { return m_formulas; }

  // The current security, shared by every view, is the current record of the
  // master security list; these are that list's operations. The mode that
  // some callers pass has no effect.
  int SelectSecurity(int nIndex, int nMode = 0);
  int SelectSecurityByCode(const char* pszCode, int nMode = 0);
  int GetCurrentSecurity(CSecurity* pOut);
  int SelectPreviousSecurity(CSecurity* pOut);
  int SelectNextSecurity(CSecurity* pOut);

 private:
  CAppSettings(const CAppSettings&) = delete;
  CAppSettings& operator=(const CAppSettings&) = delete;

  CDWordArray& GetColumns(CDWordArray& list);
  BOOL ReadFile(CFile& file);

  // In file order.
  int m_nFileVersion;
  CString m_strReserved1;
  CStringList m_lstReserved1;
  int m_nReserved1;
  CString m_strReserved2;
  WORD m_wReserved2;
  CString m_strReserved3;
  CString m_strHomeDir;  // not stored
  CString m_strReserved4;
  CColorSchemeList m_colorSchemes;
  CStringList m_lstReserved2;
  CString m_strReserved5;
  int m_nReserved3;
  CString m_strReserved6;
  CString m_strReserved7;
  CString m_strReserved8;
  int m_nChartOption;
  CDWordArray m_arrForexShown;
  CDWordArray m_arrForexAll;
  CDWordArray m_arrFuturesShown;
  CDWordArray m_arrFuturesAll;
  CFormulaList m_formulas;  // not stored
  int m_nReserved4To10[7];
  int m_nReserved11;
  CDWordArray m_arrSubChart;
  CDWordArray m_arrMainChart;
  CDWordArray m_arrIndicatorIds;
  int m_nPriceAdjustMode;
  int m_nChartViewMode;
  int m_nStartDate;
  LogFontRecord m_listFont;
  LogFontRecord m_fixedFont;
  CIndicatorSet m_indicatorSet;

  bool m_bSubChartChecked;
  bool m_bMainChartChecked;
};

CAppSettings& GetAppSettings();
