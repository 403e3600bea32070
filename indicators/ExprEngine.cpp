/*
 * Evaluates an arithmetic expression while parsing it with a shift-reduce table built at compile
 * time. Evaluate upper-cases the text, then ScanToken supplies one token of lookahead while Shift
 * and Reduce move states and values on one stack. Compile runs the same parse with m_pRecording
 * set, so that Record also writes the operations into a CExprProgram, whose Run replays them
 * against new variable values without parsing. Names are kept upper-cased in a hash table, and
 * their indexes serve as the slots of a program. Both ways share ApplyFunction, Power and
 * Remainder, so their math checks agree.
 */
#include "indicators/ExprEngine.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Token classes.
enum Token {
  kPlus = 0,
  kMinus = 1,
  kTimes = 2,
  kDivide = 3,
  kCaret = 4,
  kLeftParen = 5,
  kRightParen = 6,
  kValue = 7,     // a number or a known variable
  kFunction = 8,  // a function word
  kEnd = 9,
  kUnknown = 10,
  kBang = 11,
  kMod = 12,
  kTokenCount = 13,
};

// Left sides of the grammar: E expression, T term, F factor, P signed power base,
// U unsigned operand, V primary.
enum Symbol { kE, kT, kF, kP, kU, kV, kSymbolCount };

// Rules; the remainder rule is numbered 17 here.
enum Rule {
  kSum = 1,            // E -> E + T
  kDifference = 2,     // E -> E - T
  kTermExpr = 3,       // E -> T
  kProduct = 4,        // T -> T * F
  kQuotient = 5,       // T -> T / F
  kFactorTerm = 6,     // T -> F
  kPower = 7,          // F -> P ^ F
  kBaseFactor = 8,     // F -> P
  kNegation = 9,       // P -> - U
  kOperandBase = 10,   // P -> U
  kPrimaryOperand = 12,  // U -> V
  kParenthesis = 14,   // V -> ( E )
  kPrimaryValue = 15,  // V -> number or variable
  kCall = 16,          // V -> function ( E )
  kRemainder = 17,     // F -> F MOD F
  kRuleCount = 18,
};

// Stack entries that each rule pops: kCall takes 4, for the word, the two parentheses and the
// expression. Indexes 0, 11 and 13 belong to no rule and hold zeros here and below.
constexpr int kRulePops[kRuleCount] = {0, 3, 3, 1, 3, 3, 1, 3, 1, 2, 1, 0, 1, 0, 3, 1, 4, 3};
constexpr int kRuleSymbol[kRuleCount] = {0, kE, kE, kE, kT, kT, kT, kF, kF, kP, kP, 0, kU, 0, kV, kV, kV, kF};

constexpr int kStateCount = 81;

// An action is its kind in the high byte and its argument (state, rule or error
// code) in the low byte.
enum ActionKind { kShiftAction = 1, kReduceAction = 2, kErrorAction = 3, kAcceptAction = 4 };

constexpr int16_t ShiftTo(int state) { return static_cast<int16_t>(kShiftAction << 8 | state); }
constexpr int16_t ReduceBy(int rule) { return static_cast<int16_t>(kReduceAction << 8 | rule); }
constexpr int16_t Raise(int code) { return static_cast<int16_t>(kErrorAction << 8 | code); }
constexpr int16_t kAccept = kAcceptAction << 8;

// The action array tells what to do in a state on a token; next gives the state to enter once a
// rule has been reduced to a symbol, with -1 where that cannot happen.
struct ParseTables {
  int16_t action[kStateCount][kTokenCount];
  int8_t next[kSymbolCount][kStateCount];
};

// States in which an operand must come next: at the start, after a left parenthesis and after a
// binary operator. State 5, after a unary minus, is set up separately because it takes no further
// minus.
constexpr int kOperandStates[] = {0, 9, 12, 13, 14, 15, 16, 20, 40};

