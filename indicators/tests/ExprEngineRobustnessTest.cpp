// Users type these texts: whatever arrives, the engine ends with a result or an
// error code, within its own stack. Natively this runs under ASan and UBSan.
#include "indicators/ExprEngine.h"

#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

// Evaluates twice and checks what every outcome must satisfy.
void ExpectSound(CExprEngine& engine, const std::string& text) {
  engine.SetText(text.c_str());
  engine.Evaluate();
  const int error = engine.GetError();
  const double result = engine.GetResult();
  const int position = engine.GetPosition();
  // Codes 2 and 7 count as failures. An ASSERT in this void helper leaves the helper alone, so the
  // caller's loop goes on to the next text.
  ASSERT_TRUE(error == 0 || error == 1 || (error >= 3 && error <= 6) || error == 8)
      << error << " for a text of " << text.size() << " bytes";
  if (error == 0) {
    ASSERT_TRUE(std::isfinite(result));
  } else {
    ASSERT_EQ(result, 0.0);
  }
  ASSERT_GE(position, 0);
  // The position may equal the length: the missing operand in "1+" is reported at 2.
  ASSERT_LE(static_cast<size_t>(position), text.size());
  // The first run followed another text on the shared engine, this one follows the same text, so
  // equal outcomes show that nothing carries over.
  engine.SetText(text.c_str());
  engine.Evaluate();
  ASSERT_EQ(engine.GetError(), error);
  ASSERT_EQ(engine.GetPosition(), position);
}

class RandomText {
 public:
  explicit RandomText(unsigned seed) : m_random(seed) {}
  // n must be positive. A plain remainder of std::mt19937 draws repeats the same texts for a seed
  // with every standard library.
  int Pick(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }

  std::string Bytes(size_t length) {
    std::string s(length, ' ');
    for (char& c : s) c = static_cast<char>(1 + Pick(255));  // a NUL would only end the text early
    return s;
  }

  std::string Tokens(size_t length) {
    // "\xB8" "a" is split because a hex escape takes in every hex digit after it, and a is one.
    static const char* const pieces[] = {"(",   ")",    "+",   "-",    "*",   "/",    "^",  "!",    " MOD ",
                                         "SIN", "Sqr",  "EXP", "1",    "2.5", ".5",   "1E", "1E99", "9E9999",
                                         "x",   "lastclose", "q_1", " ", "\t", ".", "#", "\xB2\xE2", "\xB8" "a",
                                         "0",   "-(",   "SQRT(", "ROUND(", "1E-9999", "0.0000001"};
    const int n = sizeof pieces / sizeof pieces[0];
    // Whole pieces are appended, so the text can exceed the length: asked for 1 byte, a draw of
    // "ROUND(" gives 6.
    std::string s;
    while (s.size() < length) s += pieces[Pick(n)];
    return s;
  }

 private:
  std::mt19937 m_random;
};

CExprEngine& Engine() {
  static CExprEngine engine;
  static bool bound = false;
  if (!bound) {
    engine.AddVariable(2.5, "x");
    engine.AddVariable(7, "lastclose");
    engine.AddVariable(1e300, "q_1");
    bound = true;
  }
  return engine;
}

TEST(ExprEngineRobustness, RandomBytes) {
  RandomText random(1);
  for (int i = 0; i < 20000; ++i) ExpectSound(Engine(), random.Bytes(1 + random.Pick(200)));
}

TEST(ExprEngineRobustness, RandomTokenStrings) {
  RandomText random(2);
  for (int i = 0; i < 20000; ++i) ExpectSound(Engine(), random.Tokens(1 + random.Pick(300)));
}

TEST(ExprEngineRobustness, DeepNestingAroundTheStackLimit) {
  const char* const openers[] = {"(", "-(", "SIN(", "1+(", "2*(", "2^", "2^-", "-2^", "7 MOD (", "ABS(-("};
  for (const char* opener : openers) {
    for (int depth = 1; depth <= 130; ++depth) {
      std::string s;
      for (int i = 0; i < depth; ++i) s += opener;
      s += "1";
      // One closing parenthesis is added per opening one: "ABS(-(" gets two per level, while "2^"
      // gets none and closed equals s.
      std::string closed = s;
      for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '(') closed += ")";
      }
      ExpectSound(Engine(), s);
      ExpectSound(Engine(), closed);
      // Deep enough texts always fill the stack before they end.
      if (depth >= 100) {
        EXPECT_EQ(Engine().GetError(), 1) << opener << " x" << depth;
      }
    }
  }
  // 60000 is below the length limit of 65535, so code 1 here comes from the stack.
  ExpectSound(Engine(), std::string(60000, '('));
  EXPECT_EQ(Engine().GetError(), 1);
  ExpectSound(Engine(), std::string(60000, ')'));
  EXPECT_EQ(Engine().GetError(), 3);
}

TEST(ExprEngineRobustness, LongTexts) {
  RandomText random(3);
  for (size_t length : {65000u, 65535u, 65536u, 70000u}) {
    for (int i = 0; i < 20; ++i) {
      std::string s = random.Tokens(length);
      // Tokens can overshoot, and the cut makes the length exact, which matters at 65535 and
      // 65536, the two sides of the limit.
      s.resize(length, ' ');
      ExpectSound(Engine(), s);
      if (length > 65535) {
        EXPECT_EQ(Engine().GetError(), 1);
      }
      s = random.Bytes(length);
      ExpectSound(Engine(), s);
    }
  }
  // Long runs of one kind: digits, a word, blanks.
  for (char c : {'7', 'x', ' ', '.', 'E'}) ExpectSound(Engine(), std::string(65535, c));
  ExpectSound(Engine(), std::string(65534, '7') + "E");
  // 2 + 65533 characters are exactly 65535, so the length is accepted and the value causes the
  // error.
  ExpectSound(Engine(), "1+" + std::string(65533, '9'));
  EXPECT_EQ(Engine().GetError(), 8);  // a number beyond a double
}

}  // namespace
