/*
 * Pins down the expression engine's grammar, arithmetic, error codes and error positions. Most
 * tests are tables of Case rows that ExpectCases runs through SetText, Evaluate and the getters,
 * in that order, since the getters report on the last evaluation. Tables without variables get a
 * fresh engine from the template overload; tests that bind variables or probe limits drive their
 * own engine. An engine is reused from row to row, so a row also depends on SetText clearing what
 * the row before it left.
 */
#include "indicators/ExprEngine.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

const int kAny = -1;  // the position is not checked

// For a row with an error the result field is not read, because the engine must then report 0. The
// struct holds a bare pointer, so the string behind text has to outlive the table.
struct Case {
  const char* text;
  int error;
  double result;
  int position;
};

// EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the quoted text in
// the message tells which row failed.
void ExpectCases(const Case* cases, size_t count, CExprEngine& engine) {
  for (size_t i = 0; i < count; ++i) {
    const Case& c = cases[i];
    engine.SetText(c.text);
    engine.Evaluate();
    EXPECT_EQ(engine.GetError(), c.error) << '"' << c.text << '"';
    EXPECT_EQ(engine.HasError(), c.error != 0) << '"' << c.text << '"';
    if (c.error == 0) {
      // Results are compared exactly, without a tolerance. Expected values must therefore be
      // representable or come from the same computation, as std::atan(1.0) does for ATAN(1).
      EXPECT_EQ(engine.GetResult(), c.result) << '"' << c.text << '"';
    } else {
      EXPECT_EQ(engine.GetResult(), 0.0) << '"' << c.text << '"';
    }
    if (c.position != kAny) {
      EXPECT_EQ(engine.GetPosition(), c.position) << '"' << c.text << '"';
    }
  }
}

// N is deduced from the array, so a row can be added without touching a count. No variables are
// bound here, which makes any word that is not a function or MOD an error.
template <size_t N>
void ExpectCases(const Case (&cases)[N]) {
  CExprEngine engine;
  ExpectCases(cases, N, engine);
}

TEST(ExprEngine, PrecedenceAndAssociativity) {
  // Grouping shows in the numbers: 2^3^2 is 2^9 = 512 and not 8^2 = 64, and 2 MOD 5^2 is 2 MOD 25
  // = 2 and not 2^2 = 4. MOD after a product is left over as unexpected text, giving 4 at the top
  // level but 6 inside parentheses, where a closing one was due.
  const Case cases[] = {
      {"1+2*3", 0, 7, kAny},
      {"2^3^2", 0, 512, kAny},
      {"2*3^2", 0, 18, kAny},
      {"10-4-3", 0, 3, kAny},
      {"64/4/2", 0, 8, kAny},
      {"(1+2)*3", 0, 9, kAny},
      {"2*(3+4)^2", 0, 98, kAny},
      {"7 MOD 3 * 2", 0, 2, kAny},
      {"2+7 MOD 3", 0, 3, kAny},
      {"7 MOD 4 MOD 2", 0, 1, kAny},  // left-associative: 7 MOD 0 would fail
      {"2 MOD 5^2", 0, 2, kAny},      // ^ binds tighter than MOD
      {"2^3 MOD 3", 0, 2, kAny},
      {"2*7 MOD 3", 4, 0, 4},         // MOD right after a product
      {"6/2 MOD 4", 4, 0, 4},
      {"1+2*7 MOD 3", 4, 0, 6},
      {"(2*7 MOD 3)", 6, 0, 5},
      {"SIN(2*7 MOD 3)", 6, 0, 8},
      {"2*-3", 0, -6, kAny},
      {"2--3", 0, 5, kAny},
      {"-2*3", 0, -6, kAny},
      {"-2^2", 8, 0, kAny},           // the minus belongs to the base
      {"2^-2", 0, 0.25, kAny},
      {"-(1+2)", 0, -3, kAny},        // the parenthesis is negated as a whole
      {"-((1+2))", 0, -3, kAny},
      {"-(1+2)*2", 0, -6, kAny},
      {"-ABS(-2)", 0, -2, kAny},
      {"--1", 3, 0, 1},               // a minus cannot be repeated
      {"-", 3, 0, 1},
      {"-+1", 3, 0, 1},
      {"+1", 3, 0, 0},                // no unary plus
      {"-!1", 8, 0, kAny},
      {"-)", 3, 0, 1},
  };
  ExpectCases(cases);
}