constexpr ParseTables BuildTables() {
  ParseTables t{};
  // States that no parse reaches report a bad operand, should a table slip ever send one there.
  for (int s = 0; s < kStateCount; ++s) {
    for (int k = 0; k < kTokenCount; ++k) t.action[s][k] = Raise(kExprBadOperand);
    for (int y = 0; y < kSymbolCount; ++y) t.next[y][s] = -1;
  }
  auto fill = [&t](int s, int16_t a) {
    for (int k = 0; k < kTokenCount; ++k) t.action[s][k] = a;
  };
  for (int s : kOperandStates) {
    t.action[s][kMinus] = ShiftTo(5);
    t.action[s][kLeftParen] = ShiftTo(9);
    t.action[s][kValue] = ShiftTo(10);
    t.action[s][kFunction] = ShiftTo(11);
    t.action[s][kBang] = Raise(kExprMathError);
  }
  // fill gives a state one answer for every token and the lines after it replace single ones, so
  // their order matters. Here a complete expression may end or go on with plus or minus; "2 3" is
  // a bad operator.
  fill(1, Raise(kExprBadOperator));
  t.action[1][kEnd] = kAccept;
  t.action[1][kPlus] = ShiftTo(12);
  t.action[1][kMinus] = ShiftTo(13);
  fill(2, ReduceBy(kTermExpr));
  t.action[2][kTimes] = ShiftTo(14);
  t.action[2][kDivide] = ShiftTo(15);
  fill(3, ReduceBy(kFactorTerm));
  t.action[3][kMod] = ShiftTo(40);
  fill(4, ReduceBy(kBaseFactor));
  // Shifting a further ^ before reducing makes powers group to the right: 2^3^2 is 2^9, 512.
  t.action[4][kCaret] = ShiftTo(16);
  // After a unary minus: a number, a variable, a function call or a parenthesis,
  // which is negated as a whole. A second minus is no operand.
  t.action[5][kValue] = ShiftTo(10);
  t.action[5][kFunction] = ShiftTo(11);
  t.action[5][kLeftParen] = ShiftTo(9);
  t.action[5][kBang] = Raise(kExprMathError);
  fill(6, ReduceBy(kOperandBase));
  fill(8, ReduceBy(kPrimaryOperand));
  fill(10, ReduceBy(kPrimaryValue));
  fill(11, Raise(kExprNoLeftParen));
  t.action[11][kLeftParen] = ShiftTo(20);
  // A negation is reduced as soon as its operand is complete, so it binds tighter than ^: -2^2
  // raises -2 to a power, which Power refuses as a math error.
  fill(17, ReduceBy(kNegation));
  // State 19 follows an expression in plain parentheses, 28 one in a call. What is neither plus,
  // minus nor the closing parenthesis is a bad right parenthesis, the end of the text included.
  for (int s : {19, 28}) {
    fill(s, Raise(kExprBadRightParen));
    t.action[s][kPlus] = ShiftTo(12);
    t.action[s][kMinus] = ShiftTo(13);
  }
  t.action[19][kRightParen] = ShiftTo(27);
  t.action[28][kRightParen] = ShiftTo(29);
  fill(21, ReduceBy(kSum));
  t.action[21][kTimes] = ShiftTo(14);
  t.action[21][kDivide] = ShiftTo(15);
  fill(22, ReduceBy(kDifference));
  t.action[22][kTimes] = ShiftTo(14);
  t.action[22][kDivide] = ShiftTo(15);
  fill(23, ReduceBy(kProduct));
  fill(24, ReduceBy(kQuotient));
  fill(25, ReduceBy(kPower));
  fill(27, ReduceBy(kParenthesis));
  fill(29, ReduceBy(kCall));
  // Reduced whatever follows, so remainders group from the left: 7 MOD 4 MOD 2 is 3 MOD 2, 1.
  fill(80, ReduceBy(kRemainder));

  t.next[kE][0] = 1;
  t.next[kE][9] = 19;
  t.next[kE][20] = 28;
  for (int s : {0, 9, 20}) t.next[kT][s] = 2;
  t.next[kT][12] = 21;
  t.next[kT][13] = 22;
  for (int s : {0, 9, 12, 13, 20}) t.next[kF][s] = 3;
  t.next[kF][14] = 23;
  t.next[kF][15] = 24;
  t.next[kF][16] = 25;
  t.next[kF][40] = 80;
  for (int s : kOperandStates) {
    t.next[kP][s] = 4;
    t.next[kU][s] = 6;
    t.next[kV][s] = 8;
  }
  t.next[kU][5] = 17;
  t.next[kV][5] = 8;
  return t;
}

