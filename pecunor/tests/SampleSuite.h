// A suite folder for the ledger to run in, as the GUI tests and tools/run
// pecunor lay it out: the suite's stock files and day files under DATA, the
// host's price list beside the programs, and on request a ledger of two accounts.
#pragma once

#include <string>

namespace samplesuite {

// The accounts of the sample ledger and their passwords.
extern const char kFirstAccount[];   // 甲帐户
extern const char kFirstPassword[];
extern const char kSecondAccount[];  // 乙帐户
extern const char kSecondPassword[];

// DATA\sznse and DATA\SHase: STKINFO.DTA and the day files of a few stocks and of
// the Shanghai composite index.
bool WriteMarketData(const std::string& root);
// The host's price list, CurPrice.txt, in the programs' folder.
bool WriteHostPrices(const std::string& binDir, const std::string& text);
extern const char kHostPrices[];
// Invest\: Transaction.vtl with both accounts and their records, StockCurInfo.vtl.
bool WriteLedger(const std::string& root);

}  // namespace samplesuite