TEST(ExprEngine, Powers) {
  // A zero or negative base is a math error whatever the exponent, so even 0^2 fails. Overflow is
  // an error too, while underflow quietly gives 0. TRUNC exposes a power that falls just short:
  // 7.999... would become 7.
  const Case cases[] = {
      {"0^2", 8, 0, kAny},
      {"0^0", 8, 0, kAny},
      {"0^-1", 8, 0, kAny},
      {"4^0.5", 0, 2, kAny},
      {"2^0", 0, 1, kAny},
      {"1^12345", 0, 1, kAny},
      {"TRUNC(2^3)", 0, 8, kAny},  // whole exponents come out exact
      {"TRUNC(3^3)", 0, 27, kAny},
      {"TRUNC(10^2)", 0, 100, kAny},
      {"TRUNC(7^5)", 0, 16807, kAny},
      {"2^10", 0, 1024, kAny},
      {"10^400", 8, 0, kAny},      // beyond a double
      {"10^-400", 0, 0, kAny},
      {"2^20000", 8, 0, kAny},
      {"(0-8)^(1/3)", 8, 0, kAny},
  };
  ExpectCases(cases);
}

TEST(ExprEngine, RemainderRule) {
  // Both operands become whole numbers before the remainder is taken: 7.6 MOD 3 is 8 MOD 3 = 2,
  // and 3.5 MOD 2 is 3 MOD 2 = 1. A value outside the int range is a math error. The smallest int
  // with -1 needs its own care, since that remainder is undefined behaviour in C++; 0 is expected.
  const Case cases[] = {
      {"7 MOD 3", 0, 1, kAny},
      {"-7 MOD 3", 0, -1, kAny},  // the sign of the left operand
      {"7 MOD -3", 0, 1, kAny},
      {"-7 MOD -3", 0, -1, kAny},
      {"7.6 MOD 3", 0, 2, kAny},  // operands are rounded first
      {"2.5 MOD 2", 0, 0, kAny},  // halfway rounds down
      {"3.5 MOD 2", 0, 1, kAny},
      {"5 MOD 0.6", 0, 0, kAny},
      {"5 MOD 0.3", 8, 0, kAny},  // rounds to 0
      {"5 MOD 0.5", 8, 0, kAny},
      {"5 MOD 0", 8, 0, kAny},
      {"5 MOD 0.0000001", 8, 0, kAny},
      {"0 MOD 5", 0, 0, kAny},
      {"-2147483648 MOD -1", 0, 0, kAny},
      {"2147483647 MOD 10", 0, 7, kAny},
      {"1E10 MOD 3", 8, 0, kAny},
      {"3 MOD 1E10", 8, 0, kAny},
      {"1E9999 MOD 3", 8, 0, kAny},
      {"3 MOD 1E9999", 8, 0, kAny},
      {"EXP(1000) MOD 3", 8, 0, kAny},
  };
  ExpectCases(cases);
}

