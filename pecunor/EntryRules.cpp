/*
 * Turns the text of entry boxes into numbers, formats amounts for the boxes and decides which
 * record the dividend page describes. Both parsers skip blanks, take an empty text as zero, accept
 * a plain run of digits and then insist that only blanks follow. They write their output only on
 * success, so the caller's variable keeps its value on false.
 */
#include "pecunor/EntryRules.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {
const char* SkipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t') p++;
  return p;
}
}  // namespace

bool ParseShares(const char* text, int32_t& shares) {
  const char* p = SkipBlanks(text ? text : "");
  if (*p == 0) {
    shares = 0;
    return true;
  }
  long long v = 0;
  const char* start = p;
  while (*p >= '0' && *p <= '9') {
    v = v * 10 + (*p - '0');
    // Testing after each digit keeps v below ten times INT32_MAX plus ten, which a long long holds
    // however long the text is.
    if (v > INT32_MAX) return false;
    p++;
  }
  if (p == start || *SkipBlanks(p) != 0) return false;
  shares = (int32_t)v;
  return true;
}

bool ParseYuan(const char* text, double& yuan) {
  const char* p = SkipBlanks(text ? text : "");
  if (*p == 0) {
    yuan = 0;
    return true;
  }
  // Digits and one point only: no sign, exponent or "inf".
  int points = 0, digits = 0;
  const char* q = p;
  for (; (*q >= '0' && *q <= '9') || *q == '.'; q++) (*q == '.' ? points : digits)++;
  if (digits == 0 || points > 1 || *SkipBlanks(q) != 0) return false;
  errno = 0;
  double v = std::strtod(p, nullptr);
  if (errno == ERANGE || !std::isfinite(v)) return false;
  yuan = v;
  return true;
}

CString FormatRecordAmount(double value) {
  CString s;
  s.Format("%.3f", value);
  if (s.GetLength() > 0 && s[s.GetLength() - 1] == '0') s = s.Left(s.GetLength() - 1);
  return s;
}

DividendEntry ClassifyDividend(double d, int32_t b, double rp, int32_t rq) {
  // A rights price alone is not mixing: b = 100, rp = 5, rq = 0 passes here and is incomplete by
  // the next line.
  if ((d > 0.0001 && (b > 0 || rq > 0)) || (b > 0 && rq > 0)) return DividendEntry::kMixed;
  if ((rp < 0.0001 && rq > 0) || (rp > 0.0001 && rq == 0)) return DividendEntry::kRightsIncomplete;
  if (std::fabs(d) > 0.0001) return DividendEntry::kDividend;
  if (b != 0) return DividendEntry::kBonus;
  // Neither price nor quantity: nothing to record.
  if (rq == 0) return DividendEntry::kRightsIncomplete;
  return DividendEntry::kRights;
}
