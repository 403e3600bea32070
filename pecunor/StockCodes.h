// The ledger's rules for stock codes and prices.
#pragma once

#include "platform/classlib/base/String.h"

// Shenzhen: "2...", or "00", "10", "11", "12", "15", "18", "16", "03".
bool IsShenzhenCode(const char* code);
// Priced in thousandths of a yuan: "9...", "2...", "500...", "18...", "15...".
bool HasThreeDecimals(const char* code);
// The held form: a Shanghai (market 0) code of six characters that begins with
// "0" takes "A" in its place, so 000001 of Shanghai differs from Shenzhen's.
CString HeldCode(const char* code, int market);
// What lists and pages show: a leading "A" as "0".
CString ShownCode(const char* heldCode);
// Whether the held code names a Shanghai security ("A" form, or not Shenzhen).
bool IsShanghaiHeldCode(const char* heldCode);
// Two decimals for the others: the whole part of (p + 0.005) * 100, times 0.01.
double RoundPrice(double price, const char* code);
// "%.3f" or "%.2f" by the code.
CString FormatPrice(double price, const char* code);