TEST(ExprEngine, FunctionsAndTheirDomains) {
  // Computed at run time: the compiler's folding reduces huge angles more exactly
  // than some run-time libraries do.
  volatile double hugeAngle = 9e18;
  // Rows come in pairs around each limit: angles pass at 9E18 and fail at 1E19, SQR passes at
  // 1E246 and fails at 1E247. NOT and BOOL treat values near zero as zero, so 0.0005 counts as
  // false and 0.002 as true. EXP(-1000) underflows to 0, yet an argument of -11357 is refused.
  const Case cases[] = {
      {"ABS(-2.5)", 0, 2.5, kAny},
      {"ABS(3)", 0, 3, kAny},
      {"ATAN(1)", 0, std::atan(1.0), kAny},
      {"ATAN(1E300)", 0, std::atan(1e300), kAny},
      {"COS(0)", 0, 1, kAny},
      {"COS(2)", 0, std::cos(2.0), kAny},
      {"COS(9E18)", 0, std::cos(hugeAngle), kAny},
      {"COS(1E19)", 8, 0, kAny},
      {"COS(0-1E19)", 8, 0, kAny},
      {"EXP(0)", 0, 1, kAny},
      {"EXP(1)", 0, std::exp(1.0), kAny},
      {"EXP(-1000)", 0, 0, kAny},
      {"EXP(1000)", 8, 0, kAny},  // finite argument, infinite value
      {"EXP(11357)", 8, 0, kAny},
      {"EXP(0-11357)", 8, 0, kAny},
      {"LN(1)", 0, 0, kAny},
      {"LN(10)", 0, std::log(10.0), kAny},
      {"LN(0)", 8, 0, kAny},
      {"LN(0-1)", 8, 0, kAny},
      {"ROUND(2.5)", 0, 2, kAny},
      {"ROUND(2.6)", 0, 3, kAny},
      {"ROUND(-2.5)", 0, -3, kAny},
      {"ROUND(3)", 0, 3, kAny},
      {"ROUND(1E9)", 0, 1e9, kAny},
      {"ROUND(1E10)", 8, 0, kAny},
      {"ROUND(1E9999)", 8, 0, kAny},
      {"ROUND(EXP(1000))", 8, 0, kAny},
      {"SIN(0)", 0, 0, kAny},
      {"sin(0)", 0, 0, kAny},
      {"SIN(1)", 0, std::sin(1.0), kAny},
      {"SIN(-1E19)", 8, 0, kAny},
      {"SQRT(16)", 0, 4, kAny},
      {"SQRT(0)", 0, 0, kAny},
      {"SQRT(-1)", 8, 0, kAny},
      {"SQR(16)", 0, 4, kAny},
      {"SQR(-4)", 8, 0, kAny},
      {"SQR(1E246)", 0, std::sqrt(1e246), kAny},
      {"SQR(1E247)", 8, 0, kAny},
      {"TRUNC(-2.7)", 0, -2, kAny},
      {"TRUNC(2.7)", 0, 2, kAny},
      {"TRUNC(1E10)", 8, 0, kAny},
      {"TRUNC(1E9999)", 8, 0, kAny},
      {"TRUNC(EXP(1000))", 8, 0, kAny},
      {"NOT(0.0005)", 0, 1, kAny},
      {"NOT(-0.0005)", 0, 1, kAny},
      {"NOT(0.002)", 0, 0, kAny},
      {"BOOL(-0.002)", 0, 1, kAny},
      {"BOOL(0)", 0, 0, kAny},
      {"SGN(-5)", 0, 0, kAny},
      {"SGN(0)", 0, 0, kAny},
      {"SGN(5)", 0, 1, kAny},
      {"Abs(SIN(0)-1)", 0, 1, kAny},
      {"SQRT(SQRT(16))+ROUND(2.6)*2", 0, 8, kAny},
  };
  ExpectCases(cases);
}

