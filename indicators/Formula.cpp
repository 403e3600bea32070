#include "indicators/Formula.h"

#include <cstring>

#include "market/QuoteField.h"
#include "market/Security.h"

namespace {

const int kFirstColumn = 1;
const int kLastColumn = kQuoteColumnCount - 1;
const int kExpectedQuoteVariables = 25;

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsWordChar(unsigned char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }
// Characters that would run into one word or number if nothing stood between them.
bool Joins(unsigned char c) { return IsWordChar(c) || c == '.'; }
bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Length of the character at i: two bytes for a GBK lead byte with a byte after it.
int CharLength(const char* s, int n, int i) {
  return IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < n ? 2 : 1;
}

// The text without blanks, tabs, line ends and ":". Where dropping a blank
// would run two words or numbers into one ("7 MOD 3"), one blank stays.
CString StripBlanks(const CString& text) {
  CString out;
  const char* s = text;
  const int n = text.GetLength();
  bool lastJoins = false;  // the last character written could join the next
  bool pendingBlank = false;
  for (int i = 0; i < n;) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int len = CharLength(s, n, i);
    if (len == 1 && IsBlank(c)) {
      pendingBlank = true;
    } else if (len == 1 && c == ':') {
      // dropped; it neither separates nor joins
    } else {
      const bool joins = len == 1 && Joins(c);
      if (pendingBlank && lastJoins && joins) out += ' ';
      pendingBlank = false;
      out.Append(s + i, len);
      lastJoins = joins;
    }
    i += len;
  }
  return out;
}

// Every occurrence of title (on character boundaries) becomes name, set apart by
// a blank from a word character on either side so that it stays a word.
void ReplaceTitle(CString& text, const CString& title, LPCTSTR name) {
  const char* s = text;
  const int n = text.GetLength();
  const int t = title.GetLength();
  if (t == 0) return;
  CString out;
  bool replaced = false;
  bool lastJoins = false;
  for (int i = 0; i < n;) {
    if (i + t <= n && std::memcmp(s + i, static_cast<const char*>(title), t) == 0) {
      if (lastJoins) out += ' ';
      out += name;
      i += t;
      lastJoins = true;
      if (i < n && Joins(static_cast<unsigned char>(s[i]))) {
        out += ' ';
        lastJoins = false;
      }
      replaced = true;
      continue;
    }
    const int len = CharLength(s, n, i);
    out.Append(s + i, len);
    lastJoins = len == 1 && Joins(static_cast<unsigned char>(s[i]));
    i += len;
  }
  if (replaced) text = out;
}

bool SameWordNoCase(const char* word, int length, LPCTSTR name) {
  for (int k = 0; k < length; ++k) {
    unsigned char a = static_cast<unsigned char>(word[k]);
    unsigned char b = static_cast<unsigned char>(name[k]);
    if (b == '\0') return false;
    if (a >= 'a' && a <= 'z') a = static_cast<unsigned char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 'a' + 'A');
    if (a != b) return false;
  }
  return name[length] == '\0';
}

// The quote column table: the field shown at a column position, its title and
// the variable name formulas know it by.
int ColumnFieldId(int position) { return GetQuoteColumns()[position].id; }
const char* ColumnVariable(int position) { return GetQuoteColumns()[position].varName; }

}  // namespace

CString GetExprErrorText(int error) {
  switch (error) {
    case kExprOk: return CString();
    case kExprStackFull: return CString("表达式：表达式太长，栈溢出。");
    case kExprOutOfRange: return CString("表达式：数值超出范围。");
    case kExprBadOperand: return CString("表达式：字符串出现错误。");
    case kExprBadOperator: return CString("表达式：操作符出现错误。");
    case kExprNoLeftParen: return CString("表达式：左括号出现错误。");
    case kExprBadRightParen: return CString("表达式：右括号出现错误。");
    case kExprBadNumber: return CString("表达式：非法数字。");
    case kExprMathError: return CString("表达式：数学计算出现错误。");
    default: return CString("表达式：未知错误。");
  }
}

namespace {

// Past a number at i, with the exponent the engine reads after it: "1E5close"
// holds the word "close", "1Eclose" too.
int SkipNumber(const char* s, int n, int i) {
  int j = i;
  bool digits = false;
  while (j < n && IsDigit(static_cast<unsigned char>(s[j]))) ++j, digits = true;
  if (j < n && s[j] == '.') {
    ++j;
    while (j < n && IsDigit(static_cast<unsigned char>(s[j]))) ++j, digits = true;
  }
  if (!digits) return j;
  if (j < n && (s[j] == 'E' || s[j] == 'e')) {
    ++j;
    if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
    for (int k = 0; k < 4 && j < n && IsDigit(static_cast<unsigned char>(s[j])); ++k) ++j;
  }
  return j;
}

}  // namespace

