// The engine against a second evaluator of the same language, written here as a
// plain recursive-descent parser, over many generated texts: both must agree on
// the error code, the position and, bit for bit, the result.
#include "indicators/ExprEngine.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "indicators/tests/ExprTextGenerator.h"

namespace {

using expr_test::Generator;

// An error of 0 means success; on failure the result is 0 and only the code and the position
// count.
struct Outcome {
  int error;
  double result;
  int position;
};

// One token of lookahead sits in m_token, and each grammar level is a method: Sum calls Term, Term
// calls Factor, then Signed and Primary, which returns to Sum inside parentheses. Each leaves the
// first token it did not use for its caller. Errors leave as a thrown Failure, which Run turns
// into an Outcome.
class ReferenceEvaluator {
 public:
  explicit ReferenceEvaluator(const std::map<std::string, double>& variables) : m_variables(variables) {}

  Outcome Run(const std::string& text) {
    m_text = text;
    for (size_t i = 0; i < m_text.size(); ++i) {
      unsigned char c = m_text[i];
      // A byte in this range is taken as the first of a two-byte character. Its second byte is
      // skipped, since it may look like a lower-case letter and must not be changed.
      if (c >= 0x81 && c <= 0xFE && i + 1 < m_text.size()) {
        ++i;
      } else if (c >= 'a' && c <= 'z') {
        m_text[i] = static_cast<char>(std::toupper(c));
      }
    }
    try {
      Advance(0);
      double v = Sum();
      // A complete expression followed by anything but the end is error 4, as in "2 2".
      if (m_token.kind != kEnd) throw Failure{4, m_token.start};
      return {0, v, static_cast<int>(m_token.end)};
    } catch (const Failure& f) {
      return {f.error, 0.0, static_cast<int>(f.position)};
    }
  }

 private:
  enum Kind { kPlus, kMinus, kTimes, kDivide, kCaret, kOpen, kClose, kNumber, kWord, kEnd, kOther, kBang, kMod };
  struct Token {
    Kind kind;
    size_t start, end;
    double value;
    std::string word;
  };
  struct Failure {
    int error;
    size_t position;
  };

  // The order must match kinds[] in Advance, which is indexed by the position found here.
  static constexpr const char kOperators[] = "+-*/^()";
  static bool Digit(char c) { return c >= '0' && c <= '9'; }
  static bool Alpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

  void Advance(size_t p) {
    const std::string& s = m_text;
    while (p < s.size() && s[p] == ' ') ++p;
    // Anything not recognised stays kOther with its end at its start, so unless a branch moves the
    // end, positions stop at the offending character.
    Token t{kOther, p, p, 0.0, ""};
    if (p >= s.size()) {
      t.kind = kEnd;
    } else if (const char* op = std::strchr(kOperators, s[p]); op != nullptr && s[p] != '\0') {
      // strchr also finds the terminating zero, so a zero byte in the text is excluded by the
      // condition above before kinds is indexed.
      static const Kind kinds[] = {kPlus, kMinus, kTimes, kDivide, kCaret, kOpen, kClose};
      t.kind = kinds[op - kOperators];
      t.end = p + 1;
    } else if (s[p] == '!') {
      t.kind = kBang;
    } else if (Digit(s[p]) || s[p] == '.') {
      size_t q = p;
      int digits = 0;
      for (; q < s.size() && Digit(s[q]); ++q) ++digits;
      if (q < s.size() && s[q] == '.') {
        for (++q; q < s.size() && Digit(s[q]); ++q) ++digits;
      }
      if (digits > 0) {
        // Run has made letters upper case, so only 'E' is tested. At most four exponent digits are
        // taken; an 'E' without digits still belongs to the token, and atof reads "2E" as 2.
        if (q < s.size() && s[q] == 'E') {
          ++q;
          if (q < s.size() && (s[q] == '+' || s[q] == '-')) ++q;
          for (int k = 0; k < 4 && q < s.size() && Digit(s[q]); ++k) ++q;
        }
        t.kind = kNumber;
        t.value = std::atof(("0" + s.substr(p, q - p)).c_str());
        t.end = q;
      }
    } else if (Alpha(s[p])) {
      size_t q = p;
      while (q < s.size() && (Alpha(s[q]) || Digit(s[q]) || s[q] == '_')) ++q;
      t.word = s.substr(p, q - p);
      t.end = q;
      static const char* const functions[] = {"ABS", "ATAN", "COS", "EXP", "LN", "ROUND", "SIN",
                                              "SQRT", "SQR", "TRUNC", "NOT", "BOOL", "SGN"};
      for (const char* f : functions) {
        // Function names are matched before variables, and MOD too is tested first, so a variable
        // of such a name would never be reached. An unknown word stays kOther but ends after its
        // last letter.
        if (t.word == f) t.kind = kWord;
      }
      if (t.kind != kWord) {
        auto it = m_variables.find(t.word);
        if (t.word == "MOD") {
          t.kind = kMod;
        } else if (it != m_variables.end()) {
          t.kind = kNumber;
          t.value = it->second;
        }
      }
    }
    m_token = t;
  }

