// User formulas behind quote-list columns with ids above 9999: an expression
// over the quote fields of a security, with a title and a column id.
#pragma once

#include "indicators/ExprEngine.h"
#include "platform/classlib/base/ClassLib.h"

class CSecurity;

class CFormulaParam {
 public:
  CFormulaParam() : m_dValue(0.0) {}
  CFormulaParam(LPCTSTR name, double value) : m_strName(name), m_dValue(value) {}

  CString m_strName;
  double m_dValue;
};

class CFormulaParamArray : public CArray<CFormulaParam, const CFormulaParam&> {};

// The user text of an engine error code; "" for none.
CString GetExprErrorText(int error);

// The expression text, its named parameters and the engine that evaluates it.
class CFormulaBase {
 public:
  CFormulaBase();
  CFormulaBase(const CFormulaBase& other);
  CFormulaBase& operator=(const CFormulaBase& other);
  virtual ~CFormulaBase();

  virtual void Serialize(CArchive& ar);
  virtual CString GetErrorText() const;
  // Rebuilds the text prepared for the engine when the text has changed;
  // TRUE when that text is not empty.
  virtual BOOL Normalize();
  // Hands the prepared text to the engine with the parameters as variables.
  virtual void Compile();

  const CString& GetText() const { return m_strText; }
  // A new text is prepared again before its next use.
  void SetText(LPCTSTR text);
  const CString& GetNormalizedText() const { return m_strNormalized; }
  BOOL IsDirty() const { return m_bDirty; }
  CFormulaParamArray& GetParams() { return m_params; }
  const CFormulaParamArray& GetParams() const { return m_params; }
  CExprEngine& GetEngine() { return m_engine; }
  const CExprEngine& GetEngine() const { return m_engine; }

 protected:
  void CopyFrom(const CFormulaBase& other);

  CString m_strText;
  CFormulaParamArray m_params;
  BOOL m_bDirty;
  CString m_strNormalized;
  CExprEngine m_engine;
};

class CFormula : public CFormulaBase {
 public:
  CFormula();
  CFormula(const CFormula& other);
  CFormula& operator=(const CFormula& other);

  void Serialize(CArchive& ar) override;
  // The base preparation, then the column titles of the quote fields become
  // their variable names.
  BOOL Normalize() override;
  // TRUE when the formula evaluates without an engine error against a record
  // whose fields are all empty.
  virtual BOOL Check();
  // Binds the quote fields that the prepared text names and hands the text to
  // the engine. *pMissing: a named field had no value.
  virtual BOOL BindQuote(const CSecurity& security, BOOL* pMissing);

  // TRUE with *pValue written when the formula evaluates without an error and
  // every field it names has a value. Each output may be null.
  BOOL Evaluate(double* pValue, const CSecurity& security, BOOL* pMissing, BOOL* pError);

  // The prepared text compiled against the quote variables it names; kept
  // until the text or the engine's variables change.
  const CExprProgram& GetProgram() const { return m_program; }

  int GetId() const { return m_nId; }
  void SetId(int id) { m_nId = id; }
  const CString& GetTitle() const { return m_strTitle; }
  void SetTitle(LPCTSTR title) { m_strTitle = title; }
  const CString& GetText2() const { return m_strText2; }
  void SetText2(LPCTSTR text) { m_strText2 = text; }
  const CString& GetText3() const { return m_strText3; }
  void SetText3(LPCTSTR text) { m_strText3 = text; }

 private:
  // Binds the quote variables as BindQuote does and compiles the text.
  void CompileQuote(const CSecurity& security, BOOL* pMissing);
  // The values of the bound variables for this security; TRUE when one is missing.
  BOOL BindValues(const CSecurity& security);

  enum { kMaxBound = 32 };
  CExprProgram m_program;
  bool m_bProgramReady = false;
  unsigned m_nProgramGeneration = 0;
  struct Bound {
    int field;  // quote field id
    int slot;   // engine variable
  } m_bound[kMaxBound];
  int m_nBound = 0;
  double m_values[kMaxBound];

  int m_nId;
  CString m_strTitle;
  CString m_strText2;
  CString m_strText3;
};

class CFormulaList : public CArray<CFormula, const CFormula&> {
 public:
  // Appends a copy; its index.
  virtual INT_PTR Add(const CFormula& formula);
  // A copy of the first formula with that id, or a default formula (id -1).
  CFormula FindById(int id) const;
};

// Whether `name` occurs in `text` as a whole word as the engine reads words
// (letters, digits and '_' after a letter; case does not matter).
BOOL TextUsesWord(const CString& text, LPCTSTR name);