namespace {

// Calls f(word, length) for each word of the text as the engine reads words,
// stepping over two-byte characters and over numbers with their exponents;
// stops when f returns true.
template <class F>
bool ForEachWord(const char* s, int n, F f) {
  for (int i = 0; i < n;) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (IsLeadByte(c) && i + 1 < n) {
      i += 2;
    } else if (IsLetter(c)) {
      int j = i;
      while (j < n && IsWordChar(static_cast<unsigned char>(s[j]))) ++j;
      if (f(s + i, j - i)) return true;
      i = j;
    } else if (IsDigit(c) || c == '.') {
      i = SkipNumber(s, n, i);
    } else {
      ++i;
    }
  }
  return false;
}

}  // namespace

BOOL TextUsesWord(const CString& text, LPCTSTR name) {
  if (name == nullptr || name[0] == '\0') return FALSE;
  return ForEachWord(text, text.GetLength(),
                     [name](const char* word, int length) { return SameWordNoCase(word, length, name); });
}

// ---------------------------------------------------------------------------

CFormulaBase::CFormulaBase() : m_bDirty(FALSE) {}

CFormulaBase::CFormulaBase(const CFormulaBase& other) : m_bDirty(FALSE) { CopyFrom(other); }

CFormulaBase& CFormulaBase::operator=(const CFormulaBase& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

CFormulaBase::~CFormulaBase() {}

void CFormulaBase::CopyFrom(const CFormulaBase& other) {
  m_strText = other.m_strText;
  m_params.Copy(other.m_params);
  m_bDirty = other.m_bDirty;
  m_strNormalized = other.m_strNormalized;
}

void CFormulaBase::SetText(LPCTSTR text) {
  m_strText = text;
  m_bDirty = TRUE;
}

void CFormulaBase::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_strText;
    ar << static_cast<DWORD>(m_params.GetSize());
    for (INT_PTR i = 0; i < m_params.GetSize(); ++i) ar << m_params[i].m_strName << m_params[i].m_dValue;
    return;
  }
  CString text;
  DWORD count = 0;
  ar >> text >> count;
  // Each parameter takes at least a length byte and an 8-byte value.
  ar.CheckRemaining(count, 9);
  CFormulaParamArray params;
  params.SetSize(static_cast<INT_PTR>(count));
  for (DWORD i = 0; i < count; ++i) ar >> params[i].m_strName >> params[i].m_dValue;
  m_strText = text;
  m_params.Copy(params);
  m_bDirty = TRUE;
}

CString CFormulaBase::GetErrorText() const { return GetExprErrorText(m_engine.GetError()); }

BOOL CFormulaBase::Normalize() {
  if (m_bDirty) {
    m_strNormalized = StripBlanks(m_strText);
    m_bDirty = FALSE;
  }
  return !m_strNormalized.IsEmpty();
}

void CFormulaBase::Compile() {
  m_engine.SetText(m_strNormalized);
  m_engine.ResetVariables(static_cast<int>(m_params.GetSize()));
  for (INT_PTR i = 0; i < m_params.GetSize(); ++i) m_engine.AddVariable(m_params[i].m_dValue, m_params[i].m_strName);
}

// ---------------------------------------------------------------------------

CFormula::CFormula() : m_nId(-1) {}

CFormula::CFormula(const CFormula& other)
    : CFormulaBase(other), m_nId(other.m_nId), m_strTitle(other.m_strTitle), m_strText2(other.m_strText2),
      m_strText3(other.m_strText3) {}

CFormula& CFormula::operator=(const CFormula& other) {
  if (this != &other) {
    CFormulaBase::operator=(other);
    m_bProgramReady = false;
    m_nId = other.m_nId;
    m_strTitle = other.m_strTitle;
    m_strText2 = other.m_strText2;
    m_strText3 = other.m_strText3;
  }
  return *this;
}

void CFormula::Serialize(CArchive& ar) {
  CFormulaBase::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_nId << m_strTitle << m_strText2 << m_strText3;
  } else {
    ar >> m_nId >> m_strTitle >> m_strText2 >> m_strText3;
  }
}

BOOL CFormula::Normalize() {
  if (!m_bDirty) return !m_strNormalized.IsEmpty();
  m_bProgramReady = false;
  if (!CFormulaBase::Normalize()) return FALSE;
  for (int p = kFirstColumn; p <= kLastColumn; ++p) {
    const char* name = ColumnVariable(p);
    if (name[0] == '\0') continue;
    ReplaceTitle(m_strNormalized, GetColumnTitle(p), name);
  }
  return !m_strNormalized.IsEmpty();
}

