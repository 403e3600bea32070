// Texts for the expression engine's tests: generated expressions, damaged
// ones and random strings of tokens, the same for every run of a seed.
#pragma once

#include <cctype>
#include <random>
#include <string>

namespace expr_test {

// Builds three kinds of text from one seeded random stream: expressions from a small grammar,
// damaged copies of a text, and loose runs of tokens. Expr recurses down to Leaf, which yields a
// Number or a name in mixed case, while Mutate edits whatever string it is given. Every choice
// goes through Pick, so a text depends on the seed and on the calls made before it, and adding a
// draw changes the texts that follow.
class Generator {
 public:
  explicit Generator(unsigned seed) : m_random(seed) {}

  // The standard fixes the mt19937 output, which it does not do for its distributions, so a plain
  // remainder is taken. n must be above 0.
  int Pick(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }
  bool Chance(int percent) { return Pick(100) < percent; }

  std::string Number() {
    switch (Pick(8)) {
      case 0: return std::to_string(Pick(10));
      case 1: return std::to_string(Pick(1000));
      case 2: return std::to_string(Pick(100)) + "." + std::to_string(Pick(100));
      case 3: return "." + std::to_string(Pick(1000));
      case 4: return std::to_string(Pick(10)) + (Chance(50) ? "E" : "e") + (Chance(50) ? "-" : "") +
                     std::to_string(Pick(4));
      case 5: return std::to_string(Pick(10)) + ".5";
      case 6: return "0.0000001";
      default: return std::to_string(Pick(3));
    }
  }

  std::string Word(const char* w) {
    std::string s = w;
    for (char& c : s) {
      // Letters are lowered but not raised: OPEN may become OpEn, close stays close.
      if (Chance(30)) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
  }

  std::string Space() {
    switch (Pick(6)) {
      case 0: return " ";
      case 1: return "  ";
      default: return "";
    }
  }

  std::string Leaf() {
    static const char* const names[] = {"close", "OPEN", "x", "y_2", "zero", "big", "nothere"};
    if (Chance(70)) return Number();
    return Word(names[Pick(7)]);
  }

  std::string Expr(int depth) {
    // The depth falls by one at each level, which ends the recursion.
    if (depth <= 0 || Chance(25)) return Leaf();
    static const char* const ops[] = {"+", "-", "*", "/", "^", " MOD "};
    static const char* const functions[] = {"ABS", "ATAN", "COS", "EXP", "LN", "ROUND", "SIN",
                                            "SQRT", "SQR", "TRUNC", "NOT", "BOOL", "SGN"};
    switch (Pick(10)) {
      case 0: return "(" + Space() + Expr(depth - 1) + Space() + ")";
      case 1: return "-" + Expr(depth - 1);
      case 2: return Word(functions[Pick(13)]) + Space() + "(" + Expr(depth - 1) + ")";
      default: {
        std::string left = Expr(depth - 1);
        std::string right = Expr(depth - 1);
        if (Chance(40)) left = "(" + left + ")";
        if (Chance(40)) right = "(" + right + ")";
        std::string op = ops[Pick(6)];
        // The blanks keep the word from running into a name or number beside it.
        if (op == " MOD ") op = " " + Word("MOD") + " ";
        return left + Space() + op + Space() + right;
      }
    }
  }

  // Damages a text by a token dropped, doubled or put in.
  std::string Mutate(std::string s) {
    static const char* const pieces[] = {"(", ")", "+", "-", "*", "/", "^", "!", " MOD ", "SIN", "#",
                                         "\t", ".", "1", "x", "E", " ", "SQRT(", "\xB2\xE2"};
    int edits = 1 + Pick(3);
    for (int i = 0; i < edits && !s.empty(); ++i) {
      // The end of the text is a valid position too; one past it would make erase, insert and
      // substr throw.
      size_t at = static_cast<size_t>(Pick(static_cast<int>(s.size()) + 1));
      switch (Pick(3)) {
        case 0: s.erase(at, 1 + Pick(3)); break;
        case 1: s.insert(at, pieces[Pick(19)]); break;
        default: s.insert(at, s.substr(at, 1 + Pick(2))); break;
      }
    }
    return s;
  }

  std::string Tokens(int count) {
    static const char* const pieces[] = {"(", ")", "+", "-", "*", "/", "^", "!", "MOD", " ", "SIN", "ln",
                                         "1", "2.5", ".5", "1E2", "0", "x", "close", "q", ".", "#", "\t"};
    std::string s;
    // Nothing separates the pieces, so neighbours may merge: "1" and "2.5" read as 12.5.
    for (int i = 0; i < count; ++i) s += pieces[Pick(23)];
    return s;
  }

 private:
  std::mt19937 m_random;
};

}  // namespace expr_test
