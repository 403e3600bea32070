/*
 * Tests CFormula along its whole path: SetText or loading marks the text dirty, Normalize turns
 * column titles into variable names, and Evaluate binds a security's quote fields and runs the
 * expression. Results are told apart as a value, a missing field or an error. Further tests cover
 * parameters, copies, lookup by id, the saved byte layout and short files. Seeded random texts
 * check that the outcomes stay consistent and that the compiled program agrees with binding and
 * evaluating by hand.
 */
#include "indicators/Formula.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "indicators/IndicatorNames.h"
#include "market/QuoteField.h"
#include "market/Security.h"

namespace {

// The program registers the title sources at start-up; so do these tests.
class FormulaTest : public ::testing::Test {
 protected:
  void SetUp() override { SetColumnTitleSources(&GetQuoteColumnTitle, nullptr); }
};

// Sets the text only; the formula is still dirty when returned, and Normalize or Evaluate does the
// preparation.
CFormula Loaded(const char* text) {
  CFormula f;
  f.SetText(text);
  return f;
}

// Builds a security from five prices. A price of 0 plays the part of a field without a value in
// the tests below.
CSecurity Quote(float prevClose, float open, float high, float low, float last) {
  CSecurity s;
  QuoteFields& q = s.GetQuote();
  q.prevClose = prevClose;
  q.open = open;
  q.high = high;
  q.low = low;
  q.last = last;
  return s;
}

TEST_F(FormulaTest, NormalizeTurnsColumnTitlesIntoVariables) {
  struct Case {
    const char* text;
    const char* normalized;
  } cases[] = {
      {"现价 - 昨收", "close-lastclose"},
      {"最新价 - 昨收", "最新价-lastclose"},  // the list's title, not the formula's
      {"(最高价-最低价)/昨收*100", "(high-low)/lastclose*100"},
      {"开盘价 + 涨跌 + 涨幅% + 震幅%", "open+diff+diffpercent+scope"},
      {" 开盘价:\t+1\r\n", "open+1"},
      {"现价:", "close"},
      {"close - lastclose", "close-lastclose"},
      // A blank that separates two words or numbers stays.
      {"7 MOD 3", "7 MOD 3"},
      {"现价 MOD 2", "close MOD 2"},
      {"现价MOD 2", "close MOD 2"},
      {"2现价", "2 close"},
      {"现价现价", "close close"},
      {"1 \t 2", "1 2"},
      {"1. 5", "1. 5"},
      {"( 1 )", "(1)"},
      // Two-byte characters: a trail byte 'a' is no letter, and a title is only
      // found on character boundaries.
      {"\xB8\x61 1", "\xB8\x61" "1"},
      {"\xB0\xD7\xF2\xCA\xD5\xB0", "\xB0\xD7\xF2\xCA\xD5\xB0"},
  };
  for (const auto& c : cases) {
    CFormula f = Loaded(c.text);
    // A successful Normalize also clears the dirty flag, which is checked along with the text.
    EXPECT_TRUE(f.Normalize()) << c.text;
    EXPECT_EQ(f.GetNormalizedText(), CString(c.normalized)) << c.text;
    EXPECT_FALSE(f.IsDirty());
  }
  // Blanks, line ends and colons are dropped, so these texts leave nothing to evaluate and
  // Normalize returns false.
  for (const char* empty : {"", "  \t\r\n", ":"}) {
    CFormula f = Loaded(empty);
    EXPECT_FALSE(f.Normalize()) << '"' << empty << '"';
  }
}

TEST_F(FormulaTest, NormalizeWorksOnlyWhenTheTextChanged) {
  CFormula f;
  f.SetText("现价");
  ASSERT_TRUE(f.Normalize());
  EXPECT_EQ(f.GetNormalizedText(), CString("close"));
  // A formula never given a text by SetText or loading has nothing to evaluate.
  CFormula fresh;
  EXPECT_FALSE(fresh.IsDirty());
  EXPECT_FALSE(fresh.Normalize());
  // A new text sets the dirty flag again, and the next Normalize must replace the earlier result
  // instead of returning it.
  f.SetText("昨收");
  EXPECT_TRUE(f.IsDirty());
  ASSERT_TRUE(f.Normalize());
  EXPECT_EQ(f.GetNormalizedText(), CString("lastclose"));
}

TEST_F(FormulaTest, EvaluateAgainstASecurity) {
  // The prices are exact in binary, so results such as 10.75 - 10 = 0.75 can be compared with
  // EXPECT_EQ. The other two securities each lack one field.
  const CSecurity full = Quote(10, 10.5f, 11, 9.5f, 10.75f);
  const CSecurity noLast = Quote(10, 10.5f, 11, 9.5f, 0);
  const CSecurity noPrevClose = Quote(0, 10.5f, 11, 9.5f, 10.75f);
  // ok is true only when both missing and error are false. Worked values: the scope is (11 - 9.5)
  // / 10 * 100 = 15, and adding the open of 10.5 gives 25.5.
  struct Case {
    const char* text;
    const CSecurity* security;
    BOOL ok;
    double value;
    BOOL missing;
    BOOL error;
  } cases[] = {
      {"现价 - 昨收", &full, TRUE, 0.75, FALSE, FALSE},
      {"(最高价-最低价)/昨收*100", &full, TRUE, 15, FALSE, FALSE},
      {"涨幅%", &full, TRUE, 7.5, FALSE, FALSE},
      {"涨跌*2", &full, TRUE, 1.5, FALSE, FALSE},
      {"震幅%+开盘价", &full, TRUE, 25.5, FALSE, FALSE},
      {"CLOSE*2", &full, TRUE, 21.5, FALSE, FALSE},  // variables match without regard to case
      {"Close-Open", &full, TRUE, 0.25, FALSE, FALSE},
      {"7 MOD 3", &full, TRUE, 1, FALSE, FALSE},
      {"现价 MOD 2", &full, TRUE, 1, FALSE, FALSE},
      {"最新价 - 昨收", &full, FALSE, 0, FALSE, TRUE},
      {"close/0", &full, FALSE, 0, FALSE, TRUE},
      {"close", &noLast, FALSE, 0, TRUE, FALSE},
      // Only the previous close is named: a missing last price does not matter.
      {"lastclose*2", &noLast, TRUE, 20, FALSE, FALSE},
      {"diffpercent", &noPrevClose, FALSE, 0, TRUE, FALSE},
      {"  ", &full, FALSE, 0, FALSE, TRUE},
  };
  for (const auto& c : cases) {
    CFormula f = Loaded(c.text);
    // The -1 values reveal what gets written: both flags must be set on every call, while value
    // must remain -1 when the evaluation fails.
    double value = -1;
    BOOL missing = -1, error = -1;
    EXPECT_EQ(f.Evaluate(&value, *c.security, &missing, &error), c.ok) << c.text;
    EXPECT_EQ(missing, c.missing) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : -1) << c.text;
    // All three output pointers may be null, and the return value must not depend on them.
    EXPECT_TRUE(f.Evaluate(nullptr, *c.security, nullptr, nullptr) == c.ok) << c.text;
  }
}