  void Next() { Advance(m_token.end); }

  // A math error leaves the position after the token already looked at.
  double Checked(double v) {
    // Applied after each operation, so an overflow is reported where it happens and not at the end
    // of the text.
    if (!std::isfinite(v)) MathError();
    return v;
  }
  [[noreturn]] void MathError() { throw Failure{8, m_token.end}; }

  // Sum of terms; the caller checks what follows.
  double Sum() {
    double v = Term();
    for (;;) {
      if (m_token.kind == kPlus) {
        Next();
        double r = Term();
        v = Checked(v + r);
      } else if (m_token.kind == kMinus) {
        Next();
        double r = Term();
        v = Checked(v - r);
      } else {
        return v;
      }
    }
  }

  // A term starts with a chain of remainders; factors after * and / cannot be
  // followed by MOD.
  double Term() {
    double v = Factor();
    while (m_token.kind == kMod) {
      Next();
      double r = Factor();
      if (std::fabs(r) < 1e-6 || std::isnan(r)) MathError();
      // The open bounds are those within which rounding, with halves going down, still gives a
      // 32-bit integer.
      auto fitsInt = [](double d) { return d > -2147483648.5 && d < 2147483647.5; };
      if (!fitsInt(v) || !fitsInt(r)) MathError();
      // Halfway goes down; exact for operands of this size.
      long long a = static_cast<long long>(std::ceil(v - 0.5));
      // The remainder is taken in long long, where the smallest 32-bit value with a divisor of -1
      // cannot overflow.
      long long b = static_cast<long long>(std::ceil(r - 0.5));
      // A divisor such as 0.3 passes the test against 1e-6 but rounds to 0.
      if (b == 0) MathError();
      // The remainder takes the sign of the left operand: -7 MOD 4 is -3.
      v = Checked(static_cast<double>(a % b));
    }
    // From here a MOD ends the term. "7 MOD 4 * 2" gives 6, while "2 * 7 MOD 4" stops at MOD and
    // Run reports error 4.
    for (;;) {
      if (m_token.kind == kTimes) {
        Next();
        double r = Factor();
        v = Checked(v * r);
      } else if (m_token.kind == kDivide) {
        Next();
        double r = Factor();
        // Written as a negation so that NaN is refused as well.
        if (!(std::fabs(r) >= 1e-6)) MathError();
        v = Checked(v / r);
      } else {
        return v;
      }
    }
  }

  // The exponent is a Factor again, so powers group from the right: 2^3^2 is 2^9 = 512. A minus
  // belongs to the base, so -2^2 has a negative base and is a math error.
  double Factor() {
    double base = Signed();
    if (m_token.kind != kCaret) return base;
    Next();
    double exponent = Factor();
    if (base < 0) MathError();
    double c = exponent * std::log(base);
    // A base of 0 has a logarithm of minus infinity, making c infinite or, for 0^0, NaN. The
    // negated test refuses both, so no power of zero gets through.
    if (!(std::fabs(c) <= 11356)) MathError();
    return Checked(std::pow(base, exponent));
  }

  // Accepts a single minus. In "--2" the second one is error 3, while a '!' after a minus is a
  // math error.
  double Signed() {
    if (m_token.kind != kMinus) return Primary();
    Next();
    if (m_token.kind == kNumber || m_token.kind == kWord || m_token.kind == kOpen) return -Primary();
    if (m_token.kind == kBang) MathError();
    throw Failure{3, m_token.start};
  }