constexpr ParseTables kTables = BuildTables();

enum Function { kAbs, kAtan, kCos, kExp, kLn, kRound, kSin, kSqrt, kSqr, kTrunc, kNot, kBool, kSgn, kFunctionCount };

constexpr const char* kFunctionWords[kFunctionCount] = {
    "ABS", "ATAN", "COS", "EXP", "LN", "ROUND", "SIN", "SQRT", "SQR", "TRUNC", "NOT", "BOOL", "SGN"};

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsWordChar(unsigned char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }
bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Upper-cases ASCII letters only and steps over two-byte GBK characters, whose
// trail bytes may look like letters.
void UpperCase(char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    if (IsLeadByte(c) && i + 1 < n) {
      ++i;
    } else if (c >= 'a' && c <= 'z') {
      p[i] = static_cast<char>(c - 'a' + 'A');
    }
  }
}

// Upper-cased name cut to at most `limit` bytes, never inside a two-byte character.
size_t CopyName(const char* name, char* out, size_t limit) {
  // The buffer needs limit + 1 bytes. With a limit of 63, a two-byte character that starts at byte
  // 62 is dropped whole, and a lead byte with nothing after it is copied as a single byte.
  size_t n = 0;
  while (name[n] != '\0' && n < limit) {
    if (IsLeadByte(static_cast<unsigned char>(name[n])) && name[n + 1] != '\0') {
      if (n + 2 > limit) break;
      out[n] = name[n];
      out[n + 1] = name[n + 1];
      n += 2;
    } else {
      out[n] = name[n];
      ++n;
    }
  }
  out[n] = '\0';
  UpperCase(out, n);
  return n;
}

uint32_t HashName(const char* p, size_t n) {
  uint32_t h = 0;
  for (size_t i = 0; i < n; ++i) h = (h << 5) + h + static_cast<unsigned char>(p[i]);
  return h;
}

// Range tests are written so that a NaN fails them.
bool Within(double x, double low, double high) { return x >= low && x <= high; }

constexpr double kMinDivisor = 1e-6;
constexpr double kMaxExponent = 11356.0;
constexpr double kMaxIntegral = 1e9;
constexpr double kMaxAngle = 9e18;
constexpr double kMaxSqr = 1e246;

bool InIntRange(double x) { return x > -2147483648.5 && x < 2147483647.5; }

// Returns false when x lies outside the function's domain and then leaves out untouched. A true
// result may still be infinite, as for EXP(800), so both callers test it with isfinite.
bool ApplyFunction(int function, double x, double& out) {
  switch (function) {
    case kAbs: out = std::fabs(x); return true;
    case kAtan: out = std::atan(x); return true;
    case kCos:
      if (!Within(x, -kMaxAngle, kMaxAngle)) return false;
      out = std::cos(x);
      return true;
    case kExp:
      if (!Within(x, -kMaxExponent, kMaxExponent)) return false;
      out = std::exp(x);
      return true;
    case kLn:
      if (!(x > 0.0)) return false;
      out = std::log(x);
      return true;
    case kRound:
      if (!Within(x, -kMaxIntegral, kMaxIntegral)) return false;
      out = RoundToInt(x);
      return true;
    case kSin:
      if (!Within(x, -kMaxAngle, kMaxAngle)) return false;
      out = std::sin(x);
      return true;
    case kSqrt:
      if (!(x >= 0.0)) return false;
      out = std::sqrt(x);
      return true;
    case kSqr:
      // The square root of a negative number is no number.
      if (!Within(x, 0.0, kMaxSqr)) return false;
      out = std::sqrt(x);
      return true;
    case kTrunc:
      if (!Within(x, -kMaxIntegral, kMaxIntegral)) return false;
      out = std::trunc(x);
      return true;
    // NOT and BOOL take a number closer to zero than 0.001 as zero: NOT(0.0005) is 1 and
    // BOOL(0.0005) is 0.
    case kNot: out = (x > -0.001 && x < 0.001) ? 1.0 : 0.0; return true;
    case kBool: out = (x > -0.001 && x < 0.001) ? 0.0 : 1.0; return true;
    case kSgn: out = x > 0.0 ? 1.0 : 0.0; return true;
    default: out = x; return true;
  }
}