TEST_F(FormulaTest, MissingFieldsAreBoundAsTheGetterLeftThem) {
  CFormula f = Loaded("diffpercent + close");
  BOOL missing = FALSE;
  // Has to come before BindQuote, which binds just the variables that the normalized text names.
  ASSERT_TRUE(f.Normalize());
  f.BindQuote(Quote(0, 0, 0, 0, 0), &missing);
  EXPECT_TRUE(missing);
  double v = 0;
  EXPECT_TRUE(f.GetEngine().LookupVariable("diffpercent", v));
  EXPECT_EQ(v, 1.0);  // no previous close: nothing written
  EXPECT_TRUE(f.GetEngine().LookupVariable("close", v));
  EXPECT_EQ(v, 0.0);  // written, though not present
  // A false return means the name was never bound, in contrast to close, which is bound with the
  // value 0.
  EXPECT_FALSE(f.GetEngine().LookupVariable("lastclose", v));  // not named
  EXPECT_FALSE(f.GetEngine().LookupVariable("open", v));
}

TEST_F(FormulaTest, CheckEvaluatesAgainstAnEmptyRecord) {
  // Check looks at errors and not at missing fields. A formula that divides by a quote field is
  // therefore refused, even though it would compute with real prices.
  EXPECT_FALSE(Loaded("close/open").Check());  // division by an empty field
  EXPECT_TRUE(Loaded("close+1").Check());      // fields missing, but no error
  EXPECT_FALSE(Loaded("现价+").Check());
  EXPECT_FALSE(Loaded("").Check());
}

