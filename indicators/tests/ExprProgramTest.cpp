// A compiled program against the engine that evaluates as it parses: over the
// differential test's texts, each compiled once and run with several sets of
// variable values, the error, the position and the result bits must be those
// of evaluating the text with the variables bound to the same values.
#include "indicators/ExprEngine.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "indicators/tests/ExprTextGenerator.h"

namespace {

using expr_test::Generator;

const char* const kNames[] = {"CLOSE", "OPEN", "X", "Y_2", "ZERO", "BIG"};
constexpr int kNameCount = sizeof kNames / sizeof kNames[0];

// Values that reach every check: ordinary, zero, negative, huge, tiny and
// no number at all.
const double kValueSets[][kNameCount] = {
    {12.5, 11.75, 3, -0.5, 0, 1e200},
    {0, 0, 0, 0, 0, 0},
    {-7, 2.5, -3, 0.0000001, 1, -1e300},
    {1e-300, 4, 2.5, 0.5, -0.0, 1e9},
    {NAN, 1, INFINITY, -2, 7, 3},
};

struct Counts {
  int compared = 0;
  int byError[10] = {};
};

void CompareText(const std::string& text, Counts& counts, int* failures) {
  CExprEngine compiled;
  for (const char* name : kNames) compiled.AddVariable(1.0, name);
  compiled.SetText(text.c_str());
  CExprProgram program;
  compiled.Compile(&program);
  ASSERT_TRUE(program.IsCompiled());
  for (const auto& values : kValueSets) {
    CExprEngine reference;
    for (int k = 0; k < kNameCount; ++k) reference.AddVariable(values[k], kNames[k]);
    reference.SetText(text.c_str());
    reference.Evaluate();
    double slots[kNameCount];
    for (int k = 0; k < kNameCount; ++k) slots[compiled.FindVariableSlot(kNames[k])] = values[k];
    compiled.Evaluate(program, slots);
    // Compiling with these values leaves the engine as evaluating does.
    CExprEngine once;
    for (int k = 0; k < kNameCount; ++k) once.AddVariable(values[k], kNames[k]);
    once.SetText(text.c_str());
    CExprProgram again;
    once.Compile(&again);
    const double c = once.GetResult(), d = reference.GetResult();
    if ((once.GetError() != reference.GetError() || once.GetPosition() != reference.GetPosition() ||
         std::memcmp(&c, &d, sizeof c) != 0) &&
        ++*failures <= 20) {
      ADD_FAILURE() << '"' << text << "\": compiling gave error " << once.GetError() << " at "
                    << once.GetPosition() << " result " << c << ", evaluating error " << reference.GetError()
                    << " at " << reference.GetPosition() << " result " << d;
    }
    const double a = compiled.GetResult(), b = reference.GetResult();
    const bool same = compiled.GetError() == reference.GetError() &&
                      compiled.GetPosition() == reference.GetPosition() &&
                      std::memcmp(&a, &b, sizeof a) == 0;
    ++counts.compared;
    ++counts.byError[reference.GetError() < 10 ? reference.GetError() : 9];
    if (!same && ++*failures <= 20) {
      ADD_FAILURE() << '"' << text << "\": compiled error " << compiled.GetError() << " at "
                    << compiled.GetPosition() << " result " << a << ", evaluated error "
                    << reference.GetError() << " at " << reference.GetPosition() << " result " << b;
    }
  }
}

TEST(ExprProgram, AgreesWithEvaluationOverGeneratedTexts) {
  Generator gen(20261218);
  Counts counts;
  int failures = 0;
  for (int i = 0; i < 5000; ++i) CompareText(gen.Expr(1 + gen.Pick(5)), counts, &failures);
  Generator damaged(7);
  for (int i = 0; i < 5000; ++i)
    CompareText(damaged.Mutate(damaged.Expr(1 + damaged.Pick(4))), counts, &failures);
  Generator tokens(99);
  for (int i = 0; i < 5000; ++i) CompareText(tokens.Tokens(1 + tokens.Pick(12)), counts, &failures);
  // Every outcome is reached, math errors at many positions among them.
  for (int code : {0, 3, 4, 5, 6, 8}) EXPECT_GT(counts.byError[code], 200) << "error " << code;
}

// A text that overflows the stack, one too long for the scan positions, and
// the empty text end as evaluating them ends.
TEST(ExprProgram, AgreesOnTextsThatCannotBeParsed) {
  Counts counts;
  int failures = 0;
  CompareText(std::string(120, '(') + "1" + std::string(120, ')'), counts, &failures);
  CompareText(std::string(70000, '1'), counts, &failures);
  CompareText("", counts, &failures);
  CompareText("   ", counts, &failures);
  CompareText("1E9999+CLOSE", counts, &failures);
  EXPECT_EQ(failures, 0);
}

// The program reads the variables from their slots: new values need no new
// program, and each run gives what a fresh evaluation gives.
TEST(ExprProgram, RunsAgainWithNewValuesWithoutCompiling) {
  CExprEngine engine;
  engine.AddVariable(10, "close");
  engine.AddVariable(8, "lastclose");
  engine.SetText("(close-lastclose)/lastclose*100");
  CExprProgram program;
  engine.Compile(&program);
  const unsigned generation = engine.GetBindingGeneration();
  double slots[2];
  const int close = engine.FindVariableSlot("CLOSE"), last = engine.FindVariableSlot("lastclose");
  ASSERT_GE(close, 0);
  ASSERT_GE(last, 0);
  slots[close] = 10;
  slots[last] = 8;
  engine.Evaluate(program, slots);
  EXPECT_EQ(engine.GetError(), 0);
  EXPECT_DOUBLE_EQ(engine.GetResult(), 25);
  slots[last] = 0;
  engine.Evaluate(program, slots);
  EXPECT_EQ(engine.GetError(), 8);
  EXPECT_EQ(engine.GetResult(), 0);
  EXPECT_EQ(generation, engine.GetBindingGeneration());
  engine.AddVariable(1, "open");
  EXPECT_NE(generation, engine.GetBindingGeneration()) << "a new variable may change the parse";
}

}  // namespace