bool Power(double x, double y, double& out) {
  if (!(x >= 0.0)) return false;
  double c = y * std::log(x);  // a base of 0 gives an infinity or a NaN here
  if (!Within(c, -kMaxExponent, kMaxExponent)) return false;
  // pow rather than e^c, so that whole exponents come out exact.
  out = std::pow(x, y);
  return true;
}

// Rounds both operands first, so 7.5 MOD 2 is 7 MOD 2, 1, and -7 MOD 3 is -1. A divisor such as
// 0.4 passes the first test but rounds to 0, hence the second one.
bool Remainder(double x, double y, double& out) {
  if (!(std::fabs(y) >= kMinDivisor)) return false;
  if (!InIntRange(x) || !InIntRange(y)) return false;
  // 64 bits wide because the lowest int divided by -1 does not fit in an int.
  int64_t a = RoundToInt(x);
  int64_t b = RoundToInt(y);
  if (b == 0) return false;
  out = static_cast<double>(a % b);  // the sign of the left operand
  return true;
}

}  // namespace

int RoundToInt(double x) {
  // A NaN gives 0. The limits are tested before the cast, because converting a double outside the
  // range of int is undefined behavior.
  if (!(x == x)) return 0;
  if (x <= -2147483648.0) return INT32_MIN;
  if (x >= 2147483647.0) return INT32_MAX;
  double low = std::floor(x);
  double r = (x - low > 0.5) ? low + 1.0 : low;
  return static_cast<int>(r);
}

CExprEngine::CExprEngine() : m_position(0), m_work{0, 0.0, -1, -1}, m_stack(), m_top(-1), m_mark(0),
    m_token(kEnd), m_error(kExprOk), m_result(0.0), m_pRecording(nullptr), m_nRecordFailure(-1),
    m_nGeneration(0) {
  InitBuckets(10);
}

void CExprEngine::Reset() {
  m_top = -1;
  m_result = 0.0;
  m_position = 0;
  m_error = kExprOk;
}

void CExprEngine::SetText(const char* text) {
  Reset();
  m_text = text != nullptr ? text : "";
  ++m_nGeneration;
}

// Sets each chain to empty (-1) without entering variables again, so m_variables must be empty by
// then, as it is for the three callers.
void CExprEngine::InitBuckets(int count) {
  m_buckets.assign(static_cast<size_t>(count), -1);
  ++m_nGeneration;
}

void CExprEngine::ResetVariables(int count) {
  // Bounded so that a wild count cannot overflow or exhaust memory; the table
  // only gets slower past it.
  const int kMaxExpected = 100000;
  if (count < 0) count = 0;
  if (count > kMaxExpected) count = kMaxExpected;
  m_variables.clear();
  InitBuckets(2 * count + 10);
}

void CExprEngine::RemoveAllVariables() {
  m_variables.clear();
  InitBuckets(10);
}

// Expects a name that is already upper-cased; it need not end in a zero byte, since ScanWord
// passes a pointer into the text. Testing v.name[length] keeps MA from matching MA5, and the
// length limit keeps that index inside the array.
int CExprEngine::FindVariableIndex(const char* upperName, size_t length) const {
  if (m_variables.empty() || length == 0 || length > kMaxNameLength) return -1;
  int i = m_buckets[HashName(upperName, length) % m_buckets.size()];
  for (; i >= 0; i = m_variables[i].next) {
    const ExprVariable& v = m_variables[i].variable;
    if (std::strncmp(v.name, upperName, length) == 0 && v.name[length] == '\0') return i;
  }
  return -1;
}