TEST_F(FormulaTest, ErrorTexts) {
  CFormula f = Loaded("1/0");
  // Before any evaluation there is no error to report.
  EXPECT_EQ(f.GetErrorText(), CString(""));
  f.Evaluate(nullptr, CSecurity(), nullptr, nullptr);
  EXPECT_EQ(f.GetErrorText(), CString("表达式：数学计算出现错误。"));
  // A later evaluation that succeeds must clear the text of the earlier error.
  f.SetText("2");
  f.Evaluate(nullptr, CSecurity(), nullptr, nullptr);
  EXPECT_EQ(f.GetErrorText(), CString(""));
  const char* const texts[] = {"", "表达式：表达式太长，栈溢出。", "表达式：数值超出范围。", "表达式：字符串出现错误。",
                               "表达式：操作符出现错误。", "表达式：左括号出现错误。", "表达式：右括号出现错误。",
                               "表达式：非法数字。", "表达式：数学计算出现错误。"};
  // The table index is the error code, with 0 for no error. Codes on either side of 0..8 share one
  // text for unknown errors.
  for (int code = 0; code <= 8; ++code) EXPECT_EQ(GetExprErrorText(code), CString(texts[code])) << code;
  EXPECT_EQ(GetExprErrorText(9), CString("表达式：未知错误。"));
  EXPECT_EQ(GetExprErrorText(-1), CString("表达式：未知错误。"));
}

TEST_F(FormulaTest, ParametersAreVariablesOfCompileOnly) {
  CFormula f = Loaded("k*2+close");
  // The second parameter bears the name of a quote field on purpose: Compile takes it from the
  // parameters, giving 3 * 2 + 1 = 7.
  f.GetParams().Add(CFormulaParam("k", 3));
  f.GetParams().Add(CFormulaParam("close", 1));
  ASSERT_TRUE(f.Normalize());
  f.Compile();
  f.GetEngine().Evaluate();
  EXPECT_EQ(f.GetEngine().GetResult(), 7);
  // Evaluate binds the quote fields only.
  BOOL error = FALSE;
  // Here close comes from the quote and k is bound to nothing, so the same text now fails with
  // code 3.
  EXPECT_FALSE(f.Evaluate(nullptr, Quote(10, 10, 10, 10, 10), nullptr, &error));
  EXPECT_TRUE(error);
  EXPECT_EQ(f.GetEngine().GetError(), 3);
}

TEST_F(FormulaTest, CopiesCarryEverythingButTheEngine) {
  CFormula f = Loaded("现价*2");
  f.SetId(10001);
  f.SetTitle("双倍");
  f.SetText2("a");
  f.SetText3("b");
  f.GetParams().Add(CFormulaParam("k", 3));
  ASSERT_TRUE(f.Normalize());
  // Leaves a bound variable in the engine of f, without which the check for an empty engine in the
  // copies would prove nothing.
  f.Evaluate(nullptr, CSecurity(), nullptr, nullptr);
  CFormula copy(f);
  CFormula assigned;
  assigned = f;
  // Copy construction and assignment are separate code paths, so both results go through the same
  // checks.
  for (const CFormula* c : {&copy, &assigned}) {
    EXPECT_EQ(c->GetText(), f.GetText());
    EXPECT_EQ(c->GetNormalizedText(), CString("close*2"));
    EXPECT_FALSE(c->IsDirty());
    EXPECT_EQ(c->GetId(), 10001);
    EXPECT_EQ(c->GetTitle(), CString("双倍"));
    EXPECT_EQ(c->GetText2(), CString("a"));
    EXPECT_EQ(c->GetText3(), CString("b"));
    ASSERT_EQ(c->GetParams().GetSize(), 1);
    EXPECT_EQ(c->GetParams()[0].m_strName, CString("k"));
    EXPECT_EQ(c->GetParams()[0].m_dValue, 3);
    EXPECT_EQ(c->GetEngine().GetVariableCount(), 0);
  }
}

TEST_F(FormulaTest, ListFindsById) {
  CFormulaList list;
  CFormula a = Loaded("1");
  a.SetId(10000);
  a.SetTitle("甲");
  CFormula b = Loaded("2");
  b.SetId(10001);
  b.SetTitle("乙");
  EXPECT_EQ(list.Add(a), 0);
  EXPECT_EQ(list.Add(b), 1);
  b.SetTitle("changed");  // the list holds copies
  EXPECT_EQ(list.FindById(10001).GetTitle(), CString("乙"));
  EXPECT_EQ(list.FindById(10000).GetText(), CString("1"));
  // An unknown id is no failure: the caller gets a formula with id -1 and empty texts, and has to
  // test for that.
  CFormula none = list.FindById(5);
  EXPECT_EQ(none.GetId(), -1);
  EXPECT_TRUE(none.GetTitle().IsEmpty());
  EXPECT_TRUE(none.GetText().IsEmpty());
  EXPECT_EQ(CFormulaList().FindById(0).GetId(), -1);
  // Growing the list keeps what it holds.
  for (int i = 0; i < 50; ++i) {
    CFormula f = Loaded("3");
    f.SetId(20000 + i);
    list.Add(f);
  }
  EXPECT_EQ(list.FindById(20049).GetText(), CString("3"));
  EXPECT_EQ(list.FindById(10001).GetTitle(), CString("乙"));
}

