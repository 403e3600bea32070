#include "pecunor/NetValueSeries.h"

#include <algorithm>
#include <cmath>

bool IsCalendarDate(int32_t d) {
  int year = d / 10000, month = d / 100 % 100, day = d % 100;
  if (d <= 0 || year < 1 || month < 1 || month > 12 || day < 1) return false;
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool CNetValueSeries::FindStartDate(const AccountArray& accounts, int32_t& start) {
  bool any = false;
  start = 0;
  for (const auto& a : accounts) {
    if (!a->selected || a->records.empty()) continue;
    any = true;
    if (IsCalendarDate(a->lastCashDate) && a->lastCashDate > start) start = a->lastCashDate;
  }
  return any;
}

void CNetValueSeries::Clear() {
  index.clear();
  values.clear();
  indexMin = indexMax = returnMin = returnMax = 0;
}

CNetValueSeries::Load CNetValueSeries::LoadIndexSeries(const AccountArray& accounts, const std::string& dayFile,
                                                       int32_t today) {
  Clear();
  start = 0;
  if (!FindStartDate(accounts, start)) return Load::kNoAccount;
  if (dayFile.size() % 40 != 0) return Load::kShortRead;
  size_t n = dayFile.size() / 40;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(dayFile.data());
  if (n > 0 && start < GetInt32(p)) start = GetInt32(p);
  double c0 = 0;
  for (size_t i = 0; i < n; i++) {
    int32_t date = GetInt32(p + i * 40);
    if (date < start || date > today) continue;
    double close = GetUint32(p + i * 40 + 16);
    if (index.empty()) c0 = close;
    IndexPoint point;
    point.date = date;
    point.change = c0 != 0 ? (close - c0) * 100 / c0 : 0;
    indexMin = std::min(indexMin, point.change);
    indexMax = std::max(indexMax, point.change);
    index.push_back(point);
  }
  return Load::kLoaded;
}

namespace {
// The records of a selected account, met in date order.
struct Cursor {
  const std::vector<TransactionRecord>* records = nullptr;
  std::vector<uint32_t> order;  // empty when the array is in date order already
  size_t at = 0;
  size_t Size() const { return records->size(); }
  const TransactionRecord& Current() const { return (*records)[order.empty() ? at : order[at]]; }
};

// A stock held during the build, its closes and its fee row at hand.
struct Holding {
  int32_t stock = 0;
  int64_t quantity = 0;
  double cost = 0;
  const FeeParameter* fee = nullptr;
  const std::vector<ClosePoint>* closes = nullptr;
  size_t at = 0;          // the first close on or after the last date asked
  int32_t asked = INT32_MIN;

  // The close in yuan on the first day on or after the date, else the last close.
  double CloseOnOrAfter(int32_t date) {
    const std::vector<ClosePoint>& c = *closes;
    if (c.empty()) return 0;
    if (date < asked) {
      at = (size_t)(std::lower_bound(c.begin(), c.end(), date,
                                     [](const ClosePoint& p, int32_t d) { return p.date < d; }) -
                    c.begin());
    } else {
      while (at < c.size() && c[at].date < date) at++;
    }
    asked = date;
    return (at < c.size() ? c[at].close : c.back().close) / 1000.0;
  }
};

class Builder {
 public:
  explicit Builder(CLedgerBook& book) : m_book(book), m_slot(book.stocks.size(), -1) {
    for (const auto& a : book.accounts) {
      if (!a->selected || a->records.empty()) continue;
      Cursor c;
      c.records = &a->records;
      bool sorted = std::is_sorted(a->records.begin(), a->records.end(),
                                   [](const TransactionRecord& x, const TransactionRecord& y) { return x.date < y.date; });
      if (!sorted) {
        c.order.resize(a->records.size());
        for (size_t k = 0; k < c.order.size(); k++) c.order[k] = (uint32_t)k;
        std::stable_sort(c.order.begin(), c.order.end(),
                         [&a](uint32_t x, uint32_t y) { return a->records[x].date < a->records[y].date; });
      }
      m_cursors.push_back(std::move(c));
    }
  }

  // Every record dated on or before the date.
  void ApplyUpTo(int32_t date) {
    for (Cursor& c : m_cursors)
      for (; c.at < c.Size() && c.Current().date <= date; c.at++) Apply(c.Current());
  }
  // The records dated on the day; those before it that are still waiting never count.
  void ApplyDay(int32_t date) {
    for (Cursor& c : m_cursors) {
      while (c.at < c.Size() && c.Current().date < date) c.at++;
      for (; c.at < c.Size() && c.Current().date == date; c.at++) Apply(c.Current());
    }
  }

  NetValuePoint Point(int32_t date, bool first) {
    NetValuePoint point;
    point.date = date;
    double market = 0, amount = 0;
    for (Holding& h : m_holdings) {
      if (h.quantity == 0) {
        amount -= h.cost;  // sold out: what is left of the cost is the profit, with its sign turned
        continue;
      }
      double close = h.CloseOnOrAfter(date);
      double q = (double)h.quantity;
      double value = q * close;
      market += value;
      amount += value - h.cost - FeeOfRow(h.fee, q, close);
    }
    point.market = market;
    point.amount = first ? 0 : amount;
    point.net = m_cash + market;
    return point;
  }

 private:
  // A record's effect on the holdings and the cash. A sale takes its proceeds
  // off the cost, which so holds its profit already.
  void Apply(const TransactionRecord& r) {
    double q = r.quantity, value = q * r.price;
    switch (r.type) {
      case kDeposit: m_cash += r.amount; return;
      case kWithdrawal: m_cash -= r.amount; return;
      case kBuy: m_cash -= value + r.amount; break;
      case kSell: m_cash += value - r.amount; break;
      case kDividend: m_cash += r.amount; break;
      case kRights: m_cash -= value; break;
      default: break;
    }
    Holding* h = HoldingOf(r.stock);
    if (h == nullptr) return;
    switch (r.type) {
      case kBuy:
        h->quantity += r.quantity;
        h->cost += value + r.amount;
        break;
      case kSell:
        h->quantity -= r.quantity;
        h->cost -= value - r.amount;
        break;
      case kDividend: h->cost -= r.amount; break;
      case kBonus: h->quantity += r.quantity; break;
      case kRights:
        h->quantity += r.quantity;
        h->cost += value;
        break;
      default: break;
    }
  }

  Holding* HoldingOf(int32_t stock) {
    const StockCurInfoEntry* e = m_book.StockAt(stock);
    if (e == nullptr) return nullptr;  // a record whose stock the table lost: not valued
    int& slot = m_slot[(size_t)stock];
    if (slot < 0) {
      slot = (int)m_holdings.size();
      Holding h;
      h.stock = stock;
      h.fee = FindFeeRow(m_book.fees, e->code);
      h.closes = &m_book.ClosePoints(stock);
      m_holdings.push_back(h);
    }
    return &m_holdings[(size_t)slot];
  }

  CLedgerBook& m_book;
  std::vector<int> m_slot;
  std::vector<Cursor> m_cursors;
  std::vector<Holding> m_holdings;
  double m_cash = 0;
};
}  // namespace

bool CNetValueSeries::BuildNetValueSeries(CLedgerBook& book) {
  values.clear();
  returnMin = returnMax = 0;
  if (index.empty()) return false;
  Builder builder(book);
  builder.ApplyUpTo(start);
  // Point 0 belongs to the first trading day on or after the start date.
  if (index[0].date > start) builder.ApplyDay(index[0].date);
  values.reserve(index.size());
  values.push_back(builder.Point(index[0].date, true));
  for (size_t i = 1; i < index.size(); i++) {
    builder.ApplyDay(index[i].date);
    values.push_back(builder.Point(index[i].date, false));
    double ratio = ReturnRatio(i);
    returnMin = std::min(returnMin, ratio);
    returnMax = std::max(returnMax, ratio);
  }
  indexMax = std::max(indexMax, returnMax);
  indexMin = std::min(indexMin, returnMin);
  return true;
}

double CNetValueSeries::ReturnRatio(size_t i) const {
  if (i >= values.size() || values.empty() || values[0].net == 0) return 0;
  return values[i].amount * 100 / values[0].net;
}

bool CNetValueSeries::Correlation(double& r) const {
  size_t n = std::min(index.size(), values.size());
  if (n == 0 || values[0].net == 0) return false;
  double sa = 0, sb = 0, sab = 0, saa = 0, sbb = 0;
  for (size_t i = 0; i < n; i++) {
    double a = index[i].change, b = values[i].amount / values[0].net;
    sa += a;
    sb += b;
    sab += a * b;
    saa += a * a;
    sbb += b * b;
  }
  double numerator = n * sab - sa * sb;
  double A = n * saa - sa * sa, B = n * sbb - sb * sb;
  if (A < 0.0001) A = 0;
  if (B < 0.0001) B = 0;
  double denominator = std::sqrt(A) * std::sqrt(B);
  if (std::fabs(denominator) < 0.0001) return false;
  r = numerator / denominator;
  // Rounding may carry a perfect correlation a hair past 1.
  if (std::fabs(r) > 1 && std::fabs(r) < 1 + 1e-9) r = r > 0 ? 1 : -1;
  return std::isfinite(r);
}

const char* VerdictText(double r) {
  if (!(r >= -1 && r <= 1)) return nullptr;
  if (r < -0.7) return "追涨杀跌是您目前操作中的主要问题，改掉这种习惯会对您的投资大有帮助。";
  if (r < -0.5) return "您不能根据指数点位控制仓位，经常在指数高点重仓，低点轻仓，建议增强仓位控制意识。";
  if (r < 0) return "您不能很好地控制仓位，大盘走势和您的仓位似乎没有关系，加强仓位控制意识。";
  if (r < 0.5) return "您有根据大盘走势控制仓位的意图，但技术尚欠，继续努力。";
  if (r < 0.7) return "您具有根据大盘走势控制仓位的能力，但还不算完美，继续努力。";
  return "您能够很好地根据指数走势控制仓位，挑选好个股是主要任务，继续努力。";
}

const char* CNetValueSeries::Verdict() const {
  double r = 0;
  return Correlation(r) ? VerdictText(r) : nullptr;
}
