#include "pecunor/NetValueSeries.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstring>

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
  index.reserve(n);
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
  // The cursor while records are applied, apart from what they change in memory.
  struct Run {
    explicit Run(Cursor& c)
        : cursor(c), records(c.records->data()), order(c.order.empty() ? nullptr : c.order.data()), at(c.at),
          size(c.records->size()) {}
    ~Run() { cursor.at = at; }
    const TransactionRecord& Current() const { return records[order != nullptr ? order[at] : at]; }
    Cursor& cursor;
    const TransactionRecord* records;
    const uint32_t* order;
    size_t at, size;
  };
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
    m_minTransfer = row->minTransfer;
  }
  // The transfer fee of selling q shares (0 without a row).
  double TransferOf(double q) const {
    double t = q * m_transferPerShare;
    return t <= m_minTransfer ? m_minTransfer : t;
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
  // Whether, for every amount from low to high, the fee is the amount times
  // Share() and Fixed(): the commission above its minimum, the settlement
  // within its cap, the amount not below a hundredth of a fen. The rates must
  // not be negative, or the amounts between would not lie between.
  bool IsLinearBetween(double low, double high) const { return IsLinearFrom(low) & IsLinearTo(high); }
  bool IsLinearFrom(double low) const {
    return (commission >= 0) & (settlement >= 0) & (low >= 0.0001) & (low * commission >= minCommission);
  }
  bool IsLinearTo(double high) const { return high * settlement <= settlementCap; }
  double Share() const { return commission + settlement + stamp; }
  // The quantities q from 1 on for which IsLinearBetween(q x low, q x high)
  // holds, from..to (none when from > to): the test of the low end rises with
  // q and the test of the high end falls, for closes that are not negative.
  // Searched from where the rates put the ends.
  void LinearQuantities(double low, double high, int64_t& from, int64_t& to) const {
    const int64_t top = (int64_t)1 << 53;  // a quantity a double holds whole
    from = top + 1;
    to = 0;
    if (!any || !(low >= 0) || !(high >= 0)) return;
    auto guess = [top](double q) { return q >= 1 && q < (double)top ? (int64_t)q : q >= (double)top ? top : 1; };
    from = LeastWith([&](int64_t q) { return IsLinearFrom((double)q * low); },
                     guess(std::max(0.0001 / low, commission > 0 ? minCommission / (low * commission) : 0)), top);
    to = LeastWith([&](int64_t q) { return !IsLinearTo((double)q * high); },
                   guess(settlement > 0 && high > 0 ? settlementCap / (high * settlement) : (double)top), top) - 1;
  }
  // The least q from 1 to top for which the test holds (it rises with q),
  // top + 1 for none: from the guess outwards in growing steps, then halving.
  template <class Test>
  static int64_t LeastWith(Test holds, int64_t guess, int64_t top) {
    int64_t lo, hi;  // holds(hi) and not holds(lo); 0 and top + 1 stand for beyond the ends
    if (holds(guess)) {
      hi = guess;
      for (int64_t step = 1;; step *= 2) {
        lo = hi - step;
        if (lo < 1) {
          lo = 0;
          break;
        }
        if (!holds(lo)) break;
        hi = lo;
      }
    } else {
      lo = guess;
      for (int64_t step = 1;; step *= 2) {
        hi = lo + step;
        if (hi > top) {
          hi = top + 1;
          break;
        }
        if (holds(hi)) break;
        lo = hi;
      }
    }
    while (hi - lo > 1) {
      int64_t mid = lo + (hi - lo) / 2;
      (holds(mid) ? hi : lo) = mid;
    }
    return hi;
  }
  double Fixed(double transferFee) const { return transferFee + order; }

 private:
  double m_transferPerShare = 0, m_minTransfer = 0;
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

// Two doubles that the processor takes as one where it can.
typedef double Pair __attribute__((vector_size(16)));
inline Pair Load(const double* p) {
  Pair x;
  std::memcpy(&x, p, sizeof x);
  return x;
}

// A sum kept with the error of each addition, so that it is the sum of its
// terms however many come.
struct ExactSum {
  double sum = 0, error = 0;
  void Add(double x) {
    double t = sum + x, z = t - sum;
    error += (sum - (t - z)) + (x - z);
    sum = t;
  }
  double Value() const { return sum + error; }
};

// A stock held during the build: its shares, cost and fee, and how its
// return is reckoned at the point.
struct Holding {
  int32_t stock = 0;
  size_t column = 0;  // in the rows of closes
  int64_t quantity = 0;
  double cost = 0;
  double transfer = 0;  // the transfer fee of selling the quantity
  double paid = 0;      // its part of the sum paid by the holdings valued by column
  // The quantities for which the closes of all the days settle the fee as a
  // share of the value and a sum.
  int64_t linearFrom = 1, linearTo = 0;
  bool exact = false;    // its fee is reckoned point by point
  bool settled = true;   // how to reckon it holds on every day at its quantity
  bool waiting = false;  // for Settle
  size_t exactAt = 0;    // its place in the list of exact holdings
  SellingFee fee;
  double low = 0, high = 0;  // of its closes over all the days, at hand
  const StockCloses* closes = nullptr;
};

// The series, point by point: the records of the day applied, then every
// holding valued at the day's closes, which lie in one row. Most holdings'
// return is what their value keeps after the fee, a share of it the same for
// every stock of a fee row, less a sum paid that changes only with their
// records: so the value of the holdings of a row is summed by column and
// taken at that share once. The others are reckoned with their fee at each
// point.
class Builder {
 public:
  Builder(CLedgerBook& book, const CNetValueSeries::CloseRows& rows, std::vector<Cursor>&& cursors)
      : m_slot(book.stocks.size(), -1), m_rows(rows), m_cursors(std::move(cursors)) {
    for (const CNetValueSeries::FeeGroup& g : rows.groups) {
      SellingFee fee;
      fee.SetRow(g.fee >= 0 ? &book.fees[(size_t)g.fee] : nullptr);
      m_keep.push_back(1 - fee.Share());
      for (size_t k = g.from; k < g.to; k++) {
        if (rows.columns[k] < 0) continue;  // a column that fills the group's last four
        Holding h;
        h.stock = rows.columns[k];
        h.column = k;
        h.closes = &rows.closes[k];
        h.low = h.closes->low;
        h.high = h.closes->high;
        h.fee = fee;
        h.fee.LinearQuantities(h.low, h.high, h.linearFrom, h.linearTo);
        m_slot[(size_t)h.stock] = (int)m_holdings.size();
        m_holdings.push_back(h);
      }
    }
    m_share.assign(rows.width, 0);
    m_waitingHoldings.resize(m_holdings.size() + 1);
  }

  // The selected accounts' records, each account's met in date order, and
  // the stocks that their stock records name and the table holds, in the
  // order of their index. One pass.
  static std::vector<Cursor> Accounts(const CLedgerBook& book, std::vector<int32_t>& stocks) {
    std::vector<Cursor> cursors;
    std::vector<bool> named(book.stocks.size(), false);
    for (const auto& a : book.accounts) {
      if (!a->selected || a->records.empty()) continue;
      Cursor c;
      c.records = &a->records;
      bool sorted = true;
      int32_t last = INT32_MIN;
      for (const TransactionRecord& r : a->records) {
        sorted &= r.date >= last;
        last = r.date;
        if (IsStockType(r.type) && r.stock >= 0 && (size_t)r.stock < named.size()) named[(size_t)r.stock] = true;
      }
      if (!sorted) {
        c.order.resize(a->records.size());
        for (size_t k = 0; k < c.order.size(); k++) c.order[k] = (uint32_t)k;
        std::stable_sort(c.order.begin(), c.order.end(),
                         [&a](uint32_t x, uint32_t y) { return a->records[x].date < a->records[y].date; });
      }
      cursors.push_back(std::move(c));
    }
    stocks.clear();
    for (size_t s = 0; s < named.size(); s++)
      if (named[s] && book.StockAt((int32_t)s) != nullptr) stocks.push_back((int32_t)s);
    return cursors;
  }

  // The columns of the rows of closes: the stocks by their fee row, each
  // row's stocks in the order of their index and filled up to four columns.
  static void Columns(const CLedgerBook& book, const std::vector<int32_t>& stocks, std::vector<int32_t>& columns,
                      std::vector<CNetValueSeries::FeeGroup>& groups) {
    std::vector<std::pair<int, int32_t>> byRow;
    for (int32_t s : stocks) {
      const FeeParameter* row = FindFeeRow(book.fees, book.StockAt(s)->code);
      byRow.push_back({row != nullptr ? (int)(row - book.fees.data()) : -1, s});
    }
    std::stable_sort(byRow.begin(), byRow.end(),
                     [](const std::pair<int, int32_t>& x, const std::pair<int, int32_t>& y) { return x.first < y.first; });
    columns.clear();
    groups.clear();
    for (size_t k = 0; k < byRow.size(); k++) {
      if (k == 0 || byRow[k].first != byRow[k - 1].first) {
        while (columns.size() % 4 != 0) columns.push_back(-1);
        groups.push_back({byRow[k].first, columns.size(), 0});
      }
      columns.push_back(byRow[k].second);
      groups.back().to = columns.size();
    }
    while (columns.size() % 4 != 0) columns.push_back(-1);
    for (CNetValueSeries::FeeGroup& g : groups) g.to = (g.to + 3) / 4 * 4;
  }

  // Every record dated on or before the date, for point 0.
  void ApplyUpTo(int32_t date) {
    double cash = m_cash, paid = 0;
    for (Cursor& c : m_cursors) {
      Cursor::Run run(c);
      for (; run.at < run.size && run.Current().date <= date; run.at++) Apply(run.Current(), cash, paid);
    }
    Settle(0, cash, paid);
  }
  // The records dated on the day of point i; those before it that are still
  // waiting never count.
  void ApplyDay(int32_t date, size_t i) {
    double cash = m_cash, paid = 0;
    for (Cursor& c : m_cursors) {
      Cursor::Run run(c);
      while (run.at < run.size && run.Current().date < date) run.at++;
      for (; run.at < run.size && run.Current().date == date; run.at++) Apply(run.Current(), cash, paid);
    }
    Settle(i, cash, paid);
  }

  // Point i, after the records of its day.
  void EndPoint(size_t i, int32_t date, NetValuePoint& point) {
    // A holding whose fee the closes of all the days do not settle is looked
    // at again over each block of days.
    if (i % CNetValueSeries::kCloseBlock == 0)
      for (Holding& h : m_holdings)
        if (!h.settled) m_paid.Add(Reckon(h, i));

    const double* __restrict row = m_rows.Row(i);
    const double* __restrict share = m_share.data();
    double m = 0, a = 0;
    for (size_t g = 0; g < m_rows.groups.size(); g++) {
      // Two pairs of sums side by side, which the processor adds at once.
      Pair v01 = {0, 0}, v23 = {0, 0};
      for (size_t c = m_rows.groups[g].from; c < m_rows.groups[g].to; c += 4) {
        v01 += Load(share + c) * Load(row + c);
        v23 += Load(share + c + 2) * Load(row + c + 2);
      }
      double value = (v01[0] + v01[1]) + (v23[0] + v23[1]);
      m += value;
      a += value * m_keep[g];
    }
    a -= m_paid.Value();
    for (size_t k : m_exact) {
      const Holding& h = m_holdings[k];
      double value = (double)h.quantity * row[h.column];
      m += value;
      a += value - h.cost - h.fee.OfAmount(value, h.transfer);
    }
    point.date = date;
    point.market = m;
    point.amount = i == 0 ? 0 : a;
    point.net = m_cash + m;
  }

 private:
  // The cash and the sum paid after the records of point i, with the
  // holdings that the closes of all the days do not settle at their quantity
  // reckoned over the days.
  void Settle(size_t i, double cash, double paid) {
    for (size_t k = 0; k < m_waiting; k++) {
      Holding& h = m_holdings[m_waitingHoldings[k]];
      h.waiting = false;
      paid += Reckon(h, i);
    }
    m_waiting = 0;
    m_cash = cash;
    m_paid.Add(paid);
  }
  // How the holding's return is reckoned from point i on, until its next
  // record or, unless it is settled, the next block of days; what that adds
  // to the sum paid.
  double Reckon(Holding& h, size_t i) {
    double q = (double)h.quantity;
    const SellingFee& fee = h.fee;
    h.settled = true;
    h.transfer = fee.TransferOf(q);
    bool linear = !fee.any || q == 0;  // no fee, or nothing held: never a fee
    if (!linear && q > 0) {
      // Mostly the fee is a share of the value and a sum: over the minimum
      // commission, under the cap, not a hundredth of a fen.
      linear = fee.IsLinearBetween(q * h.low, q * h.high);
      if (!linear) {
        size_t block = i / CNetValueSeries::kCloseBlock;
        linear = fee.IsLinearBetween(q * h.closes->blockLow[block], q * h.closes->blockHigh[block]);
        h.settled = false;
      }
    }
    // Sold below nothing (q < 0), there is no fee and the value keeps all of
    // itself, which its row's share would not: like a fee the closes do not
    // settle, reckoned on its own.
    if (h.exact == linear) SetExact(h, !linear);
    if (!linear) return SetColumn(h, 0, 0);
    return SetColumn(h, q, fee.any && q != 0 ? h.cost + fee.Fixed(h.transfer) : h.cost);
  }
  void SetExact(Holding& h, bool exact) {
    h.exact = exact;
    size_t k = (size_t)(&h - m_holdings.data());
    if (exact) {
      h.exactAt = m_exact.size();
      m_exact.push_back(k);
    } else {
      size_t last = m_exact.back();
      m_exact[h.exactAt] = last;
      m_holdings[last].exactAt = h.exactAt;
      m_exact.pop_back();
    }
  }
  // What the change of the holding's paid adds to the sum.
  double SetColumn(Holding& h, double share, double paid) {
    m_share[h.column] = share;
    double change = paid - h.paid;
    h.paid = paid;
    return change;
  }

  // A record's effect on the holdings and the cash, by a table of its type:
  // buys and sales come in no order a branch could guess. A sale takes its
  // proceeds off the cost, which so holds its profit already; what a stock
  // record does to the cash it does the other way round to the cost. The
  // holding is revalued at once where the closes of all the days settle its
  // fee at its quantity, as mostly they do; else it waits for Settle. The
  // cash and the sum paid are the caller's, apart from what the records
  // change in memory.
  void Apply(const TransactionRecord& r, double& cash, double& paid) {
    static const Effect kEffects[] = {
        {0, 1, 0, false},   // deposit: the amount in
        {0, -1, 0, false},  // withdrawal: the amount out
        {-1, -1, 1, true},  // buy: the shares and the fee paid
        {1, -1, -1, true},  // sale: the proceeds less the fee
        {0, 1, 0, true},    // dividend: cash in, off the cost
        {0, 0, 1, true},    // bonus shares: free
        {-1, 0, 1, true},   // rights issue: the shares paid
    };
    static const Effect kUnknown = {0, 0, 0, false};
    const Effect& e = r.type >= 0 && r.type < (int32_t)(sizeof(kEffects) / sizeof(kEffects[0])) ? kEffects[r.type]
                                                                                                  : kUnknown;
    // The terms a type does not use are left out, not multiplied by 0: a
    // price or amount a file holds may be no number.
    double value = e.value != 0 ? r.quantity * r.price : 0.0;
    double amount = e.amount != 0 ? r.amount : 0.0;
    double change = e.value * value + e.amount * amount;
    cash += change;
    if (!e.stock || r.stock < 0 || (size_t)r.stock >= m_slot.size()) return;
    int slot = m_slot[(size_t)r.stock];
    if (slot < 0) return;  // a record whose stock the table lost: not valued
    Holding& h = m_holdings[(size_t)slot];
    h.quantity += e.quantity * (int64_t)r.quantity;
    h.cost -= change;
    if (h.quantity >= h.linearFrom && h.quantity <= h.linearTo && !h.exact) {
      h.transfer = h.fee.TransferOf((double)h.quantity);
      h.settled = true;
      paid += SetColumn(h, (double)h.quantity, h.cost + h.fee.Fixed(h.transfer));
    } else {
      m_waitingHoldings[m_waiting] = (size_t)slot;
      m_waiting += !h.waiting;
      h.waiting = true;
    }
  }

  struct Effect {
    double value, amount;  // the signs of the value traded and the amount in the cash
    int64_t quantity;      // the sign of the shares in the holding
    bool stock;
  };

  std::vector<int> m_slot;  // by stock index: its holding, -1 for none
  const CNetValueSeries::CloseRows& m_rows;
  std::vector<Cursor> m_cursors;
  std::vector<Holding> m_holdings;
  double m_cash = 0;
  std::vector<double> m_share;  // by column: the shares valued by column, 0 for the others
  std::vector<double> m_keep;   // by fee row: the share of the value that the fee leaves
  ExactSum m_paid;              // what the holdings valued by column cost, with their fixed fees
  std::vector<size_t> m_waitingHoldings;  // the holdings that wait for Settle, each once
  size_t m_waiting = 0;
  std::vector<size_t> m_exact;  // the holdings reckoned with their fee at each point
};
}  // namespace