// Needs no column titles, so it does without the fixture. A name counts only as a complete word,
// but digits before it are read as a number and do not join it.
TEST(FormulaWords, WholeWordsAsTheEngineReadsThem) {
  struct Case {
    const char* text;
    const char* name;
    BOOL found;
  } cases[] = {
      {"close-lastclose", "close", TRUE},
      {"lastclose", "close", FALSE},
      {"lastclose*2", "lastclose", TRUE},
      {"CLOSE", "close", TRUE},
      {"x_close+close2", "close", FALSE},
      {"2close", "close", TRUE},     // a number, then the word
      {"1E5close", "close", TRUE},
      {"1Eclose", "close", TRUE},
      {"1E12345close", "close", TRUE},   // at most four exponent digits: 1E1234, 5, close
      {"\xB8\x63lose", "close", FALSE},  // 'c' is a trail byte there
      {"", "close", FALSE},
      {"close", "", FALSE},
  };
  for (const auto& c : cases) EXPECT_EQ(TextUsesWord(c.text, c.name), c.found) << c.text << " / " << c.name;
}

// Save, Write and Load all work on m_path, so a test can store a formula, replace the bytes with
// its own and load them. Each call to Save or Write discards the earlier content.
class FormulaFile : public FormulaTest {
 protected:
  void TearDown() override { std::remove(m_path.c_str()); }

