#include "pecunor/NetValueSeries.h"

#include <algorithm>
#include <cmath>
#include <climits>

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

// The fee of selling a holding, by its row, with the rates and the transfer
// fee of its quantity worked out once: the series asks it at every point.
struct SellingFee {
  double commission = 0, minCommission = 0, settlement = 0, stamp = 0, order = 0;
  double settlementCap = HUGE_VAL;  // 500 for the row "2"
  bool any = false;

  void SetRow(const FeeParameter* row) {
    any = row != nullptr;
    if (!any) return;
    commission = row->commission / 100;
    minCommission = row->minCommission;
    settlement = row->settlement / 100;
    stamp = row->stampDuty / 100;
    order = row->orderFee;
    settlementCap = row->prefix[0] == '2' && row->prefix[1] == 0 ? 500 : HUGE_VAL;
    m_transferPerShare = row->transferPer1000 / 1000;
    m_row = row;
  }
  // The transfer fee of selling q shares.
  double TransferOf(double q) const {
    if (!any) return 0;
    double t = q * m_transferPerShare;
    return t <= m_row->minTransfer ? m_row->minTransfer : t;
  }
  // As ComputeFee reckons it, for an amount of q x p and the transfer fee of
  // q, without a branch.
  double OfAmount(double amount, double transferFee) const {
    double c = amount * commission;
    c = c > minCommission ? c : minCommission;
    double s = amount * settlement;
    s = s > settlementCap ? settlementCap : s;
    double fee = c + s + amount * stamp + transferFee + order;
    return fee * (double)(amount >= 0.0001);  // no fee below a hundredth of a fen
  }

 private:
  const FeeParameter* m_row = nullptr;
  double m_transferPerShare = 0;
};

// From a point on, until the next one: what a stock's holding is.
struct Segment {
  size_t from;
  int64_t quantity;
  double cost;
};

// A stock's closes, met in date order.
struct CloseCursor {
  const ClosePoint* begin = nullptr;
  const ClosePoint* end = nullptr;
  const ClosePoint* at = nullptr;  // the first close on or after the last date asked
  int32_t asked = INT32_MIN;

  // The close in yuan on the first day on or after the date, else the last close.
  double CloseOnOrAfter(int32_t date) {
    if (begin == end) return 0;
    if (date < asked) {
      at = std::lower_bound(begin, end, date, [](const ClosePoint& p, int32_t d) { return p.date < d; });
    } else {
      while (at != end && at->date < date) ++at;
    }
    asked = date;
    return (at != end ? at->close : (end - 1)->close) * 0.001;
  }
};

// A stock held during the build, its closes and its fee at hand.
struct Holding {
  int32_t stock = 0;
  int64_t quantity = 0;
  double cost = 0;
  bool changed = false;
  std::vector<Segment> segments;
  SellingFee fee;
};

class Builder {
 public:
  explicit Builder(CLedgerBook& book)
      : m_book(book), m_slot(book.stocks.size(), -1), m_records(book.stocks.size(), 0) {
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
      for (const TransactionRecord& r : a->records)
        if (IsStockType(r.type) && r.stock >= 0 && (size_t)r.stock < m_records.size()) m_records[(size_t)r.stock]++;
    }
    m_cashAt.reserve(256);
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

  // The holdings changed by the records applied since the last point hold so from point i on.
  void EndPoint(size_t i) {
    for (size_t k : m_changed) {
      Holding& h = m_holdings[k];
      h.changed = false;
      if (!h.segments.empty() && h.segments.back().from == i) h.segments.pop_back();
      h.segments.push_back({i, h.quantity, h.cost});
    }
    m_changed.clear();
    m_cashAt.push_back(m_cash);
  }