BOOL CFormula::BindQuote(const CSecurity& security, BOOL* pMissing) {
  BOOL missing = FALSE;
  m_engine.ResetVariables(kExpectedQuoteVariables);
  for (int p = kFirstColumn; p <= kLastColumn; ++p) {
    const char* name = ColumnVariable(p);
    if (name[0] == '\0' || !TextUsesWord(m_strNormalized, name)) continue;
    double value = 1.0;  // stays when the field writes nothing
    if (!GetQuoteFieldValue(ColumnFieldId(p), security, &value)) missing = TRUE;
    m_engine.AddVariable(value, name);
  }
  m_engine.SetText(m_strNormalized);
  if (pMissing != nullptr) *pMissing = missing;
  return TRUE;
}

// The text is compiled once and each cell runs the program: the engine ends
// with the error, position and result that binding and evaluating give.
BOOL CFormula::Evaluate(double* pValue, const CSecurity& security, BOOL* pMissing, BOOL* pError) {
  BOOL missing = FALSE;
  BOOL error = TRUE;
  if (Normalize()) {
    if (!m_bProgramReady || m_nProgramGeneration != m_engine.GetBindingGeneration()) {
      CompileQuote(security, &missing);  // which evaluates this cell too
    } else {
      missing = BindValues(security);
      m_engine.Evaluate(m_program, m_values);
    }
    error = m_engine.HasError();
  }
  if (pMissing != nullptr) *pMissing = missing;
  if (pError != nullptr) *pError = error;
  if (error || missing) return FALSE;
  if (pValue != nullptr) *pValue = m_engine.GetResult();
  return TRUE;
}

// The words of the text as TextUsesWord reads them, in one scan of the text
// in place of one scan for each quote variable.
void CFormula::CompileQuote(const CSecurity& security, BOOL* pMissing) {
  bool used[kQuoteColumnCount] = {};
  // The columns' variable names with their lengths, looked up once a run:
  // the table of quote columns does not change.
  struct Names {
    const char* name[kQuoteColumnCount];
    int length[kQuoteColumnCount];
  };
  static const Names table = [] {
    Names t{};
    for (int p = kFirstColumn; p <= kLastColumn; ++p) {
      t.name[p] = ColumnVariable(p);
      t.length[p] = static_cast<int>(std::strlen(t.name[p]));
    }
    return t;
  }();
  const char* const* names = table.name;
  const int* lengths = table.length;
  ForEachWord(m_strNormalized, m_strNormalized.GetLength(), [&](const char* word, int length) {
    for (int p = kFirstColumn; p <= kLastColumn; ++p)
      if (!used[p] && lengths[p] == length) used[p] = SameWordNoCase(word, length, names[p]);
    return false;
  });
  BOOL missing = FALSE;
  m_engine.ResetVariables(kExpectedQuoteVariables);
  m_nBound = 0;
  for (int p = kFirstColumn; p <= kLastColumn; ++p) {
    const char* name = names[p];
    if (name[0] == '\0' || !used[p]) continue;
    double value = 1.0;  // stays when the field writes nothing
    if (!GetQuoteFieldValue(ColumnFieldId(p), security, &value)) missing = TRUE;
    const int before = m_engine.GetVariableCount();
    m_engine.AddVariable(value, name);
    // A new name takes the next slot; a name bound before keeps its own.
    const int slot = m_engine.GetVariableCount() > before ? before : m_engine.FindVariableSlot(name);
    if (slot >= 0 && slot < kMaxBound && m_nBound < kMaxBound) {
      m_bound[m_nBound++] = {ColumnFieldId(p), slot};
      m_values[slot] = value;
    }
  }
  m_engine.SetText(m_strNormalized);
  m_engine.Compile(&m_program);
  m_nProgramGeneration = m_engine.GetBindingGeneration();
  m_bProgramReady = m_engine.GetVariableCount() <= kMaxBound;
  if (pMissing != nullptr) *pMissing = missing;
}

BOOL CFormula::BindValues(const CSecurity& security) {
  BOOL missing = FALSE;
  for (int k = 0; k < m_nBound; ++k) {
    double value = 1.0;
    if (!GetQuoteFieldValue(m_bound[k].field, security, &value)) missing = TRUE;
    m_values[m_bound[k].slot] = value;
    m_engine.SetVariableValue(m_bound[k].slot, value);
  }
  return missing;
}

BOOL CFormula::Check() {
  const CSecurity empty;
  BOOL error = TRUE;
  Evaluate(nullptr, empty, nullptr, &error);
  return !error;
}

// ---------------------------------------------------------------------------

INT_PTR CFormulaList::Add(const CFormula& formula) { return CArray<CFormula, const CFormula&>::Add(formula); }

CFormula CFormulaList::FindById(int id) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (GetAt(i).GetId() == id) return GetAt(i);
  }
  return CFormula();
}
