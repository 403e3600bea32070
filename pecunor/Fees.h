// Trading fees: the rows of the fee table (Parameter.vtl) and ComputeFee.
#pragma once

#include <string>
#include <vector>

#include "pecunor/LedgerRecords.h"

// 100 bytes in Parameter.vtl.
struct FeeParameter {
  static constexpr size_t kPrefixSize = 8, kCategorySize = 32;
  int32_t market = 0;  // 0 上海, 1 深圳 (not used by the lookup)
  char prefix[kPrefixSize] = {};  // the first characters of the codes of the category
  char category[kCategorySize] = {};
  double commission = 0;     // percent of the traded amount
  double minCommission = 0;  // yuan
  double settlement = 0;     // percent
  double stampDuty = 0;      // percent
  double transferPer1000 = 0;  // yuan per 1000 shares
  double minTransfer = 0;      // yuan
  double orderFee = 0;         // yuan per order
};
constexpr size_t kFeeParameterSize = 100;

void WriteFeeParameter(const FeeParameter& f, uint8_t* out);
FeeParameter ReadFeeParameter(const uint8_t* in);

struct ParsedFees {
  std::vector<FeeParameter> rows;
  bool whole = true;  // false when the size is not a multiple of the row size
};
// The whole rows; then the stamp duty of the rows "6", "9", "00" and "2" is 0.1,
// whatever the file holds.
ParsedFees ParseParameterFile(const std::string& bytes);
std::string SerializeParameters(const std::vector<FeeParameter>& rows);

// The thirteen rows a new ledger starts with.
std::vector<FeeParameter> DefaultFeeParameters();

// The fee of trading q shares at p yuan of the code (held form), the same for
// buying and selling: the first row whose prefix equals the code's first 3, then
// 2, then 1 characters.
double ComputeFee(const std::vector<FeeParameter>& rows, int32_t q, double p, const char* code);
// The two halves of it, for whoever prices one code many times: the row that
// applies to the code (null for none), and the fee by that row.
const FeeParameter* FindFeeRow(const std::vector<FeeParameter>& rows, const char* code);
double FeeOfRow(const FeeParameter* row, double q, double p);