TEST(ExprEngine, ErrorCodesAndPositions) {
  // Code 3 means an operand was expected, 4 text left after a complete expression, 5 a function
  // word without its parenthesis, 6 a missing closing parenthesis and 8 a math error. Positions
  // count from 0 and skip blanks first, so "SIN 1" fails at 4, where the 1 stands. A divisor of
  // 0.0000001 counts as zero, 0.000001 does not.
  const Case cases[] = {
      {"", 3, 0, 0},
      {"   ", 3, 0, 3},
      {"1+", 3, 0, 2},
      {"1*", 3, 0, 2},
      {"()", 3, 0, 1},
      {"1 + foo", 3, 0, 4},  // not a variable
      {"#", 3, 0, 0},
      {"1 2", 4, 0, 2},
      {"1)", 4, 0, 1},
      {"(1))", 4, 0, 3},
      {"1#2", 4, 0, 1},
      {"SIN(1)(2)", 4, 0, 6},
      {"SIN 1", 5, 0, 4},
      {"SIN", 5, 0, 3},
      {"1+COS*2", 5, 0, 5},
      {"SIN()", 3, 0, 4},
      {"(1+2", 6, 0, 4},
      {"(1 2)", 6, 0, 3},
      {"SIN(1", 6, 0, 5},
      {"SIN(1 2)", 6, 0, 6},
      {"!1", 8, 0, 0},
      {"1+!", 8, 0, 2},
      {"1/0", 8, 0, kAny},
      {"1/0.0000001", 8, 0, kAny},
      {"1/0.000001", 0, 1 / 0.000001, kAny},
      {"\xB2\xE2", 3, 0, 0},  // a GBK character
      {"1+\xB2\xE2", 3, 0, 2},
  };
  ExpectCases(cases);
}

TEST(ExprEngine, NumbersBlanksAndTabs) {
  // An exponent mark without digits is taken as part of the number and ignored, so "1E+" is 1. In
  // "1E-12345" the digits 1234 are used and the 5 at position 7 is left over. "2E12345" also has a
  // digit left, but the overflow of 2E1234 is reported first.
  const Case cases[] = {
      {"1.5E2", 0, 150, kAny},
      {"1.5E+2", 0, 150, kAny},
      {"1.5e2", 0, 150, kAny},
      {"15E-1", 0, 1.5, kAny},
      {"1E", 0, 1, kAny},
      {"1E+", 0, 1, kAny},
      {".5+1", 0, 1.5, kAny},
      {"5.", 0, 5, kAny},
      {"007", 0, 7, kAny},
      {".", 3, 0, 0},
      {".E5", 3, 0, 0},
      {"1.2.3", 4, 0, 3},
      {"1.5E2.5", 4, 0, 5},
      {"1E-12345", 4, 0, 7},  // at most four exponent digits
      {"1E9999", 8, 0, kAny},
      {"2E12345", 8, 0, kAny},
      {"1E308*10", 8, 0, kAny},
      {"1E-400", 0, 0, kAny},
      {"  1 +   2  ", 0, 3, kAny},
      {"1\t+2", 4, 0, 1},  // only the space is a blank
      {"\t1", 3, 0, 0},
      {"1+\t2", 3, 0, 2},
      {"1+2\n", 4, 0, 3},
  };
  ExpectCases(cases);
}

std::string Nested(int depth, const char* inner) {
  return std::string(depth, '(') + inner + std::string(depth, ')');
}

TEST(ExprEngine, StackOfOneHundredEntries) {
  CExprEngine engine;
  // The start entry, 97 parentheses, the number, then its closing parenthesis.
  std::string fits = Nested(97, "1");
  // One more level needs 101 entries: the start, 98 parentheses, the number and a closing one.
  std::string overflows = Nested(98, "1");
  const Case cases[] = {
      {fits.c_str(), 0, 1, kAny},
      {overflows.c_str(), 1, 0, kAny},
  };
  ExpectCases(cases, 2, engine);
  // 10001 characters stay well within the length limit, so the error can only be the stack's.
  std::string deep = Nested(5000, "1");
  engine.SetText(deep.c_str());
  engine.Evaluate();
  EXPECT_EQ(engine.GetError(), 1);
}