  // Expects the opening parenthesis to be consumed already; anything but a closing one after the
  // sum is error 6.
  double Inner() {
    double v = Sum();
    if (m_token.kind != kClose) throw Failure{6, m_token.start};
    Next();
    return v;
  }

  double Primary() {
    switch (m_token.kind) {
      case kOpen:
        Next();
        return Inner();
      case kNumber: {
        double v = m_token.value;
        // The token after the number is read before the check, because the position of a math
        // error is the end of the current token.
        Next();
        return Checked(v);
      }
      case kWord: {
        std::string f = m_token.word;
        Next();
        // A function name must be followed directly by a parenthesis, otherwise error 5.
        if (m_token.kind != kOpen) throw Failure{5, m_token.start};
        Next();
        double x = Inner();
        return Checked(Apply(f, x));
      }
      case kBang: MathError();
      default: throw Failure{3, m_token.start};
    }
  }

  // require throws before the comma operator reaches the function, so an argument out of range is
  // never computed.
  double Apply(const std::string& f, double x) {
    auto require = [this](bool ok) {
      if (!ok) MathError();
    };
    if (f == "ABS") return x < 0 ? -x : x;
    if (f == "ATAN") return std::atan(x);
    if (f == "COS") return require(std::fabs(x) <= 9e18), std::cos(x);
    if (f == "SIN") return require(std::fabs(x) <= 9e18), std::sin(x);
    if (f == "EXP") return require(std::fabs(x) <= 11356), std::exp(x);
    if (f == "LN") return require(x > 0), std::log(x);
    if (f == "SQRT") return require(x >= 0), std::sqrt(x);
    if (f == "SQR") return require(x >= 0 && x <= 1e246), std::sqrt(x);
    if (f == "ROUND") {
      require(std::fabs(x) <= 1e9);
      // 2.5 gives 2 and -2.5 gives -3, while 2.6 gives 3.
      double up = std::ceil(x);
      return up - x < 0.5 ? up : std::floor(x);  // halfway goes down
    }
    if (f == "TRUNC") return require(std::fabs(x) <= 1e9), x < 0 ? std::ceil(x) : std::floor(x);
    // NOT and BOOL share one threshold: anything closer to zero than 0.001 counts as false.
    if (f == "NOT") return std::fabs(x) < 0.001 ? 1 : 0;
    if (f == "BOOL") return std::fabs(x) < 0.001 ? 0 : 1;
    // A negative argument gives 0 here, not -1.
    return x > 0 ? 1 : 0;  // SGN
  }