const ExprVariable* CExprEngine::FindVariable(const char* upperName, size_t length) const {
  const int i = FindVariableIndex(upperName, length);
  return i < 0 ? nullptr : &m_variables[i].variable;
}

int CExprEngine::FindVariableSlot(const char* name) const {
  if (name == nullptr || name[0] == '\0' || std::strlen(name) > kMaxNameLength) return -1;
  char upper[kMaxNameLength + 1];
  const size_t n = CopyName(name, upper, kMaxNameLength);
  return FindVariableIndex(upper, n);
}

// A name that is already present only gets the new value: its slot and the generation stay, so
// compiled programs remain good. A longer name is cut to 63 bytes.
void CExprEngine::AddVariable(double value, const char* name) {
  if (name == nullptr || name[0] == '\0') return;
  VariableNode node;
  node.variable.value = value;
  size_t n = CopyName(name, node.variable.name, kMaxNameLength);
  if (const ExprVariable* found = FindVariable(node.variable.name, n)) {
    const_cast<ExprVariable*>(found)->value = value;
    return;
  }
  // The new node goes to the head of its chain; its index, the size before push_back, becomes its
  // slot and lasts until the variables are cleared.
  size_t bucket = HashName(node.variable.name, n) % m_buckets.size();
  node.next = m_buckets[bucket];
  m_buckets[bucket] = static_cast<int>(m_variables.size());
  m_variables.push_back(node);
  ++m_nGeneration;
}

BOOL CExprEngine::LookupVariable(const char* name, double& out) const {
  if (m_variables.empty() || name == nullptr || name[0] == '\0') return FALSE;
  if (std::strlen(name) > kMaxNameLength) return FALSE;
  char upper[kMaxNameLength + 1];
  size_t n = CopyName(name, upper, kMaxNameLength);
  const ExprVariable* v = FindVariable(upper, n);
  if (v == nullptr) return FALSE;
  out = v->value;
  return TRUE;
}

// Trace of 1+2*3: 1 is reduced up to an expression in state 1, + leads to state 12, and 2 becomes
// a term in state 21. There * is shifted before the sum is reduced, 3 becomes a factor in state
// 23, and the end of the text reduces the product to 6, then the sum to 7, which state 1 accepts.
void CExprEngine::Evaluate() {
  m_position = 0;
  m_top = -1;
  m_error = kExprOk;
  m_result = 0.0;
  // The scan positions are 16-bit: a longer text is refused, never wrapped.
  if (m_text.size() > kMaxTextLength) {
    m_error = kExprStackFull;
    return;
  }
  // Works in place, so GetText returns the upper-cased text afterwards. The scanner depends on it:
  // words, and the E of an exponent, are compared with capitals.
  UpperCase(&m_text[0], m_text.size());
  m_work = ExprStackEntry{0, 0.0, -1, -1};
  // State 0 lies at the bottom of the stack and is not popped, so Reduce finds a state below the
  // entries it removes.
  Push(0, 0.0, -1);
  ScanToken();
  while (m_error == kExprOk) {
    const int16_t action = kTables.action[m_stack[m_top].state][m_token];
    const int argument = action & 0xFF;
    switch (action >> 8) {
      case kShiftAction: Shift(argument); break;
      case kReduceAction: Reduce(argument); break;
      case kAcceptAction: m_result = m_stack[m_top].value; return;
      default: Fail(argument); break;
    }
  }
  m_result = 0.0;
}

void CExprEngine::Fail(int error) {
  m_error = error;
  if (error >= kExprBadOperand && error <= kExprBadRightParen) m_position = m_mark;
}

