/*
 * Reads and writes the fee table as fixed 100-byte rows and prices a trade by one of those rows. A
 * fee is found in two steps: FindFeeRow picks the row by code prefix, and FeeOfRow applies its
 * rates and minimums to quantity and price. ComputeFee joins the two. Reader and writer have to
 * agree on every offset.
 */
#include "pecunor/Fees.h"

#include <cstring>

#include "pecunor/LedgerText.h"

// The offsets are the file format: 4 bytes of market, 8 of prefix and 32 of category end at 44,
// and seven doubles of 8 bytes end at 100. out must have room for the full row.
void WriteFeeParameter(const FeeParameter& f, uint8_t* out) {
  PutInt32(out + 0, f.market);
  WriteFixedText(out + 4, FeeParameter::kPrefixSize, f.prefix);
  WriteFixedText(out + 12, FeeParameter::kCategorySize, f.category);
  PutDouble(out + 44, f.commission);
  PutDouble(out + 52, f.minCommission);
  PutDouble(out + 60, f.settlement);
  PutDouble(out + 68, f.stampDuty);
  PutDouble(out + 76, f.transferPer1000);
  PutDouble(out + 84, f.minTransfer);
  PutDouble(out + 92, f.orderFee);
}

FeeParameter ReadFeeParameter(const uint8_t* in) {
  FeeParameter f;
  f.market = GetInt32(in + 0);
  SetFixedText(f.prefix, ReadFixedText(in + 4, FeeParameter::kPrefixSize));
  SetFixedText(f.category, ReadFixedText(in + 12, FeeParameter::kCategorySize));
  f.commission = GetDouble(in + 44);
  f.minCommission = GetDouble(in + 52);
  f.settlement = GetDouble(in + 60);
  f.stampDuty = GetDouble(in + 68);
  f.transferPer1000 = GetDouble(in + 76);
  f.minTransfer = GetDouble(in + 84);
  f.orderFee = GetDouble(in + 92);
  return f;
}

ParsedFees ParseParameterFile(const std::string& bytes) {
  ParsedFees out;
  // A partial row at the end is dropped but reported: 250 bytes give two rows and whole = false.
  size_t n = bytes.size() / kFeeParameterSize;
  out.whole = bytes.size() % kFeeParameterSize == 0;
  for (size_t i = 0; i < n; i++) {
    FeeParameter f = ReadFeeParameter(reinterpret_cast<const uint8_t*>(bytes.data()) + i * kFeeParameterSize);
    // The stamp duty of the share classes is set by law, not by the user.
    for (const char* p : {"6", "9", "00", "2"})
      if (std::strcmp(f.prefix, p) == 0) f.stampDuty = 0.1;
    out.rows.push_back(f);
  }
  return out;
}

std::string SerializeParameters(const std::vector<FeeParameter>& rows) {
  std::string out(rows.size() * kFeeParameterSize, '\0');
  for (size_t i = 0; i < rows.size(); i++)
    WriteFeeParameter(rows[i], reinterpret_cast<uint8_t*>(&out[i * kFeeParameterSize]));
  return out;
}

std::vector<FeeParameter> DefaultFeeParameters() {
  struct Row {
    int market;
    const char* prefix;
    const char* category;
    double commission, minCommission, settlement, stamp, transfer, minTransfer;
  } rows[] = {
      {0, "6", "上证A股", 0.3, 5, 0, 0.1, 1, 1},     {0, "9", "上证B股", 0.3, 0, 0.05, 0.1, 0, 0},
      {0, "500", "上证基金1", 0.3, 5, 0, 0, 0, 0},   {0, "0", "上证债券1", 0.1, 0, 0, 0, 0, 0},
      {0, "1", "上证债券2", 0.1, 0, 0, 0, 0, 0},     {1, "00", "深证A股", 0.3, 5, 0, 0.1, 0, 0},
      {1, "2", "深证B股", 0.3, 0, 0.05, 0.1, 0, 0},  {1, "18", "深证基金", 0.3, 5, 0, 0, 0, 0},
      {1, "16", "深证开放基金", 0.3, 5, 0, 0, 0, 0}, {1, "15", "深证LOF", 0.3, 5, 0, 0, 0, 0},
      {1, "10", "深证债券1", 0.1, 0, 0, 0, 0, 0},    {1, "11", "深证债券2", 0.1, 0, 0, 0, 0, 0},
      {1, "12", "深证债券3", 0.1, 0, 0, 0, 0, 0},
  };
  std::vector<FeeParameter> out;
  for (const Row& r : rows) {
    FeeParameter f;
    f.market = r.market;
    SetFixedText(f.prefix, r.prefix);
    SetFixedText(f.category, r.category);
    f.commission = r.commission;
    f.minCommission = r.minCommission;
    f.settlement = r.settlement;
    f.stampDuty = r.stamp;
    f.transferPer1000 = r.transfer;
    f.minTransfer = r.minTransfer;
    out.push_back(f);
  }
  return out;
}

// The result points into rows, so it is good only until that vector changes. Null means that no
// prefix fits.
const FeeParameter* FindFeeRow(const std::vector<FeeParameter>& rows, const char* code) {
  char key[8] = {0};
  std::strncpy(key, code ? code : "", sizeof(key) - 1);
  if (key[0] == 'A') key[0] = '0';  // the held form of Shanghai codes
  else if (key[0] == '1' && key[1] == '6') key[1] = '8';  // open funds pay as listed funds
  // The longest prefix wins, whatever the order of the rows. With the default table "000001" stops
  // at "00", while "A10303", turned into "010303", finds nothing for "010" or "01" and ends at
  // "0".
  for (int n = 3; n >= 1; n--) {
    if ((int)std::strlen(key) < n) continue;
    for (const FeeParameter& f : rows)
      if (std::strlen(f.prefix) == (size_t)n && std::strncmp(f.prefix, key, n) == 0) return &f;
  }
  return nullptr;
}

// With the default row "6", 100 shares at 10 yuan make an amount of 1000: commission 3 is raised
// to 5, stamp duty is 1, transfer 0.1 is raised to 1, and the fee is 7. For 1000 shares it is 30 +
// 10 + 1 = 41.
double FeeOfRow(const FeeParameter* row, double q, double p) {
  double amount = q * p;
  // Leaving before the minimums are applied makes an empty trade cost nothing instead of the
  // minimum commission.
  if (amount < 0.0001 || row == nullptr) return 0;
  double commission = amount * row->commission / 100;
  if (commission <= row->minCommission) commission = row->minCommission;
  double settlement = amount * row->settlement / 100;
  // The cap holds only for the row whose prefix is exactly "2"; at its default 0.05 percent it is
  // reached at an amount of 1,000,000.
  if (settlement > 500 && row->prefix[0] == '2' && row->prefix[1] == 0) settlement = 500;
  double stamp = amount * row->stampDuty / 100;
  double transfer = q * row->transferPer1000 / 1000;
  if (transfer <= row->minTransfer) transfer = row->minTransfer;
  return commission + settlement + stamp + transfer + row->orderFee;
}

double ComputeFee(const std::vector<FeeParameter>& rows, int32_t q, double p, const char* code) {
  if (q * p < 0.0001) return 0;
  return FeeOfRow(FindFeeRow(rows, code), q, p);
}