  std::map<std::string, double> m_variables;
  std::string m_text;
  Token m_token;
};

// Feeds both evaluators, so they know the same names. BIG and ZERO make overflow and division by
// zero easy to reach: BIG * BIG exceeds a double.
const std::map<std::string, double>& Variables() {
  static const std::map<std::string, double> v = {
      {"CLOSE", 12.5}, {"OPEN", 11.75}, {"X", 3}, {"Y_2", -0.5}, {"ZERO", 0}, {"BIG", 1e200}};
  return v;
}

// No text of fewer than 99 tokens can fill the stack: each shift pushes one
// entry and a reduction never adds one.
size_t CountTokensUpperBound(const std::string& s) { return s.size(); }

void Compare(const std::string& text, CExprEngine& engine, ReferenceEvaluator& reference, int* counts,
             int* failures) {
  engine.SetText(text.c_str());
  engine.Evaluate();
  Outcome expected = reference.Run(text);
  counts[engine.GetError()]++;
  // Error 1 is the engine's full stack, a limit the reference does not have. It is accepted only
  // for a text long enough to cause it; on a shorter one it falls through and counts as a
  // mismatch.
  if (engine.GetError() == 1 && CountTokensUpperBound(text) >= 99) return;
  bool same = engine.GetError() == expected.error && engine.GetPosition() == expected.position;
  if (same && expected.error == 0) {
    double r = engine.GetResult();
    // Comparing bytes demands equality to the last bit; the second test lets 0 and -0 pass as
    // equal.
    same = std::memcmp(&r, &expected.result, sizeof r) == 0 || (r == 0 && expected.result == 0);
  }
  // Every mismatch is counted, but only the first 20 are printed.
  if (!same && ++*failures <= 20) {
    ADD_FAILURE() << '"' << text << "\": engine error " << engine.GetError() << " at " << engine.GetPosition()
                  << " result " << engine.GetResult() << ", reference error " << expected.error << " at "
                  << expected.position << " result " << expected.result;
  }
}

// One engine serves all the tests and thousands of texts in turn, so anything left over from one
// text would show up as a mismatch in a later one. The flag keeps the variables from being added
// again.
CExprEngine& BoundEngine() {
  static CExprEngine engine;
  static bool bound = false;
  if (!bound) {
    for (const auto& v : Variables()) engine.AddVariable(v.second, v.first.c_str());
    bound = true;
  }
  return engine;
}

TEST(ExprEngineDifferential, GeneratedExpressions) {
  CExprEngine& engine = BoundEngine();
  ReferenceEvaluator reference(Variables());
  Generator gen(20261218);
  int counts[10] = {};
  int failures = 0;
  const int kCount = 20000;
  for (int i = 0; i < kCount; ++i) Compare(gen.Expr(1 + gen.Pick(5)), engine, reference, counts, &failures);
  // Most generated expressions are well formed, and the math errors are reached.
  EXPECT_GT(counts[0], kCount / 3);
  EXPECT_GT(counts[8], kCount / 50);
  // These expressions are meant to stay within the engine's stack.
  EXPECT_EQ(counts[1], 0);
}

TEST(ExprEngineDifferential, DamagedExpressions) {
  CExprEngine& engine = BoundEngine();
  ReferenceEvaluator reference(Variables());
  Generator gen(7);
  int counts[10] = {};
  int failures = 0;
  const int kCount = 20000;
  for (int i = 0; i < kCount; ++i) {
    Compare(gen.Mutate(gen.Expr(1 + gen.Pick(4))), engine, reference, counts, &failures);
  }
  // Agreement means little for an error that never occurs, so each code must turn up more than 100
  // times in the 20000 texts.
  for (int code : {0, 3, 4, 5, 6, 8}) EXPECT_GT(counts[code], kCount / 200) << "error " << code;
}

TEST(ExprEngineDifferential, RandomTokenStrings) {
  CExprEngine& engine = BoundEngine();
  ReferenceEvaluator reference(Variables());
  Generator gen(99);
  int counts[10] = {};
  int failures = 0;
  const int kCount = 30000;
  for (int i = 0; i < kCount; ++i) Compare(gen.Tokens(1 + gen.Pick(12)), engine, reference, counts, &failures);
  for (int code : {0, 3, 4, 5, 6, 8}) EXPECT_GT(counts[code], kCount / 500) << "error " << code;
}

// Every text of up to five tokens, one of each kind: this walks every state of
// the parser with every token after it.
TEST(ExprEngineDifferential, EveryShortTokenSequence) {
  CExprEngine& engine = BoundEngine();
  ReferenceEvaluator reference(Variables());
  // The blanks around MOD keep it from joining a neighbouring X or SIN into one word. Pieces
  // without blanks do join, so "2" and "0" make 20.
  const char* const pieces[] = {"+", "-", "*", "/", "^", "(", ")", "2", "0", "X", "SIN", " MOD ", "!", "#"};
  const int kinds = sizeof pieces / sizeof pieces[0];
  int counts[10] = {};
  int failures = 0;
  for (int length = 0; length <= 5; ++length) {
    // A counter in base 14, lowest digit first, with one digit per piece. The inner loop carries,
    // and a carry out of the last digit ends the length. Lengths 0 to 5 make 579195 texts, the
    // empty one included.
    std::vector<int> digits(static_cast<size_t>(length), 0);
    for (;;) {
      std::string text;
      for (int d : digits) text += pieces[d];
      Compare(text, engine, reference, counts, &failures);
      int k = 0;
      while (k < length && ++digits[static_cast<size_t>(k)] == kinds) digits[static_cast<size_t>(k++)] = 0;
      if (k == length) break;
    }
  }
  for (int code : {0, 3, 4, 5, 6, 8}) EXPECT_GT(counts[code], 100) << "error " << code;
}

}  // namespace