void CExprEngine::Push(int state, double value, int function, int variable) {
  if (m_top + 1 >= kStackSize) {
    m_error = kExprStackFull;
    return;
  }
  ++m_top;
  m_stack[m_top].state = static_cast<int16_t>(state);
  m_stack[m_top].value = value;
  m_stack[m_top].function = static_cast<int16_t>(function);
  m_stack[m_top].variable = static_cast<int16_t>(variable);
}

void CExprEngine::Shift(int state) {
  // m_work still holds the function and variable of earlier tokens, so they are passed on only
  // with a token of their kind. Record later relies on variable being -1 for a number.
  Push(state, m_work.value, m_token == kFunction ? m_work.function : -1,
       m_token == kValue ? m_work.variable : -1);
  if (m_error == kExprOk) ScanToken();
}

void CExprEngine::Reduce(int rule) {
  double value = 0.0;
  if (m_pRecording) {
    // Compiling: the operation is written down with the position it runs at,
    // and evaluated with the values bound now until one fails; no value
    // decides the way the parse goes.
    Record(rule);
    // Only the first failure is kept, and the parse goes on with 0 in place of the value.
    // Compiling 1/X while X is 0 thus still records the division, ready for a run where X is 2.
    if (m_nRecordFailure < 0 && !Compute(rule, value)) m_nRecordFailure = m_position;
    if (m_nRecordFailure >= 0) value = 0.0;
  } else if (!Compute(rule, value)) {
    // The lookahead has been scanned by now, so the position lies behind it: 1/0+2 stops at 4,
    // after the plus.
    m_error = kExprMathError;
    return;
  }
  // Compute and Record read the entries from the top, so they are popped only now.
  m_top -= kRulePops[rule];
  const int next = kTables.next[kRuleSymbol[rule]][m_stack[m_top].state];
  if (next < 0) {
    Fail(kExprBadOperand);
    return;
  }
  m_work.value = value;
  m_work.function = -1;
  Push(next, value, -1);
}

// The value of a rule from the entries it pops; false on a math error. Every
// value must stay a finite number: an infinity or a NaN is a math error too.
BOOL CExprEngine::Compute(int rule, double& value) {
  const ExprStackEntry* s = m_stack + m_top;  // s[0] is the rightmost symbol
  bool ok = true;
  switch (rule) {
    case kSum: value = s[-2].value + s[0].value; break;
    case kDifference: value = s[-2].value - s[0].value; break;
    case kProduct: value = s[-2].value * s[0].value; break;
    case kQuotient:
      ok = std::fabs(s[0].value) >= kMinDivisor;
      if (ok) value = s[-2].value / s[0].value;
      break;
    case kPower: ok = Power(s[-2].value, s[0].value, value); break;
    case kRemainder: ok = Remainder(s[-2].value, s[0].value, value); break;
    case kNegation: value = -s[0].value; break;
    case kParenthesis: value = s[-1].value; break;
    case kCall: ok = ApplyFunction(s[-3].function, s[-1].value, value); break;
    // Rules that pass on one value end here, and the test below also stops a number such as 1E999
    // or a variable that holds a NaN.
    default: value = s[0].value; break;
  }
  return ok && std::isfinite(value);
}

// Leaves m_mark at the start of the token. Only spaces are skipped; a tab is an unknown character.
// Neither '!' nor an unknown character moves the position on, which cannot loop because no state
// shifts them.
void CExprEngine::ScanToken() {
  const size_t length = m_text.size();
  size_t pos = m_position;
  while (pos < length && m_text[pos] == ' ') ++pos;
  m_position = m_mark = static_cast<uint16_t>(pos);
  if (pos >= length) {
    m_token = kEnd;
    return;
  }
  const unsigned char c = static_cast<unsigned char>(m_text[pos]);
  int op = -1;
  switch (c) {
    case '+': op = kPlus; break;
    case '-': op = kMinus; break;
    case '*': op = kTimes; break;
    case '/': op = kDivide; break;
    case '^': op = kCaret; break;
    case '(': op = kLeftParen; break;
    case ')': op = kRightParen; break;
    default: break;
  }
  if (op >= 0) {
    m_token = op;
    m_position = static_cast<uint16_t>(pos + 1);
  } else if (c == '!') {
    m_token = kBang;
  } else if (IsDigit(c) || c == '.') {
    ScanNumber();
  } else if (IsLetter(c)) {
    ScanWord();
  } else {
    m_token = kUnknown;
  }
}

