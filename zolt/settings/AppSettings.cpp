/*
 * Holds the user's settings and moves them to and from one file that starts with a signature. Load
 * and Save both go through Serialize, where the order of the Exchange calls is the file layout.
 * Load cleans the column sets at once, while other values are checked by their accessors, which
 * put defaults in place of unusable ones; code that reads a member directly misses that step.
 * GetAppSettings hands out the shared object and on first use connects it to the indicator,
 * column-title and chart code, but it does not load the file.
 */
#include "zolt/settings/AppSettings.h"

#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "indicators/IndicatorNames.h"
#include "indicators/IndicatorTable.h"
#include "market/QuoteField.h"
#include "market/SecurityList.h"
#include "zolt/settings/SettingsPlatform.h"

namespace {

const int kDefaultChartOption = 11;
const int kDefaultStartDate = 20020101;

// Each member is read into a value of its own and taken over only when it was
// read completely: a file that ends inside a member leaves that member at its
// default, never half-loaded.
void Exchange(CArchive& ar, int& value) {
  // The Exchange overloads work in both directions, chosen by the archive's mode, so Serialize
  // needs just one list of members for reading and writing.
  if (ar.IsStoring()) {
    ar << value;
  } else {
    int v = 0;
    ar >> v;
    value = v;
  }
}

void Exchange(CArchive& ar, WORD& value) {
  if (ar.IsStoring()) {
    ar << value;
  } else {
    WORD v = 0;
    ar >> v;
    value = v;
  }
}

void Exchange(CArchive& ar, CString& value) {
  if (ar.IsStoring()) {
    ar << value;
  } else {
    CString s;
    ar >> s;
    value = s;
  }
}

void Exchange(CArchive& ar, CStringList& value) {
  if (ar.IsStoring()) {
    value.Serialize(ar);
  } else {
    CStringList list;
    list.Serialize(ar);
    value.RemoveAll();
    value.AddTail(&list);
  }
}

void Exchange(CArchive& ar, CDWordArray& value) {
  if (ar.IsStoring()) {
    value.Serialize(ar);
  } else {
    CDWordArray list;
    list.Serialize(ar);
    value.Copy(list);
  }
}

void Exchange(CArchive& ar, LogFontRecord& value) {
  BYTE bytes[LogFontRecord::kSize];
  if (ar.IsStoring()) {
    value.ToBytes(bytes);
    ar.Write(bytes, sizeof bytes);
  } else {
    // Read reports a short count instead of throwing as the >> operators do. Throwing here sends a
    // cut-off font down the same path as other truncated members, to the handler in ReadFile.
    if (ar.Read(bytes, sizeof bytes) != sizeof bytes)
      AfxThrowArchiveException(CArchiveException::endOfFile);
    value.FromBytes(bytes);
  }
}

// Both ends are included: 1 and 12 give twelve ids. A first id above the last leaves the list
// empty.
void FillRange(CDWordArray& list, int nFirst, int nLast) {
  list.RemoveAll();
  for (int id = nFirst; id <= nLast; ++id) list.Add(static_cast<DWORD>(id));
}

// Each field once, in the order given, and only ids that name one: the quote
// fields and the user's formulas (ids above 9999). One walk, so a set of any
// length costs little; what is left is at most one column per field.
void KeepEachFieldOnce(CDWordArray& list, const CFormulaList& formulas) {
  // Indexed by the field id itself, hence one element more than the highest id.
  bool seen[kFieldHistoricalLow + 1] = {};
  std::unordered_set<DWORD> formulaIds, seenFormulas;
  for (INT_PTR i = 0; i < formulas.GetSize(); ++i) formulaIds.insert(static_cast<DWORD>(formulas[i].GetId()));
  // The list is compacted in place: kept is the next slot to write and never passes i, so no
  // unread id is overwritten. With valid ids 3, 7, 3, 8 the second 3 is skipped, 8 moves to slot
  // 2, and the list is cut to three.
  INT_PTR kept = 0;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    DWORD id = list[i];
    bool keep = false;
    if (id >= kFieldCode && id <= kFieldHistoricalLow) {
      keep = !seen[id];
      seen[id] = true;
    } else if (id >= kFirstFormulaField && formulaIds.count(id)) {
      keep = seenFormulas.insert(id).second;
    }
    if (keep) list[kept++] = id;
  }
  if (kept < list.GetSize()) list.SetSize(kept);
}

void RemoveRepeats(CDWordArray& list) {
  // Walks from the end, so the first of equal values stays and a removal does not shift entries
  // still to be visited: 5, 9, 5 becomes 5, 9.
  for (INT_PTR i = list.GetSize() - 1; i > 0; --i) {
    for (INT_PTR j = 0; j < i; ++j) {
      if (list[j] == list[i]) {
        list.RemoveAt(i);
        break;
      }
    }
  }
}