  // The points: each holding's market value and return over the points it is
  // held at, added up point by point in the order the holdings came; the
  // closes come by index day, a straight loop over each stretch of a holding.
  template <class Closes>
  void Values(const std::vector<IndexPoint>& index, Closes&& closesOf, std::vector<NetValuePoint>& values) {
    size_t n = index.size();
    std::vector<double> market(n, 0), amount(n, 0);
    double* __restrict m = market.data();
    double* __restrict a = amount.data();
    for (const Holding& h : m_holdings) {
      const double* __restrict p = closesOf(h.stock);
      const SellingFee fee = h.fee;
      for (size_t k = 0; k < h.segments.size(); k++) {
        const Segment& s = h.segments[k];
        size_t to = k + 1 < h.segments.size() ? h.segments[k + 1].from : n;
        double q = (double)s.quantity, cost = s.cost, transfer = fee.TransferOf(q);
        // Sold out, the value is 0 and so is the fee: what is left of the cost
        // is the profit, with its sign turned.
        for (size_t i = s.from; i < to; i++) {
          double value = q * p[i];
          m[i] += value;
          a[i] += value - cost - fee.OfAmount(value, transfer);
        }
      }
    }
    values.resize(n);
    for (size_t i = 0; i < n; i++) {
      values[i].date = index[i].date;
      values[i].market = market[i];
      values[i].amount = i == 0 ? 0 : amount[i];
      values[i].net = m_cashAt[i] + market[i];
    }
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
    if (!h->changed) m_changed.push_back((size_t)(h - m_holdings.data()));
    h->changed = true;
  }

  Holding* HoldingOf(int32_t stock) {
    if (stock < 0 || (size_t)stock >= m_slot.size()) return nullptr;
    int& slot = m_slot[(size_t)stock];
    if (slot >= 0) return &m_holdings[(size_t)slot];
    const StockCurInfoEntry* e = m_book.StockAt(stock);
    if (e == nullptr) return nullptr;  // a record whose stock the table lost: not valued
    slot = (int)m_holdings.size();
    Holding h;
    h.stock = stock;
    h.segments.reserve(m_records[(size_t)stock] + 1);  // at most one stretch a record
    h.fee.SetRow(FindFeeRow(m_book.fees, e->code));
    m_holdings.push_back(std::move(h));
    return &m_holdings.back();
  }

  CLedgerBook& m_book;
  std::vector<int> m_slot;
  std::vector<size_t> m_records;  // of each stock, in the selected accounts
  std::vector<Cursor> m_cursors;
  std::vector<Holding> m_holdings;
  double m_cash = 0;
  std::vector<double> m_cashAt;  // by point
  std::vector<size_t> m_changed;  // the holdings changed since the last point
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
  builder.EndPoint(0);
  for (size_t i = 1; i < index.size(); i++) {
    builder.ApplyDay(index[i].date);
    builder.EndPoint(i);
  }
  KeepClosesFor(book);
  builder.Values(index, [&](int32_t stock) { return ClosesOnIndexDays(book, stock); }, values);
  for (size_t i = 1; i < values.size(); i++) {
    double ratio = ReturnRatio(i);
    returnMin = std::min(returnMin, ratio);
    returnMax = std::max(returnMax, ratio);
  }
  indexMax = std::max(indexMax, returnMax);
  indexMin = std::min(indexMin, returnMin);
  return true;
}

void CNetValueSeries::KeepClosesFor(const CLedgerBook& book) {
  // Kept while the book and the index's days stay the same: every rebuild of
  // the chart asks them again.
  bool same = m_closeBook == &book && m_closeDays.size() == index.size();
  for (size_t i = 0; same && i < index.size(); i++) same = m_closeDays[i] == index[i].date;
  if (same) return;
  m_closeBook = &book;
  m_closeDays.resize(index.size());
  for (size_t i = 0; i < index.size(); i++) m_closeDays[i] = index[i].date;
  m_closesByDay.clear();
}

const double* CNetValueSeries::ClosesOnIndexDays(CLedgerBook& book, int32_t stock) {
  std::vector<double>& closes = m_closesByDay[stock];
  if (closes.size() != index.size()) {
    closes.resize(index.size());
    CloseCursor cursor;
    const std::vector<ClosePoint>& points = book.ClosePoints(stock);
    cursor.begin = cursor.at = points.data();
    cursor.end = points.data() + points.size();
    for (size_t i = 0; i < index.size(); i++) closes[i] = cursor.CloseOnOrAfter(index[i].date);
  }
  return closes.data();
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
