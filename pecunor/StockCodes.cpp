/*
 * Reads market, price precision and display form from a code's first characters. FormatPrice and
 * RoundPrice both ask HasThreeDecimals, so rounding and printing agree.
 */
#include "pecunor/StockCodes.h"

#include <cstring>

bool IsShenzhenCode(const char* code) {
  if (code == nullptr || code[0] == 0) return false;
  if (code[0] == '2') return true;
  if (code[1] == 0) return false;
  for (const char* p : {"00", "10", "11", "12", "15", "18", "16", "03"})
    if (code[0] == p[0] && code[1] == p[1]) return true;
  return false;
}

bool HasThreeDecimals(const char* code) {
  if (code == nullptr) return false;
  return code[0] == '9' || code[0] == '2' || std::strncmp(code, "500", 3) == 0 || std::strncmp(code, "18", 2) == 0 ||
         std::strncmp(code, "15", 2) == 0;
}

CString HeldCode(const char* code, int market) {
  CString held(code);
  // "000001" becomes "A00001" for market 0 and stays as it is for market 1.
  if (market == 0 && held.GetLength() == 6 && held[0] == '0') held.SetAt(0, 'A');
  return held;
}

CString ShownCode(const char* heldCode) {
  CString shown(heldCode);
  if (!shown.IsEmpty() && shown[0] == 'A') shown.SetAt(0, '0');
  return shown;
}

bool IsShanghaiHeldCode(const char* heldCode) {
  return heldCode != nullptr && (heldCode[0] == 'A' || !IsShenzhenCode(heldCode));
}

double RoundPrice(double price, const char* code) {
  if (HasThreeDecimals(code)) return price;
  // The cast cuts off the fraction: 12.347 gives 1235.2, then 1235, then 12.35. This rounds half
  // up only for prices that are not negative.
  return (double)(long long)((price + 0.005) * 100) * 0.01;
}

CString FormatPrice(double price, const char* code) {
  CString s;
  s.Format(HasThreeDecimals(code) ? "%.3f" : "%.2f", price);
  return s;
}