bool CNetValueSeries::BuildNetValueSeries(CLedgerBook& book) {
  values.clear();
  returnMin = returnMax = 0;
  if (index.empty()) return false;
  std::vector<int32_t> stocks, columns;
  std::vector<FeeGroup> groups;
  std::vector<Cursor> cursors = Builder::Accounts(book, stocks);
  Builder::Columns(book, stocks, columns, groups);
  KeepRowsFor(book, columns, groups);
  Builder builder(book, m_rows, std::move(cursors));
  values.resize(index.size());
  builder.ApplyUpTo(start);
  // Point 0 belongs to the first trading day on or after the start date.
  if (index[0].date > start) builder.ApplyDay(index[0].date, 0);
  builder.EndPoint(0, index[0].date, values[0]);
  for (size_t i = 1; i < index.size(); i++) {
    builder.ApplyDay(index[i].date, i);
    builder.EndPoint(i, index[i].date, values[i]);
  }
  for (size_t i = 1; i < values.size(); i++) {
    double ratio = ReturnRatio(i);
    returnMin = std::min(returnMin, ratio);
    returnMax = std::max(returnMax, ratio);
  }
  indexMax = std::max(indexMax, returnMax);
  indexMin = std::min(indexMin, returnMin);
  return true;
}

void CNetValueSeries::KeepRowsFor(CLedgerBook& book, const std::vector<int32_t>& columns,
                                  const std::vector<FeeGroup>& groups) {
  m_rows.groups = groups;
  // The closes are kept while the book, the index's days and the stocks stay
  // the same: every rebuild of the chart asks them again.
  bool same = m_closeBook == &book && m_closeDays.size() == index.size() && columns == m_rows.columns;
  for (size_t i = 0; same && i < index.size(); i++) same = m_closeDays[i] == index[i].date;
  if (same) return;
  m_closeBook = &book;
  m_closeDays.resize(index.size());
  for (size_t i = 0; i < index.size(); i++) m_closeDays[i] = index[i].date;
  m_rows.columns = columns;
  m_rows.width = columns.size();
  m_rows.cells.assign(index.size() * m_rows.width, 0.0);
  m_rows.closes.assign(columns.size(), StockCloses());
  size_t blocks = (index.size() + kCloseBlock - 1) / kCloseBlock;
  for (size_t k = 0; k < columns.size(); k++) {
    if (columns[k] < 0) continue;
    StockCloses& closes = m_rows.closes[k];
    closes.blockLow.assign(blocks, HUGE_VAL);
    closes.blockHigh.assign(blocks, -HUGE_VAL);
    CloseCursor cursor;
    const std::vector<ClosePoint>& points = book.ClosePoints(columns[k]);
    cursor.begin = cursor.at = points.data();
    cursor.end = points.data() + points.size();
    double* cell = m_rows.cells.data() + k;
    for (size_t b = 0; b < blocks; b++) {
      double low = HUGE_VAL, high = -HUGE_VAL;
      for (size_t i = b * kCloseBlock, end = std::min(index.size(), i + kCloseBlock); i < end; i++) {
        double close = cursor.CloseOnOrAfter(index[i].date);
        *cell = close;
        cell += m_rows.width;
        low = std::min(low, close);
        high = std::max(high, close);
      }
      closes.blockLow[b] = low;
      closes.blockHigh[b] = high;
    }
    closes.low = *std::min_element(closes.blockLow.begin(), closes.blockLow.end());
    closes.high = *std::max_element(closes.blockHigh.begin(), closes.blockHigh.end());
  }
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