void CExprEngine::ScanNumber() {
  const char* text = m_text.c_str();
  const size_t length = m_text.size();
  const size_t start = m_position;
  size_t i = start;
  bool digits = false;
  while (i < length && IsDigit(text[i])) ++i, digits = true;
  if (i < length && text[i] == '.') {
    ++i;
    while (i < length && IsDigit(text[i])) ++i, digits = true;
  }
  if (!digits) {
    m_token = kUnknown;
    return;
  }
  // The exponent takes at most four digits; a fifth starts the next token. Without digits it
  // changes nothing: 5E is read as 5.
  if (i < length && text[i] == 'E') {
    ++i;
    if (i < length && (text[i] == '+' || text[i] == '-')) ++i;
    for (int k = 0; k < 4 && i < length && IsDigit(text[i]); ++k) ++i;
  }
  m_work.value = ConvertNumber(text + start, i - start);
  m_work.variable = -1;
  m_token = kValue;
  m_position = static_cast<uint16_t>(i);
}

double CExprEngine::ConvertNumber(const char* text, size_t length) {
  // Whole numbers of up to 15 digits are exact in a double: no conversion needed.
  if (length <= 15) {
    double v = 0.0;
    size_t k = 0;
    while (k < length && IsDigit(text[k])) v = v * 10.0 + (text[k++] - '0');
    if (k == length) return v;
  }
  // The copy ends where the token does, so strtod cannot read on into the text behind it.
  m_numberBuffer.clear();
  if (text[0] == '.') m_numberBuffer.push_back('0');
  m_numberBuffer.append(text, length);
  return std::strtod(m_numberBuffer.c_str(), nullptr);
}

// Looks for a function word first, then MOD, then a variable, so a variable named ABS cannot be
// reached by a formula. The longest function word has five letters, hence the test of n.
void CExprEngine::ScanWord() {
  const char* text = m_text.c_str();
  const size_t length = m_text.size();
  const size_t start = m_position;
  size_t i = start;
  while (i < length && IsWordChar(text[i])) ++i;
  const size_t n = i - start;
  m_position = static_cast<uint16_t>(i);
  for (int f = 0; f < kFunctionCount && n <= 5; ++f) {
    const char* word = kFunctionWords[f];
    if (word[0] == text[start] && std::strlen(word) == n && std::memcmp(word, text + start, n) == 0) {
      m_token = kFunction;
      m_work.function = static_cast<int16_t>(f);
      return;
    }
  }
  if (n == 3 && std::memcmp(text + start, "MOD", 3) == 0) {
    m_token = kMod;
    return;
  }
  const int found = FindVariableIndex(text + start, n);
  if (found >= 0) {
    m_token = kValue;
    m_work.value = m_variables[found].variable.value;
    m_work.variable = static_cast<int16_t>(found);
    return;
  }
  m_token = kUnknown;
}

// ---------------------------------------------------------------------------

void CExprEngine::Record(int rule) {
  const ExprStackEntry* s = m_stack + m_top;  // s[0] is the rightmost symbol
  CExprProgram::Op op = {CExprProgram::kFail, -1, m_position, 0.0};
  switch (rule) {
    case kPrimaryValue:
      if (s[0].variable >= 0) {
        op.code = CExprProgram::kVariable;
        op.argument = s[0].variable;
      } else if (std::isfinite(s[0].value)) {
        op.code = CExprProgram::kConstant;
        op.value = s[0].value;
      }  // else a number that is no finite number fails right here
      break;
    case kSum: op.code = CExprProgram::kAdd; break;
    case kDifference: op.code = CExprProgram::kSubtract; break;
    case kProduct: op.code = CExprProgram::kMultiply; break;
    case kQuotient: op.code = CExprProgram::kDivide; break;
    case kPower: op.code = CExprProgram::kPower; break;
    case kRemainder: op.code = CExprProgram::kRemainder; break;
    case kNegation: op.code = CExprProgram::kNegate; break;
    case kCall:
      op.code = CExprProgram::kCall;
      op.argument = s[-3].function;
      break;
    default:
      return;  // the value passes on unchanged, already checked
  }
  m_pRecording->m_ops.push_back(op);
}

