// The calculator behind user formulas: one arithmetic expression over doubles,
// named variables and a fixed set of functions, evaluated while it is parsed by a
// table-driven LR parser with a fixed stack. Any text at all ends in a result or
// an error code; the engine never reports to the user itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/classlib/base/WinTypes.h"

// Error codes; their user texts belong to the formulas.
enum ExprError {
  kExprOk = 0,
  kExprStackFull = 1,     // also a text too long for the 16-bit scan positions
  kExprOutOfRange = 2,    // not raised by this engine
  kExprBadOperand = 3,
  kExprBadOperator = 4,
  kExprNoLeftParen = 5,
  kExprBadRightParen = 6,
  kExprBadNumber = 7,     // not raised by this engine
  kExprMathError = 8,
};

struct ExprStackEntry {
  int16_t state;
  double value;
  int16_t function;  // the function word carried with the symbol, or -1
};

struct ExprVariable {
  double value;
  char name[64];  // upper-cased, at most 63 characters
};

// The nearer integer; exactly halfway gives the lower one (2.5 -> 2, -2.5 -> -3).
// Values beyond the range of int saturate; callers check their ranges first.
int RoundToInt(double x);

class CExprEngine {
 public:
  enum { kStackSize = 100, kMaxTextLength = 0xFFFF, kMaxNameLength = 63 };

  CExprEngine();
  CExprEngine(const CExprEngine&) = delete;
  CExprEngine& operator=(const CExprEngine&) = delete;

  void Reset();
  void SetText(const char* text);
  const char* GetText() const { return m_text.c_str(); }

  void ResetVariables(int count);
  void RemoveAllVariables();
  void AddVariable(double value, const char* name);
  BOOL LookupVariable(const char* name, double& out) const;
  int GetVariableCount() const { return static_cast<int>(m_variables.size()); }

  void Evaluate();
  BOOL HasError() const { return m_error != kExprOk; }
  int GetError() const { return m_error; }
  double GetResult() const { return m_error != kExprOk ? 0.0 : m_result; }
  // Scan position; after errors 3 to 6 the start of the offending token.
  int GetPosition() const { return m_position; }

 private:
  struct VariableNode {
    ExprVariable variable;
    int next;
  };

  void ScanToken();
  void ScanNumber();
  void ScanWord();
  double ConvertNumber(const char* text, size_t length);
  void Push(int state, double value, int function);
  void Shift(int state);
  void Reduce(int rule);
  BOOL Compute(int rule, double& value);
  void Fail(int error);
  const ExprVariable* FindVariable(const char* upperName, size_t length) const;
  void InitBuckets(int count);

  std::string m_text;
  uint16_t m_position;
  ExprStackEntry m_work;
  ExprStackEntry m_stack[kStackSize];
  int m_top;
  uint16_t m_mark;  // start of the current token
  int m_token;
  std::vector<int> m_buckets;
  std::vector<VariableNode> m_variables;
  int m_error;
  double m_result;
  std::string m_numberBuffer;
};