void RemoveValue(CDWordArray& list, DWORD value) {
  for (INT_PTR i = list.GetSize() - 1; i >= 0; --i)
    if (list[i] == value) list.RemoveAt(i);
}

}  // namespace

// The column and indicator sets start empty and get their defaults when an accessor first asks for
// them. The two checked flags record whether the chart sets have been through that step.
CAppSettings::CAppSettings()
    : m_nFileVersion(kFileVersion),
      m_nReserved1(1),
      m_wReserved2(80),
      m_nReserved3(0),
      m_nChartOption(kDefaultChartOption),
      m_nReserved11(0),
      m_nPriceAdjustMode(1),
      m_nChartViewMode(1),
      m_nStartDate(kDefaultStartDate),
      m_bSubChartChecked(false),
      m_bMainChartChecked(false) {
  for (int& n : m_nReserved4To10) n = -1;
}

CAppSettings::~CAppSettings() = default;

// A member added, dropped or moved here changes the layout in both directions at once, and files
// written before then no longer line up.
void CAppSettings::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The current number is written from a local, so settings read from an older file are still
    // saved under the number that matches this layout.
    int nVersion = kFileVersion;
    Exchange(ar, nVersion);
  } else {
    Exchange(ar, m_nFileVersion);
    // An older file is not read any further: the members keep their present values, and
    // m_nFileVersion keeps the old number, by which ReadFile reports failure. A higher number is
    // read with this same layout.
    if (m_nFileVersion < kFileVersion) return;
  }
  Exchange(ar, m_strReserved1);
  Exchange(ar, m_lstReserved1);
  Exchange(ar, m_nReserved1);
  Exchange(ar, m_strReserved2);
  Exchange(ar, m_wReserved2);
  Exchange(ar, m_strReserved3);
  Exchange(ar, m_strReserved4);
  m_colorSchemes.Serialize(ar);
  Exchange(ar, m_lstReserved2);
  Exchange(ar, m_strReserved5);
  Exchange(ar, m_nReserved3);
  Exchange(ar, m_strReserved6);
  Exchange(ar, m_strReserved7);
  Exchange(ar, m_strReserved8);
  Exchange(ar, m_nChartOption);
  Exchange(ar, m_arrForexShown);
  Exchange(ar, m_arrForexAll);
  Exchange(ar, m_arrFuturesShown);
  Exchange(ar, m_arrFuturesAll);
  for (int& n : m_nReserved4To10) Exchange(ar, n);
  Exchange(ar, m_nReserved11);
  Exchange(ar, m_arrSubChart);
  Exchange(ar, m_arrMainChart);
  Exchange(ar, m_arrIndicatorIds);
  Exchange(ar, m_nPriceAdjustMode);
  Exchange(ar, m_nChartViewMode);
  Exchange(ar, m_nStartDate);
  Exchange(ar, m_listFont);
  Exchange(ar, m_fixedFont);
  m_indicatorSet.Serialize(ar);
}

// The result is FALSE when the file is absent or not read to the end, and members read before a
// failure keep their new values. Formula columns survive the cleaning only if m_formulas already
// holds their formulas, since Serialize does not read that list.
BOOL CAppSettings::Load() {
  // Done before the file is opened, so the built-in schemes are there even when no file can be
  // read.
  m_colorSchemes.ResetToBuiltIns();
  CFile file;
  if (!file.Open(GetFilePath(), CFile::modeRead | CFile::shareDenyWrite)) return FALSE;
  BOOL bRead = ReadFile(file);
  file.Close();
  // A file may hold any ids, repeated or not; the sets are made sound once here.
  for (CDWordArray* list : {&m_arrForexShown, &m_arrForexAll, &m_arrFuturesShown, &m_arrFuturesAll})
    KeepEachFieldOnce(*list, m_formulas);
  return bRead;
}