  std::vector<unsigned char> Save(CFormula& f) {
    {
      CFile file(m_path.c_str(), CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&file, CArchive::store);
      f.Serialize(ar);
      // Closing the archive and leaving the scope finish the file before it is read back below.
      ar.Close();
    }
    std::ifstream in(m_path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
  }

  void Write(const std::vector<unsigned char>& bytes) {
    std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // TRUE when the load completed; FALSE when the archive reported a short file.
  BOOL Load(CFormula& f) {
    CFile file(m_path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    // The archive exception arrives as a pointer and is released with Delete, as MFC requires.
    // Another exception type is not caught here and fails the test.
    try {
      f.Serialize(ar);
    } catch (CArchiveException* e) {
      EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
      e->Delete();
      return FALSE;
    }
    return TRUE;
  }

  std::string m_path = "formula_test.bin";
};

TEST_F(FormulaFile, LayoutFieldByField) {
  CFormula f = Loaded("ab");
  f.GetParams().Add(CFormulaParam("k", 2.0));
  f.SetId(10001);
  f.SetTitle("T");
  f.SetText3("z");
  // Numbers are stored low byte first: 10001 is 0x2711, hence 11 27 00 00. Strings carry a length
  // byte, so the unset text2 is a single 0, and the whole record is 26 bytes. Changing this order
  // would make existing files unreadable.
  const std::vector<unsigned char> expected = {
      2, 'a', 'b',                                      // text
      1, 0, 0, 0,                                       // parameter count
      1, 'k', 0, 0, 0, 0, 0, 0, 0, 0x40,                // name, 2.0
      0x11, 0x27, 0, 0,                                 // id 10001
      1, 'T', 0, 1, 'z',                                // title, text2, text3
  };
  EXPECT_EQ(Save(f), expected);

  CFormula back;
  ASSERT_TRUE(Load(back));
  EXPECT_TRUE(back.IsDirty());  // loading asks for a new preparation
  EXPECT_EQ(back.GetText(), CString("ab"));
  EXPECT_EQ(back.GetId(), 10001);
  EXPECT_EQ(back.GetTitle(), CString("T"));
  EXPECT_TRUE(back.GetText2().IsEmpty());
  EXPECT_EQ(back.GetText3(), CString("z"));
  ASSERT_EQ(back.GetParams().GetSize(), 1);
  EXPECT_EQ(back.GetParams()[0].m_dValue, 2.0);
}

TEST_F(FormulaFile, LoadedFormulaEvaluates) {
  // Saved without being normalized first, so Evaluate on the loaded copy has to prepare the titles
  // itself. The result is 10.5 - 10 = 0.5.
  CFormula f = Loaded("现价 - 昨收");
  Save(f);
  CFormula back;
  ASSERT_TRUE(Load(back));
  double value = 0;
  EXPECT_TRUE(back.Evaluate(&value, Quote(10, 10, 11, 9, 10.5f), nullptr, nullptr));
  EXPECT_EQ(value, 0.5);
}

TEST_F(FormulaFile, ShortFilesFailCleanly) {
  CFormula f = Loaded("close*2");
  f.GetParams().Add(CFormulaParam("k", 2.0));
  f.SetTitle("title");
  const std::vector<unsigned char> full = Save(f);
  // Tries every length short of the full file, so the data ends once inside or just before each
  // field. A new formula per length keeps one failed load from affecting the next.
  for (size_t n = 0; n < full.size(); ++n) {
    Write(std::vector<unsigned char>(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n)));
    CFormula back;
    EXPECT_FALSE(Load(back)) << n << " bytes";
  }
  // A parameter count far beyond the file fails before anything is allocated.
  Write({0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 'k'});
  CFormula back;
  // The bytes hold an empty text, a count of 0x7FFFFFFF and one name without its value. The load
  // must fail, and no half-read parameter may remain.
  EXPECT_FALSE(Load(back));
  EXPECT_EQ(back.GetParams().GetSize(), 0);
}

TEST_F(FormulaTest, AnyTextEvaluatesOrFails) {
  // The fixed seed and the standardized generator give the same texts on every platform, so a
  // failure can be reproduced. The remainder operator is used because the library's distributions
  // may differ.
  std::mt19937 random(5);
  const char* const pieces[] = {"现价", "昨收", "最高价", "涨幅%", "close", "LastClose", " MOD ", "(", ")", "+", "-",
                                "*", "/", "^", "1", "0", ".5", "\t", ":", "\r\n", " ", "\xB8", "a", "SIN(", "!"};
  const CSecurity full = Quote(10, 10.5f, 11, 9.5f, 10.75f);
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    const int n = 1 + static_cast<int>(random() % 40);
    for (int k = 0; k < n; ++k) text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
    CFormula f = Loaded(text.c_str());
    double value = 0;
    BOOL missing = FALSE, error = FALSE;
    const BOOL ok = f.Evaluate(&value, full, &missing, &error);
    // Holds for any text, sensible or not: success means exactly that neither flag is set.
    EXPECT_EQ(ok, !missing && !error) << text;
    EXPECT_FALSE(missing) << text;  // every field has a value here
    // An error has two possible sources: the engine reports one, or normalizing left no text to
    // run.
    EXPECT_EQ(error, f.GetEngine().HasError() || f.GetNormalizedText().IsEmpty()) << text;
  }
  std::string huge;
  while (huge.size() < 70000) huge += "现价+";
  // The text ends in a plus sign, so it can never be valid; what counts is that a very long input
  // returns an error.
  CFormula f = Loaded(huge.c_str());
  BOOL error = FALSE;
  EXPECT_FALSE(f.Evaluate(nullptr, full, nullptr, &error));
  EXPECT_TRUE(error);
}

}  // namespace