TEST(ExprEngine, TextsBeyondSixteenBitPositionsAreRefused) {
  // 1+1+...+1 of exactly 65535 characters still evaluates.
  std::string sum = "1";
  while (sum.size() < 65535) sum += "+1";
  // The length starts at 1 and grows by 2, so it meets the odd 65535 exactly. That makes (65535 +
  // 1) / 2 = 32768 ones, the sum expected below.
  ASSERT_EQ(sum.size(), 65535u);
  CExprEngine engine;
  engine.SetText(sum.c_str());
  engine.Evaluate();
  EXPECT_EQ(engine.GetError(), 0);
  EXPECT_EQ(engine.GetResult(), 32768);
  // The lengths become 65536, 65537 and 65543. Kept in 16 bits they would wrap to 0, 1 and 7, and
  // a short piece of the text could pass for the whole.
  for (const char* tail : {" ", "+1", "+1+1+1+1"}) {
    engine.SetText((sum + tail).c_str());
    engine.Evaluate();
    EXPECT_EQ(engine.GetError(), 1) << tail;
    EXPECT_EQ(engine.GetResult(), 0);
  }
}

TEST(ExprEngine, Variables) {
  CExprEngine engine;
  double out = -1;
  EXPECT_FALSE(engine.LookupVariable("close", out));
  engine.AddVariable(2, "close");
  engine.AddVariable(5, "Last_Close2");
  engine.AddVariable(9, "");
  engine.AddVariable(9, nullptr);
  // The empty and the null name are ignored, so two variables remain.
  EXPECT_EQ(engine.GetVariableCount(), 2);
  EXPECT_TRUE(engine.LookupVariable("CLOSE", out));
  EXPECT_EQ(out, 2);
  EXPECT_TRUE(engine.LookupVariable("cLoSe", out));
  EXPECT_FALSE(engine.LookupVariable("", out));
  EXPECT_FALSE(engine.LookupVariable("clos", out));

  const Case cases[] = {
      {"CLOSE*2", 0, 4, kAny},
      {"close*2", 0, 4, kAny},
      {"last_close2-Close", 0, 3, kAny},
      {"lastclose", 3, 0, 0},  // whole words only
      {"closed", 3, 0, 0},
      {"2close", 4, 0, 1},     // a number, then a word
  };
  ExpectCases(cases, sizeof cases / sizeof cases[0], engine);

  engine.AddVariable(3, "CLOSE");  // replaces
  EXPECT_EQ(engine.GetVariableCount(), 2);
  EXPECT_TRUE(engine.LookupVariable("close", out));
  EXPECT_EQ(out, 3);

  // A variable cannot hide a function word or MOD.
  engine.AddVariable(1, "sin");
  engine.AddVariable(1, "mod");
  engine.SetText("SIN+1");
  engine.Evaluate();
  EXPECT_EQ(engine.GetError(), 5);
  engine.SetText("MOD");
  engine.Evaluate();
  EXPECT_EQ(engine.GetError(), 3);

  engine.ResetVariables(25);
  EXPECT_EQ(engine.GetVariableCount(), 0);
  EXPECT_FALSE(engine.LookupVariable("close", out));
  engine.SetText("close");
  engine.Evaluate();
  EXPECT_EQ(engine.GetError(), 3);

  engine.AddVariable(1, "a");
  engine.RemoveAllVariables();
  EXPECT_FALSE(engine.LookupVariable("a", out));
  // A negative argument must leave an engine that still takes variables.
  engine.ResetVariables(-5);
  engine.AddVariable(7, "b");
  EXPECT_TRUE(engine.LookupVariable("B", out));
}