BOOL CAppSettings::ReadFile(CFile& file) {
  try {
    ULONGLONG nLength = file.GetLength();
    // An empty or oversized file is turned away before anything is parsed.
    if (nLength == 0 || nLength > kMaxFileSize) return FALSE;
    CArchive ar(&file, CArchive::load, 4096);
    char signature[kSignatureLength];
    if (ar.Read(signature, kSignatureLength) != static_cast<UINT>(kSignatureLength)) return FALSE;
    if (std::memcmp(signature, kSignature, kSignatureLength) != 0) return FALSE;
    Serialize(ar);
    return m_nFileVersion >= kFileVersion;
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

// Writes a temporary file beside the target and swaps it in only when complete, so a failed write
// leaves the previous settings file as it was.
BOOL CAppSettings::Save() {
  CString strTarget = GetFilePath();
  CString strTemp = strTarget + ".tmp";
  CFile file;
  if (!file.Open(strTemp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) return FALSE;
  BOOL bWritten = FALSE;
  try {
    CArchive ar(&file, CArchive::store, 4096);
    ar.Write(kSignature, kSignatureLength);
    Serialize(ar);
    // Closed explicitly because this writes out the archive's buffer and may throw, which must
    // happen inside the try. The file itself must also be closed before it can take the target's
    // place.
    ar.Close();
    file.Flush();
    file.Close();
    bWritten = TRUE;
  } catch (CException* e) {
    e->Delete();
    // Abort closes the file without throwing, so the temporary file can be removed below.
    file.Abort();
  }
  if (!bWritten || !ReplaceFileWith(strTemp, strTarget)) {
    std::remove(strTemp);
    return FALSE;
  }
  return TRUE;
}

const CString& CAppSettings::GetHomeDir() {
  // Looked up on first use and then kept; setting an empty directory brings the program directory
  // back at the next call.
  if (m_strHomeDir.IsEmpty()) m_strHomeDir = GetProgramDirectory();
  return m_strHomeDir;
}

void CAppSettings::SetHomeDir(LPCTSTR pszDir) { m_strHomeDir = pszDir; }

// The two parts are joined as they are, so a directory given to SetHomeDir needs the same ending
// as the one from GetProgramDirectory.
CString CAppSettings::GetFilePath() { return GetHomeDir() + kFileName; }

void CAppSettings::ResetColumnDefaults() {
  FillRange(m_arrForexAll, 1, 12);
  FillRange(m_arrFuturesAll, 1, 25);
  // Index n holds id n + 1 at this point, so the four assignments are two swaps: 6 with 13 and 9
  // with 17. The order becomes 1 to 5, 13, 7, 8, 17, 10, 11, 12, 6, 14, 15, 16, 9, 18 to 25, with
  // no id lost or doubled.
  m_arrFuturesAll[5] = 13;
  m_arrFuturesAll[12] = 6;
  m_arrFuturesAll[8] = 17;
  m_arrFuturesAll[16] = 9;
  m_arrForexShown.Copy(m_arrForexAll);
  m_arrFuturesShown.Copy(m_arrFuturesAll);
}

CDWordArray& CAppSettings::GetColumns(CDWordArray& list) {
  // Callers change the sets through the returned list: made sound again (one walk
  // of at most a few dozen ids once loaded), and a set left without a field is
  // the defaults again.
  KeepEachFieldOnce(list, m_formulas);
  // This refills all four sets, not just the one asked for; list refers to one of them, so the
  // caller sees the new content.
  if (list.GetSize() == 0) ResetColumnDefaults();
  return list;
}

CDWordArray& CAppSettings::GetForexShownColumns() { return GetColumns(m_arrForexShown); }
CDWordArray& CAppSettings::GetForexAllColumns() { return GetColumns(m_arrForexAll); }
CDWordArray& CAppSettings::GetFuturesShownColumns() { return GetColumns(m_arrFuturesShown); }
CDWordArray& CAppSettings::GetFuturesAllColumns() { return GetColumns(m_arrFuturesAll); }

CDWordArray& CAppSettings::GetSubChartIndicators() {
  // Defaults are put in at the first call only. A set that the user empties later stays empty
  // instead of getting MACD and KDJ back.
  if (!m_bSubChartChecked) {
    m_bSubChartChecked = true;
    if (m_arrSubChart.GetSize() == 0) {
      m_arrSubChart.Add(kIndicatorMACD);
      m_arrSubChart.Add(kIndicatorKDJ);
      FillRange(m_arrIndicatorIds, 1, kLastIndicatorTypeId);
    }
  }
  // Taken out at every call, because callers can change the set through the returned reference.
  RemoveValue(m_arrSubChart, kIndicatorMA);
  RemoveValue(m_arrSubChart, kIndicatorBOLL);
  return m_arrSubChart;
}

CDWordArray& CAppSettings::GetMainChartIndicators() {
  if (!m_bMainChartChecked) {
    m_bMainChartChecked = true;
    if (m_arrMainChart.GetSize() == 0) m_arrMainChart.Add(kIndicatorMA);
  }
  for (INT_PTR i = m_arrMainChart.GetSize() - 1; i >= 0; --i) {
    DWORD id = m_arrMainChart[i];
    // Only these three may stand in the main chart. Going backwards keeps the remaining indexes
    // valid after a removal.
    if (id != kIndicatorMA && id != kIndicatorBOLL && id != kIndicatorBBI) m_arrMainChart.RemoveAt(i);
  }
  RemoveRepeats(m_arrMainChart);
  return m_arrMainChart;
}

int CAppSettings::GetChartOption() {
  // Both 0 and -1 count as not set. The default is stored as well as returned, so the next Save
  // writes it.
  if (m_nChartOption == 0 || m_nChartOption == -1) m_nChartOption = kDefaultChartOption;
  return m_nChartOption;
}

int CAppSettings::GetStartDate() {
  if (m_nStartDate == 0 || m_nStartDate == -1) m_nStartDate = kDefaultStartDate;
  return m_nStartDate;
}

int CAppSettings::GetPriceAdjustMode() {
  // Checked here as well as in the setter, because Serialize fills the member without going
  // through the setter.
  if (m_nPriceAdjustMode < 1 || m_nPriceAdjustMode > 3) m_nPriceAdjustMode = 1;
  return m_nPriceAdjustMode;
}

void CAppSettings::SetPriceAdjustMode(int nMode) { m_nPriceAdjustMode = (nMode >= 1 && nMode <= 3) ? nMode : 1; }

int CAppSettings::GetChartViewMode() {
  if (m_nChartViewMode < 1 || m_nChartViewMode > 5) m_nChartViewMode = 1;
  return m_nChartViewMode;
}

void CAppSettings::SetChartViewMode(int nMode) { m_nChartViewMode = (nMode >= 1 && nMode <= 5) ? nMode : 1; }

void CAppSettings::GetListFont(LogFontRecord& out) const {
  // An all-zero record means that no font was chosen. The system font is handed out but not
  // stored, so a later change of the system font is followed.
  out = m_listFont.IsAllZero() ? GetSystemMessageFont() : m_listFont;
}

void CAppSettings::GetFixedFont(LogFontRecord& out) const {
  out = m_fixedFont.IsAllZero() ? GetSystemFixedFont() : m_fixedFont;
}

#ifdef _WIN32
void CAppSettings::GetListFont(LOGFONTA& out) const {
  LogFontRecord r;
  GetListFont(r);
  r.ToLogFont(out);
}

void CAppSettings::GetFixedFont(LOGFONTA& out) const {
  LogFontRecord r;
  GetFixedFont(r);
  r.ToLogFont(out);
}
#endif

// The current security is kept by the security list, not here; these calls pass through to it, and
// the mode is ignored.
int CAppSettings::SelectSecurity(int nIndex, int /*nMode*/) { return GetSecurityList().SetCurrent(nIndex); }

int CAppSettings::SelectSecurityByCode(const char* pszCode, int /*nMode*/) {
  return GetSecurityList().SetCurrentByCode(pszCode);
}

int CAppSettings::GetCurrentSecurity(CSecurity* pOut) { return GetSecurityList().GetCurrent(pOut); }

int CAppSettings::SelectPreviousSecurity(CSecurity* pOut) { return GetSecurityList().Previous(pOut); }

int CAppSettings::SelectNextSecurity(CSecurity* pOut) { return GetSecurityList().Next(pOut); }

namespace {

// Restoring every indicator's defaults saves the user's settings at once.
class CUserSettingsWriter : public CIndicatorSettingsWriter {
 public:
  explicit CUserSettingsWriter(CAppSettings& settings) : m_settings(settings) {}
  void SaveSettings() override { m_settings.Save(); }

 private:
  CAppSettings& m_settings;
};

// Column title of a formula column: the title of the user's formula with that
// id, empty when there is none.
CString FormulaColumnTitle(int id) { return GetAppSettings().GetFormulaList().FindById(id).GetTitle(); }

}  // namespace

// The statics are built once, in this order, at the first call: the writer needs the settings it
// refers to, and the hooks need both. The hook setters must not call GetAppSettings themselves, as
// that would enter the initialisation again; FormulaColumnTitle does call it, but is only
// registered here, not run.
CAppSettings& GetAppSettings() {
  static CAppSettings settings;
  static CUserSettingsWriter writer(settings);
  // The quote column table below the settings learns its titles from here: the
  // quote column titles for the fields, the user's formulas for their columns;
  // the charts read their colours and indicators from here.
  static bool bHooksInstalled =
      (SetIndicatorSettingsWriter(&writer), SetColumnTitleSources(&GetQuoteColumnTitle, &FormulaColumnTitle),
       SetChartSettings(&settings), true);
  (void)bHooksInstalled;
  return settings;
}
