// The ledger's file layouts, byte for byte, and what damaged files do to them.
#include <gtest/gtest.h>

#include "pecunor/Fees.h"
#include "pecunor/LedgerFiles.h"
#include "pecunor/LedgerText.h"
#include "pecunor/tests/LedgerTestSupport.h"

namespace {

// Every numeric field holds a different value, so two fields written in the wrong order change the
// bytes. 773.6 has no exact binary form, which fills all eight bytes of its double.
TransactionRecord Sale() {
  TransactionRecord r;
  r.type = kSell;
  r.market = 1;
  r.date = 20240105;
  r.stock = 2;
  r.price = 12.0;
  r.quantity = 400;
  r.amount = 10.0;
  r.profit = 773.6;
  return r;
}

// The records are copies of Sale() dated one day apart, so a test can tell which one it reads
// back: records[2] is dated 20240107. The index is added to the plain yyyymmdd number, so the
// dates stay within January for up to 27 records.
std::unique_ptr<AccountRecord> Account(const char* name, int records) {
  auto a = std::make_unique<AccountRecord>();
  SetFixedText(a->name, name);
  SetFixedText(a->password, "$p2$AAAAAAAAAAAABBBB");
  SetFixedText(a->remark, "备注");
  a->cash = 1234.5;
  a->selected = 1;
  a->lastCashDate = 20240102;
  for (int i = 0; i < records; i++) {
    TransactionRecord r = Sale();
    r.date += i;
    a->records.push_back(r);
  }
  return a;
}

// Sale() as 44 little-endian bytes: four 32-bit integers (type 3, market 1, date, stock 2), the
// price as a double at offset 16, the quantity at 24 (0x190 = 400), then amount and profit as
// doubles at 28 and 36. There is no padding, so the last two doubles are not 8-byte aligned and a
// compiler's default struct layout need not match.
const char kSaleHex[] = "0300000001000000e9d63401020000000000000000002840900100000000000000002440cdcccccccc2c8840";

TEST(LedgerFiles, RecordsAreWrittenFieldByFieldAtTheirOffsets) {
  // Filled with 0x55 beforehand so that a byte the writer skips shows up in the hex instead of
  // passing as a zero.
  std::string t(kTransactionRecordSize, '\x55');
  WriteTransactionRecord(Sale(), reinterpret_cast<uint8_t*>(&t[0]));
  EXPECT_EQ(Hex(t), kSaleHex);

  AccountArray one;
  one.push_back(Account("甲帐户", 1));
  std::string file = SerializeTransactionFile(one, true);
  ASSERT_EQ(file.size(), 284u + 44u);
  // The header is 284 bytes: name 64, password 64, remark 128, then 28 bytes of numbers. The
  // Chinese text is spelled out as its GBK bytes, two per character.
  std::string expect = Unhex("bcd7d5cabba7") + std::string(64 - 6, '\0') + "$p2$AAAAAAAAAAAABBBB" +
                       std::string(64 - 20, '\0') + Unhex("b1b8d7a2") + std::string(128 - 4, '\0') +
                       // cash 1234.5, selected 1, date, count 1, capacity and pointer 0
                       Unhex("00000000004a934001000000e6d63401010000000000000000000000") + Unhex(kSaleHex);
  EXPECT_EQ(Hex(file), Hex(expect));
  // The ledger's own save writes every selected flag as 0.
  EXPECT_EQ(Hex(SerializeTransactionFile(one, false).substr(264, 4)), "00000000");

  // An entry is 28 bytes: code 8, name 12, price 8. The explicit length 8 keeps the zero bytes
  // inside the literal, where a plain C string would end at the first one.
  StockCurInfoEntry e;
  SetFixedText(e.code, "A00001");
  SetFixedText(e.name, "上证指数");
  e.price = 3050.125;
  EXPECT_EQ(Hex(SerializeStockCurInfo({e})),
            Hex(std::string("A00001\0\0", 8) + Unhex("c9cfd6a4d6b8cafd") + std::string(4, '\0') +
                Unhex("0000000040d4a740")));

  // One row gives 100 bytes: 4 zero bytes, the prefix in 8, the category in 32 and seven doubles
  // (0.3, 5, 0, 0.1, 1, 1, 0).
  FeeParameter f = DefaultFeeParameters()[0];
  EXPECT_EQ(Hex(SerializeParameters({f})),
            Hex(std::string(4, '\0') + std::string("6\0\0\0\0\0\0\0", 8) + Unhex("c9cfd6a441b9c9") +
                std::string(32 - 7, '\0') +
                Unhex("333333333333d33f000000000000144000000000000000009a9999999999b93f000000000000f03f000000000000"
                      "f03f0000000000000000")));
}

TEST(LedgerFiles, BackupsHoldTheTagTheSizeAndBothFiles) {
  std::string trans = SerializeTransactionFile([] {
    AccountArray a;
    a.push_back(Account("甲", 0));
    return a;
  }(), false);
  // No stock ever entered: N = 0.
  std::string empty = BuildBackup("", trans);
  EXPECT_EQ(Hex(empty.substr(0, 19)), Hex(std::string("Transaction~Bak") + std::string(4, '\0')));
  EXPECT_EQ(empty.substr(19), trans);
  StockCurInfoEntry e;
  SetFixedText(e.code, "600000");
  std::string stocks = SerializeStockCurInfo({e, e});
  std::string full = BuildBackup(stocks, trans);
  // Two entries of 28 bytes are 56, or 0x38. The stocks therefore start at 19, after the 15-byte
  // tag and the 4-byte size, and the transactions at 19 + 56 = 75.
  EXPECT_EQ(Hex(full.substr(15, 4)), "38000000");  // 56
  EXPECT_EQ(full.substr(19, 56), stocks);
  EXPECT_EQ(full.substr(75), trans);

  ParsedBackup back = ParseBackup(full);
  ASSERT_EQ(back.status, ParsedBackup::kOk);
  EXPECT_EQ(back.stocks.size(), 2u);
  EXPECT_EQ(back.transactions, trans);

  // The first two cases are refused as a foreign format: the bare tag with nothing after it, and a
  // tag with one wrong letter. Once the tag matches and more bytes follow, a missing or impossible
  // size counts as damage instead.
  struct Case {
    std::string bytes;
    ParsedBackup::Status status;
  } cases[] = {
      {full.substr(0, 15), ParsedBackup::kBadFormat},
      {std::string("Transaction~Bax") + std::string(10, '\0'), ParsedBackup::kBadFormat},
      {full.substr(0, 17), ParsedBackup::kDamaged},                                  // no whole size
      {full.substr(0, 19) + stocks.substr(0, 30), ParsedBackup::kDamaged},           // N does not fit
      {std::string("Transaction~Bak") + "\xff\xff\xff\xff" + trans, ParsedBackup::kDamaged},
      {empty, ParsedBackup::kOk},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseBackup(c.bytes).status, c.status) << Hex(c.bytes.substr(0, 20));
}

TEST(LedgerFiles, AccountsRoundTripAndNamesAreBoundedInTheirFields) {
  AccountArray accounts;
  accounts.push_back(Account("甲", 3));
  accounts.push_back(Account("乙", 0));
  accounts.push_back(Account("丙", 2));
  std::string file = SerializeTransactionFile(accounts, true);
  ParsedAccounts back = ParseTransactionFile(file);
  ASSERT_TRUE(back.whole);
  ASSERT_EQ(back.accounts.size(), 3u);
  EXPECT_STREQ(back.accounts[2]->name, "丙");
  EXPECT_EQ(back.accounts[0]->records.size(), 3u);
  EXPECT_EQ(back.accounts[0]->records[2].date, 20240107);
  EXPECT_DOUBLE_EQ(back.accounts[2]->records[1].profit, 773.6);
  // Writing the parsed accounts again must give the same bytes, which also covers the fields not
  // compared one by one above.
  EXPECT_EQ(SerializeTransactionFile(back.accounts, true), file);

  // A name field without its zero byte is cut inside the field, never run on
  // into the password, and a two-byte character is not split.
  std::string bad = file;
  // The 64 bytes become two-byte characters with no zero among them. The terminator needs one
  // byte, leaving 63; 31 characters take 62, and the lead byte at index 62 is dropped because its
  // trail no longer fits.
  for (int i = 0; i < 64; i++) bad[i] = (i % 2) ? '\xa1' : '\xb0';
  bad[63] = '\xb0';
  ParsedAccounts cut = ParseTransactionFile(bad);
  ASSERT_EQ(cut.accounts.size(), 3u);
  EXPECT_EQ(strlen(cut.accounts[0]->name), 62u);
}

TEST(LedgerFiles, EveryTruncationKeepsTheWholeAccountsBeforeIt) {
  AccountArray accounts;
  accounts.push_back(Account("甲", 2));
  accounts.push_back(Account("乙", 1));
  std::string file = SerializeTransactionFile(accounts, false);
  // The first account ends at 284 + 88 = 372. A cut exactly there cannot be told from a complete
  // file of one account, so it counts as whole, as does an empty file.
  size_t firstEnd = 284 + 2 * 44;
  for (size_t n = 0; n < file.size(); n++) {
    ParsedAccounts p = ParseTransactionFile(file.substr(0, n));
    EXPECT_EQ(p.whole, n == 0 || n == firstEnd) << n;
    EXPECT_EQ(p.accounts.size(), n >= firstEnd ? 1u : 0u) << n;
  }
}

TEST(LedgerFiles, AbsurdCountsAndFlippedBitsNeverReadPastTheFile) {
  AccountArray accounts;
  accounts.push_back(Account("甲", 2));
  accounts.push_back(Account("乙", 1));
  std::string file = SerializeTransactionFile(accounts, false);
  // 10 records are one more than the 416 bytes after the first header hold.
  for (int32_t count : {-1, 10, 1000000, 0x7fffffff, (int32_t)0x80000000}) {
    std::string bad = file;
    // Offset 272 is the record count: 256 bytes of text, then cash, selected and date. A bad count
    // in the first account also loses the second, since the count is what tells where the next
    // header begins.
    PutInt32(reinterpret_cast<uint8_t*>(&bad[272]), count);
    ParsedAccounts p = ParseTransactionFile(bad);
    EXPECT_FALSE(p.whole) << count;
    EXPECT_TRUE(p.accounts.empty()) << count;
  }
  // Every single flipped bit: parses without reading outside the bytes (ASan).
  for (size_t byte = 0; byte < file.size(); byte++)
    for (int bit = 0; bit < 8; bit++) {
      std::string bad = file;
      bad[byte] ^= (char)(1 << bit);
      ParsedAccounts p = ParseTransactionFile(bad);
      // The file has 700 bytes and a header alone takes 284, so no flipped count can yield more
      // than two accounts.
      EXPECT_LE(p.accounts.size(), 2u);
    }
}

TEST(LedgerFiles, StockCurInfoAndParametersTakeTheirWholeEntries) {
  StockCurInfoEntry e;
  SetFixedText(e.code, "000001");
  SetFixedText(e.name, "平安银行");
  e.price = 11.5;
  std::string three = SerializeStockCurInfo({e, e, e});
  struct Case {
    size_t size;
    size_t entries;
    bool whole;
  } cases[] = {{0, 0, true}, {27, 0, false}, {28, 1, true}, {57, 2, false}, {84, 3, true}};
  for (const Case& c : cases) {
    // Only full 28-byte entries are taken: 57 bytes give two entries and one left over, which
    // clears whole.
    ParsedStocks p = ParseStockCurInfoFile(three.substr(0, c.size));
    EXPECT_EQ(p.entries.size(), c.entries) << c.size;
    EXPECT_EQ(p.whole, c.whole) << c.size;
  }
  EXPECT_STREQ(ParseStockCurInfoFile(three).entries[2].name, "平安银行");

  std::vector<FeeParameter> rows = DefaultFeeParameters();
  rows[0].stampDuty = 0.2;  // the row "6": set back to 0.1 on loading
  rows[1].stampDuty = 0.3;  // "9"
  rows[2].stampDuty = 0.4;  // "500": kept
  std::string params = SerializeParameters(rows);
  ParsedFees back = ParseParameterFile(params);
  ASSERT_TRUE(back.whole);
  ASSERT_EQ(back.rows.size(), 13u);
  EXPECT_DOUBLE_EQ(back.rows[0].stampDuty, 0.1);
  EXPECT_DOUBLE_EQ(back.rows[1].stampDuty, 0.1);
  EXPECT_DOUBLE_EQ(back.rows[2].stampDuty, 0.4);
  EXPECT_STREQ(back.rows[12].category, "深证债券3");
  // Byte 250 falls inside the third row, so the two rows before it are kept.
  ParsedFees cut = ParseParameterFile(params.substr(0, 250));
  EXPECT_FALSE(cut.whole);
  EXPECT_EQ(cut.rows.size(), 2u);
}

TEST(LedgerText, CutsCountBytesAndNeverSplitACharacter) {
  struct Case {
    const char* text;
    int max;
    const char* cut;
  } cases[] = {
      {"abcdef", 4, "abcd"},
      {"\xb0\xa1\xb0\xa1", 3, "\xb0\xa1"},   // 啊啊 cut at 3 keeps one character
      {"\xb0\xa1\xb0\xa1", 4, "\xb0\xa1\xb0\xa1"},
      {"a\xb0\xa1", 2, "a"},
      {"ab\xb0", 10, "ab"},                   // a lead byte without its trail
      {"", 5, ""},
      {"abc", 0, ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(CutGbk(c.text, c.max), c.cut) << c.text << " " << c.max;
  // The trail byte is written \x61 because a plain 'a' after \xb0 would be read as another digit
  // of the escape.
  EXPECT_STREQ(UpperGbk("pf\xb0\x61x"), "PF\xb0\x61X");  // the trail byte 'a' of a character stays
}

}  // namespace
