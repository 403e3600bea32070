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
  int16_t variable;  // the variable the value was read from, or -1
};

// One text compiled: the operations that evaluating it performs, in the order
// the parse performs them, with each variable read from a slot, each math
// check at the scan position where the parse makes it, and how the parse ends
// (accepted, or the error and position of a fault in the text). Running it
// gives what evaluating the text gives, for any values of the variables.
class CExprProgram {
 public:
  CExprProgram() { Clear(); }
  void Clear();
  // Values of the variables by slot: the order in which they were added.
  void Run(const double* values, int* error, double* result, int* position) const;
  bool IsCompiled() const { return m_bCompiled; }
  int GetOperationCount() const { return static_cast<int>(m_ops.size()); }

 private:
  friend class CExprEngine;
  enum Code : uint8_t { kConstant, kVariable, kNegate, kAdd, kSubtract, kMultiply, kDivide, kPower,
                        kRemainder, kCall, kFail };
  struct Op {
    uint8_t code;
    int16_t argument;   // slot of a variable, function of a call
    uint16_t position;  // scan position of the check
    double value;       // a constant
  };
  std::vector<Op> m_ops;
  int m_nEndError;     // how the parse ends: 0 accepted, else its error
  int m_nEndPosition;  // and the scan position it ends at
  bool m_bCompiled;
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
  // The text compiled against the variables bound now; afterwards the values
  // of those variables may change (by slot, see CExprProgram::Run) while the
  // program stays good, as long as no variable is added or removed. The
  // engine is left as Evaluate would leave it with the values bound now.
  void Compile(CExprProgram* program);
  // Evaluate through a program compiled from this engine's text: the same
  // error, position and result, with the variables' values by slot.
  void Evaluate(const CExprProgram& program, const double* values);
  // The slot of a variable (its place in the order of adding), -1 when absent.
  int FindVariableSlot(const char* name) const;
  void SetVariableValue(int slot, double value) { m_variables[slot].variable.value = value; }
  // Changes whenever a variable is added or removed or the text is set, so a
  // caller knows when a program it compiled may no longer fit.
  unsigned GetBindingGeneration() const { return m_nGeneration; }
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
  void Push(int state, double value, int function, int variable = -1);
  void Record(int rule);
  void Shift(int state);
  void Reduce(int rule);
  BOOL Compute(int rule, double& value);
  void Fail(int error);
  const ExprVariable* FindVariable(const char* upperName, size_t length) const;
  int FindVariableIndex(const char* upperName, size_t length) const;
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
  CExprProgram* m_pRecording;  // while compiling
  int m_nRecordFailure;        // position of the first math error met compiling, or -1
  unsigned m_nGeneration;
};