void CExprEngine::Compile(CExprProgram* program) {
  program->Clear();
  // Each operation stems from a token of its own, at least one character long, so the vector does
  // not need to grow.
  program->m_ops.reserve(m_text.size() + 1);
  m_pRecording = program;
  m_nRecordFailure = -1;
  Evaluate();
  m_pRecording = nullptr;
  // Taken before the failure below is filled in: the program keeps only how the parse ended, since
  // a calculation that fails now may succeed with other values.
  program->m_nEndError = m_error;
  program->m_nEndPosition = m_position;
  program->m_bCompiled = true;
  // The engine ends as evaluating the text with these values ends: at the
  // first math error, or where the parse ends.
  if (m_nRecordFailure >= 0) {
    m_error = kExprMathError;
    m_position = static_cast<uint16_t>(m_nRecordFailure);
  }
  if (m_error != kExprOk) m_result = 0.0;
  m_top = -1;
}

void CExprEngine::Evaluate(const CExprProgram& program, const double* values) {
  int position = 0;
  program.Run(values, &m_error, &m_result, &position);
  m_position = static_cast<uint16_t>(position);
  m_top = -1;
}

// A cleared program runs without error and gives 0, so IsCompiled is what tells it from a compiled
// one.
void CExprProgram::Clear() {
  m_ops.clear();
  m_nEndError = kExprOk;
  m_nEndPosition = 0;
  m_bCompiled = false;
}

// The values array must reach the highest slot the program reads. A value on this stack also held
// an entry in the parse stack while compiling, so top stays within the array without a check.
void CExprProgram::Run(const double* values, int* error, double* result, int* position) const {
  double stack[CExprEngine::kStackSize + 1];
  int top = -1;
  for (const Op& op : m_ops) {
    double v;
    bool ok = true;
    switch (op.code) {
      // No check is needed: Record writes only finite constants, and a finite number stays finite
      // when negated.
      case kConstant:
        stack[++top] = op.value;
        continue;
      case kVariable:
        v = values[op.argument];
        ok = std::isfinite(v);
        stack[++top] = v;
        break;
      case kNegate:
        stack[top] = -stack[top];
        continue;
      case kAdd: v = stack[top - 1] + stack[top]; break;
      case kSubtract: v = stack[top - 1] - stack[top]; break;
      case kMultiply: v = stack[top - 1] * stack[top]; break;
      case kDivide:
        ok = std::fabs(stack[top]) >= kMinDivisor;
        v = ok ? stack[top - 1] / stack[top] : 0.0;
        break;
      case kPower: ok = Power(stack[top - 1], stack[top], v); break;
      case kRemainder: ok = Remainder(stack[top - 1], stack[top], v); break;
      case kCall:
        ok = ApplyFunction(op.argument, stack[top], v);
        if (ok && !std::isfinite(v)) ok = false;
        if (!ok) break;
        stack[top] = v;
        continue;
      default:
        ok = false;
        break;
    }
    // Relies on the order of Code, where the binary operators run from kAdd to kRemainder. They
    // take two entries and leave one.
    if (op.code >= kAdd && op.code <= kRemainder) {
      ok = ok && std::isfinite(v);
      stack[--top] = v;
    }
    if (!ok) {
      *error = kExprMathError;
      *result = 0.0;
      *position = op.position;
      return;
    }
  }
  *error = m_nEndError;
  *result = m_nEndError == kExprOk && top >= 0 ? stack[top] : 0.0;
  *position = m_nEndPosition;
}