TEST(ExprEngine, VariableNamesAreCutAndGbkSafe) {
  CExprEngine engine;
  const std::string longName(70, 'q');
  // A name is cut to 63 bytes when it is bound, but not when it is looked up or read from a text.
  // The 70-byte spelling therefore finds nothing, though it was the one given.
  engine.AddVariable(4, longName.c_str());
  double out = 0;
  EXPECT_TRUE(engine.LookupVariable(std::string(63, 'Q').c_str(), out));
  EXPECT_EQ(out, 4);
  EXPECT_FALSE(engine.LookupVariable(longName.c_str(), out));
  // The temporary string is gone before Evaluate runs, so the engine has to hold the text itself.
  engine.SetText(std::string(63, 'q').c_str());
  engine.Evaluate();
  EXPECT_EQ(engine.GetResult(), 4);
  engine.SetText(longName.c_str());
  engine.Evaluate();
  EXPECT_EQ(engine.GetError(), 3);

  // The trail byte of a GBK character is no letter to upper-case.
  engine.AddVariable(6, "\xB8\x61x");
  EXPECT_TRUE(engine.LookupVariable("\xB8\x61X", out));
  EXPECT_EQ(out, 6);
  EXPECT_FALSE(engine.LookupVariable("\xB8\x41X", out));
  // A cut never splits a two-byte character.
  std::string gbk = std::string(62, 'A') + "\xB8\x61";
  // The name has 64 bytes. A cut at 63 would keep the lead byte \xB8 without its trail byte, so
  // the whole character goes and 62 letters remain.
  engine.AddVariable(8, gbk.c_str());
  EXPECT_TRUE(engine.LookupVariable(std::string(62, 'A').c_str(), out));
  EXPECT_EQ(out, 8);
}

TEST(ExprEngine, NonFiniteVariablesAreMathErrors) {
  CExprEngine engine;
  engine.AddVariable(std::numeric_limits<double>::quiet_NaN(), "n");
  engine.AddVariable(std::numeric_limits<double>::infinity(), "i");
  // Even a bare "n" fails, so a variable that is not finite cannot come out as a result without
  // any arithmetic.
  for (const char* text : {"n", "i", "ROUND(n)", "TRUNC(i)", "n MOD 3", "3 MOD i", "COS(n)", "SQR(n)"}) {
    engine.SetText(text);
    engine.Evaluate();
    EXPECT_EQ(engine.GetError(), 8) << text;
  }
}

TEST(ExprEngine, ResetAndSetTextClearThePreviousEvaluation) {
  CExprEngine engine;
  engine.SetText("1/0");
  engine.Evaluate();
  ASSERT_EQ(engine.GetError(), 8);
  engine.SetText("2+2");
  // SetText alone clears the old error and position, before any new evaluation.
  EXPECT_EQ(engine.GetError(), 0);
  EXPECT_EQ(engine.GetPosition(), 0);
  engine.Evaluate();
  EXPECT_EQ(engine.GetResult(), 4);
  engine.Evaluate();  // evaluating again gives the same
  EXPECT_EQ(engine.GetResult(), 4);
  engine.Reset();
  EXPECT_EQ(engine.GetResult(), 0);
  // A null text behaves like an empty one: an operand is missing.
  engine.SetText(nullptr);
  engine.Evaluate();
  EXPECT_EQ(engine.GetError(), 3);
}

// Halves go down, so 2.5 gives 2 and -2.5 gives -3. 0.49999999999999994 catches rounding by adding
// 0.5, where the sum itself rounds up to 1. Values beyond int stop at its limits and NaN gives 0.
// The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int.
TEST(ExprEngine, RoundToInt) {
  struct RoundCase {
    double x;
    int expected;
  } cases[] = {
      {2.5, 2},   {-2.5, -3}, {2.6, 3},  {3, 3},     {-2.7, -3},   {0.49999999999999994, 0},
      {-0.5, -1}, {0.5, 0},   {1.5, 1},  {-1.4, -1}, {1e9, 1000000000}, {-1e9 - 0.5, -1000000001},
      {1e300, 2147483647}, {-1e300, -2147483647 - 1}, {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const RoundCase& c : cases) EXPECT_EQ(RoundToInt(c.x), c.expected) << c.x;
}

}  // namespace