namespace {

// A formula column compiles its text once and runs the program for every
// cell: over many texts and securities, some with fields missing, each cell
// must come out as binding the quote and evaluating the text does, error,
// position, missing flag and result bits alike; and the text is compiled
// again only when it changes.
TEST_F(FormulaTest, CompiledCellsAgreeWithBindingAndEvaluating) {
  std::mt19937 random(31);
  const char* const pieces[] = {"现价", "昨收", "最高价", "最低价", "开盘价", "涨跌", "涨幅%", "震幅%", "close",
                                "LastClose", " MOD ", "(", ")", "+", "-", "*", "/", "^", "1", "0", ".5",
                                "3", "SQRT(", "LN(", "ABS(", "2"};
  // A complete quote, an empty one, one with long fractions, one lacking open and last, and one
  // with negative prices, so that fields go missing in different combinations.
  std::vector<CSecurity> securities = {Quote(10, 10.5f, 11, 9.5f, 10.75f), Quote(0, 0, 0, 0, 0),
                                       Quote(7.7905f, 7.8001f, 7.831f, 7.7702f, 7.8123f),
                                       Quote(5, 0, 6, 4, 0), Quote(-3, 2, 1, -1, 0.5f)};
  int compared = 0, errors = 0, missings = 0, values = 0;
  for (int i = 0; i < 1500; ++i) {
    std::string text;
    const int n = 1 + static_cast<int>(random() % 14);
    for (int k = 0; k < n; ++k) text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
    // Two formulas with the same text: one only ever goes through Evaluate, the other is bound and
    // run step by step and supplies the expected outcome.
    CFormula compiled = Loaded(text.c_str());
    CFormula reference = Loaded(text.c_str());
    // The second round returns to the first security after the last one, so a value left over from
    // another cell would show.
    for (int round = 0; round < 2; ++round) {
      for (const CSecurity& s : securities) {
        double value = -1;
        BOOL missing = -1, error = -1;
        const BOOL ok = compiled.Evaluate(&value, s, &missing, &error);
        BOOL wantMissing = FALSE;
        ASSERT_TRUE(reference.Normalize() || reference.GetNormalizedText().IsEmpty());
        BOOL wantOk = FALSE;
        double want = -1;
        // Starts as an error because an empty normalized text skips the block below, and Evaluate
        // reports such a formula as an error.
        BOOL wantError = TRUE;
        if (reference.Normalize()) {
          reference.BindQuote(s, &wantMissing);
          reference.GetEngine().Evaluate();
          wantError = reference.GetEngine().HasError();
          wantOk = !wantError && !wantMissing;
          if (wantOk) want = reference.GetEngine().GetResult();
        }
        ++compared;
        errors += wantError ? 1 : 0;
        missings += wantMissing ? 1 : 0;
        values += wantOk ? 1 : 0;
        EXPECT_EQ(ok, wantOk) << text;
        EXPECT_EQ(error, wantError) << text;
        EXPECT_EQ(missing, wantMissing) << text;
        // Compares bits because == would treat 0.0 and -0.0 as equal and a NaN as different from
        // itself. On failure both sides must still hold -1.
        EXPECT_EQ(0, std::memcmp(&value, &want, sizeof value)) << text << ": " << value << " vs " << want;
        EXPECT_EQ(compiled.GetEngine().GetError(), reference.GetEngine().GetError()) << text;
        EXPECT_EQ(compiled.GetEngine().GetPosition(), reference.GetEngine().GetPosition()) << text;
      }
    }
  }
  // Every outcome is reached often.
  EXPECT_GT(errors, compared / 10);
  // 1500 texts, two rounds and five securities make 15000 comparisons, so at least 1501 must have
  // a missing field. Without these floors, a change to the pieces could leave nearly all texts
  // failing and the test would show little.
  EXPECT_GT(missings, compared / 10);
  EXPECT_GT(values, 300) << values << " of " << compared;
}

TEST_F(FormulaTest, TextIsCompiledOnceAndAgainWhenItChanges) {
  CFormula f = Loaded("(现价 - 昨收) / 昨收 * 100");
  double value = 0;
  ASSERT_TRUE(f.Evaluate(&value, Quote(8, 9, 11, 7, 10), nullptr, nullptr));
  EXPECT_DOUBLE_EQ(value, 25);
  // Taken after the first evaluation, (10 - 8) / 8 * 100 = 25, which had to bind the variables.
  // The next quote must give 20 with the generation unchanged.
  const unsigned generation = f.GetEngine().GetBindingGeneration();
  ASSERT_TRUE(f.Evaluate(&value, Quote(10, 9, 11, 7, 12), nullptr, nullptr));
  EXPECT_DOUBLE_EQ(value, 20);
  EXPECT_EQ(generation, f.GetEngine().GetBindingGeneration()) << "no new binding for a new cell";
  double bound = 0;
  ASSERT_TRUE(f.GetEngine().LookupVariable("close", bound));
  EXPECT_EQ(bound, 12) << "the engine holds the cell's values";
  // A new text must lead to a new program: 12 * 2 = 24, where the old one would give 20 again.
  f.SetText("现价 * 2");
  ASSERT_TRUE(f.Evaluate(&value, Quote(10, 9, 11, 7, 12), nullptr, nullptr));
  EXPECT_EQ(value, 24);
  // Bound by hand in between, the engine's variables no longer fit the program.
  f.BindQuote(Quote(1, 1, 1, 1, 1), nullptr);
  // Changes the engine's variables behind the formula's back. Evaluate has to notice this and bind
  // again, giving 3 * 2 = 6; the hand-bound quote would give 2.
  f.GetEngine().AddVariable(5, "extra");
  ASSERT_TRUE(f.Evaluate(&value, Quote(10, 9, 11, 7, 3), nullptr, nullptr));
  EXPECT_EQ(value, 6);
}

}  // namespace
