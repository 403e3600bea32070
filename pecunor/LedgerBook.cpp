/*
 * Keeps the accounts with their transaction records and derives everything else from them: cash,
 * holdings, sale profits and the text of the views. Records stand in date order, name their stock
 * by its index in stocks, and are walked from the first to find running quantity and cost.
 * BuildHoldings sums the selected accounts by stock; BuildAllEntries and BuildStockEntries then
 * list records as pairs of account row and record index. Such pairs hold only while no row or
 * record moves, so the lists have to be built again after a change.
 */
#include "pecunor/LedgerBook.h"

#include <algorithm>
#include <cstring>

#include "pecunor/LedgerStore.h"
#include "pecunor/LedgerText.h"
#include "pecunor/StockCodes.h"

namespace {
constexpr int kNameBytes = 62;
const char kDefaultRemark[] = "备注";
}  // namespace

// The signed change a record makes to its account's cash. For trades amount is the fee: buying 100
// shares at 10 with a fee of 5 gives -1005, selling them gives +995. Inserting adds this value,
// deleting subtracts it and modifying applies the difference, so all three stay in step with
// BuildAllEntries.
double CashEffect(const TransactionRecord& r) {
  switch (r.type) {
    case kDeposit:
    case kDividend: return r.amount;
    case kWithdrawal: return -r.amount;
    case kBuy: return -(r.amount + r.quantity * r.price);
    case kSell: return r.quantity * r.price - r.amount;
    case kRights: return -(r.quantity * r.price);
    default: return 0;
  }
}

CLedgerBook::CLedgerBook(const CLedgerPaths& paths, const CStockTable* table) : m_paths(paths), m_table(table) {}

// ---- accounts ----

int CLedgerBook::CountSelected() const {
  int n = 0;
  for (const auto& a : accounts) n += a->selected ? 1 : 0;
  return n;
}

// The account is owned through a unique_ptr, so the pointer outlasts growth of the vector, but not
// the removal of that account.
AccountRecord* CLedgerBook::FirstSelected() const {
  for (const auto& a : accounts)
    if (a->selected) return a.get();
  return nullptr;
}

int CLedgerBook::RowOf(const AccountRecord* a) const {
  for (size_t i = 0; i < accounts.size(); i++)
    if (accounts[i].get() == a) return (int)i;
  return -1;
}

int CLedgerBook::FindAccount(const char* name) const {
  for (size_t i = 0; i < accounts.size(); i++)
    if (std::strcmp(accounts[i]->name, name) == 0) return (int)i;
  return -1;
}

void CLedgerBook::ClearSelection() {
  for (auto& a : accounts) a->selected = 0;
}

// With force the row is selected; without it the row is toggled, except that the last selected
// account cannot be switched off. A row out of range is ignored.
void CLedgerBook::SetSelected(int row, bool force) {
  if (row < 0 || (size_t)row >= accounts.size()) return;
  AccountRecord& a = *accounts[(size_t)row];
  if (force) a.selected = 1;
  else if (!a.selected) a.selected = 1;
  else if (CountSelected() > 1) a.selected = 0;
}

bool CLedgerBook::AddAccount(const char* name, const char* storedPassword) {
  // The name is cut before the search, so the duplicate test compares the text that would be
  // stored. Two long names that differ only after the cut count as the same.
  CString cut = CutGbk(name, kNameBytes);
  if (FindAccount(cut) >= 0) return false;
  auto a = std::make_unique<AccountRecord>();
  SetFixedText(a->name, cut);
  SetFixedText(a->password, CutGbk(storedPassword, kNameBytes));
  SetFixedText(a->remark, kDefaultRemark);
  a->records.reserve(50);
  ClearSelection();
  a->selected = 1;
  accounts.push_back(std::move(a));
  return true;
}

// Takes ownership of the account and adds it as the only selected one. While its name is taken,
// the user either overwrites the old account, which ends the loop, or gives a new name, which is
// cut and looked up again because it may be taken too.
void CLedgerBook::MergeAccount(std::unique_ptr<AccountRecord> account, IAccountPrompt& prompt) {
  for (int row; (row = FindAccount(account->name)) >= 0;) {
    if (prompt.AskOverwrite(account->name)) {
      RemoveAccount(row);
      break;
    }
    CString name = account->name, password = account->password;
    prompt.AskNewName(name, password);
    SetFixedText(account->name, CutGbk(name, kNameBytes));
    SetFixedText(account->password, CutGbk(password, kNameBytes));
  }
  ClearSelection();
  account->selected = 1;
  accounts.push_back(std::move(account));
}

void CLedgerBook::RemoveAccount(int row) {
  if (row < 0 || (size_t)row >= accounts.size()) return;
  // RestoreBackup remembers the selected account in m_watched while accounts may be overwritten;
  // clearing it here keeps that pointer from outliving its account.
  if (accounts[(size_t)row].get() == m_watched) m_watched = nullptr;
  accounts.erase(accounts.begin() + row);
  // Entries name accounts by row: none may outlive the rows they name.
  entries.clear();
  holdings.clear();
}

// ---- the StockCurInfo table ----

const StockCurInfoEntry* CLedgerBook::StockAt(int32_t index) const {
  // An entry with an empty code is a free place, left so that the indexes after it keep their
  // meaning, and reads as no stock. The pointer returned goes stale when stocks grows.
  if (index < 0 || (size_t)index >= stocks.size() || stocks[(size_t)index].code[0] == 0) return nullptr;
  return &stocks[(size_t)index];
}

int CLedgerBook::FindStock(const char* code) const {
  if (code == nullptr || *code == 0) return -1;
  for (size_t i = 0; i < stocks.size(); i++)
    if (std::strcmp(stocks[i].code, code) == 0) return (int)i;
  return -1;
}

// Indexes of kMaxStockIndex and above are passed over, since AddStockEntry grows the table up to
// the result and one absurd index in a record would inflate it.
int32_t CLedgerBook::HighestStockIndexUsed() const {
  int32_t highest = -1;
  for (const auto& a : accounts)
    for (const TransactionRecord& r : a->records)
      if (IsStockType(r.type) && r.stock > highest && r.stock < kMaxStockIndex) highest = r.stock;
  return highest;
}

// Returns the index of the code, adding an entry if there is none, or -1 if the code is empty or
// no name can be found. The stock table's name goes before the caller's. An existing entry gets
// the new name, but keeps its old price when no current one is known.
int CLedgerBook::AddStockEntry(const char* code, const char* nameIfUnknown) {
  if (code == nullptr || *code == 0) return -1;
  CStockItem item;
  CString name;
  if (m_table != nullptr && m_table->Lookup(code, &item)) name = item.name;
  else if (nameIfUnknown != nullptr && *nameIfUnknown != 0) name = nameIfUnknown;
  else return -1;
  double price = CurrentPrice(code);
  int i = FindStock(code);
  if (i >= 0) {
    SetFixedText(stocks[(size_t)i].name, name);
    if (price > 0.0001) stocks[(size_t)i].price = price;
    return i;
  }
  // A transaction may name an entry that the table lost (a damaged or missing
  // StockCurInfo.vtl): a new stock never takes such an index; the places up to
  // it stay free.
  int32_t highest = HighestStockIndexUsed();
  // With 3 entries and a record naming index 5, the table grows to 6 and the new stock gets index
  // 6.
  if ((int32_t)stocks.size() <= highest) stocks.resize((size_t)highest + 1);
  StockCurInfoEntry e;
  SetFixedText(e.code, code);
  SetFixedText(e.name, name);
  e.price = price;
  stocks.push_back(e);
  return (int)stocks.size() - 1;
}

// The stock table decides when it knows the code; otherwise the form of the held code does.
bool CLedgerBook::MarketIsShenzhen(const char* heldCode) const {
  CStockItem item;
  if (m_table != nullptr && m_table->Lookup(heldCode, &item)) return item.market == 1;
  return !IsShanghaiHeldCode(heldCode);
}

namespace {
// The records of a day file: (date, close in thousandths), 40 bytes each.
std::vector<ClosePoint> ReadDayFile(const char* path) {
  std::vector<ClosePoint> points;
  std::string bytes;
  if (ReadWholeFile(path, bytes) != FileRead::kRead) return points;
  // An incomplete record at the end is left out, and a file that cannot be read gives an empty
  // list. Within a record the date is at byte 0 and the close at byte 16.
  size_t n = bytes.size() / 40;
  points.reserve(n);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
  for (size_t i = 0; i < n; i++) points.push_back({GetInt32(p + i * 40), GetUint32(p + i * 40 + 16)});
  return points;
}
}  // namespace

// Asks the host first, whose price is in thousandths (12340 is 12.34), and falls back on the last
// close of the day file. The result is 0 when neither has a price, and callers test for that
// before they store it.
double CLedgerBook::CurrentPrice(const char* code) const {
  double p = 0;
  if (m_hostPrice != nullptr) p = m_hostPrice(code, IsShenzhenCode(code) ? 1 : 0) * 0.001;
  p = RoundPrice(p, code);
  if (p < 0.0001) {
    std::vector<ClosePoint> points = ReadDayFile(m_paths.DayFile(MarketIsShenzhen(code), ShownCode(code)));
    if (!points.empty()) p = RoundPrice(points.back().close * 0.001, code);
  }
  return p;
}

void CLedgerBook::RefreshPrices() {
  for (StockCurInfoEntry& e : stocks) {
    if (e.code[0] == 0) continue;
    double p = CurrentPrice(e.code);
    // An unknown price leaves the last one in place, so the valuation does not drop to zero.
    if (p > 0.0001) e.price = p;
  }
}

void CLedgerBook::RefreshNamesAndPrices() {
  for (StockCurInfoEntry& e : stocks) {
    if (e.code[0] == 0) continue;
    CStockItem item;
    if (m_table != nullptr && m_table->Lookup(e.code, &item) && item.name[0]) SetFixedText(e.name, item.name);
  }
  RefreshPrices();
}

// ---- valuation ----

HoldingRecord* CLedgerBook::HoldingOf(int32_t stock) {
  for (HoldingRecord& h : holdings)
    if (h.stock == stock) return &h;
  return nullptr;
}

// Adds up the records of the selected accounts into one holding per stock, in the order in which
// the stocks first appear. A stock that is sold out keeps its holding with quantity 0, which
// preserves its realised profit. The profits are read from the records, so they must have been
// recomputed beforehand.
void CLedgerBook::BuildHoldings() {
  holdings.clear();
  if (stocks.empty()) return;
  std::vector<int32_t> slot(stocks.size(), -1);  // holding of each stock index
  for (auto& a : accounts) {
    if (!a->selected) continue;
    for (const TransactionRecord& r : a->records) {
      if (r.type == kDeposit || r.type == kWithdrawal) {
        // Records are in date order, so the last assignment leaves the latest date.
        a->lastCashDate = r.date;
        continue;
      }
      // A record whose stock has no entry in the table is passed over; this test also keeps
      // r.stock within the bounds of slot.
      if (!IsStockType(r.type) || StockAt(r.stock) == nullptr) continue;
      if (slot[(size_t)r.stock] < 0) {
        slot[(size_t)r.stock] = (int32_t)holdings.size();
        HoldingRecord h;
        h.stock = r.stock;
        holdings.push_back(h);
      }
      HoldingRecord& h = holdings[(size_t)slot[(size_t)r.stock]];
      switch (r.type) {
        case kBuy:
          h.quantity += r.quantity;
          h.cost += r.quantity * r.price + r.amount;
          break;
        case kSell:
          if (h.quantity > 0) {
            // A sale takes out its share at average cost, worked out before the quantity changes.
            // With 1000 shares costing 10030, selling 400 removes 4012 and leaves 600 shares at
            // 6018.
            h.cost -= h.cost * r.quantity / h.quantity;
            h.quantity -= r.quantity;
            h.realised += r.profit;
          }
          break;
        // A dividend lowers the cost instead of counting as realised profit, so the cost may fall
        // below zero.
        case kDividend: h.cost -= r.amount; break;
        case kBonus: h.quantity += r.quantity; break;
        case kRights:
          h.quantity += r.quantity;
          h.cost += r.quantity * r.price;
          break;
      }
    }
  }
}

// A stable merge by date: entries already in the list come first among equal dates.
void CLedgerBook::MergeEntries(std::vector<LedgerEntry>& mine) {
  auto dateOf = [this](const LedgerEntry& e) {
    return accounts[(size_t)e.account]->records[(size_t)e.record].date;
  };
  // Both lists must already be in date order. Dates 1, 3 in entries and 1, 2 in mine come out as 1
  // (entries), 1 (mine), 2, 3.
  std::vector<LedgerEntry> merged;
  merged.reserve(entries.size() + mine.size());
  size_t i = 0, j = 0;
  while (i < entries.size() || j < mine.size()) {
    if (j == mine.size() || (i < entries.size() && dateOf(entries[i]) <= dateOf(mine[j]))) merged.push_back(entries[i++]);
    else merged.push_back(mine[j++]);
  }
  entries.swap(merged);
}

// Lists every record of the selected accounts by date and renews the cash of those accounts. The
// cash of an account is summed from its records, while the cash of an entry is the joint balance
// of all selected accounts after that record.
void CLedgerBook::BuildAllEntries() {
  entries.clear();
  for (size_t row = 0; row < accounts.size(); row++) {
    AccountRecord& a = *accounts[row];
    if (!a.selected) continue;
    std::vector<LedgerEntry> mine;
    mine.reserve(a.records.size());
    double cash = 0;
    for (size_t k = 0; k < a.records.size(); k++) {
      LedgerEntry e;
      e.account = (int32_t)row;
      e.record = (int32_t)k;
      mine.push_back(e);
      cash += CashEffect(a.records[k]);
    }
    MergeEntries(mine);
    // Each selected account's balance follows from its own records.
    if (!entries.empty()) a.cash = cash;
  }
  // This second walk has to wait for the merge, since the running balance follows the combined
  // date order and not one account after another.
  double running = 0;
  for (LedgerEntry& e : entries) {
    const TransactionRecord& r = accounts[(size_t)e.account]->records[(size_t)e.record];
    if (r.type != kBonus) running += CashEffect(r);
    e.cash = running;
  }
}

// Lists the selected accounts' records of one stock with the quantity held after each. The
// argument is an index into holdings, so BuildHoldings has to run first; an index out of range
// leaves the list empty.
void CLedgerBook::BuildStockEntries(size_t holding) {
  entries.clear();
  if (holding >= holdings.size()) return;
  int32_t stock = holdings[holding].stock;
  for (size_t row = 0; row < accounts.size(); row++) {
    const AccountRecord& a = *accounts[row];
    if (!a.selected) continue;
    std::vector<LedgerEntry> mine;
    for (size_t k = 0; k < a.records.size(); k++) {
      const TransactionRecord& r = a.records[k];
      if (!IsStockType(r.type) || r.stock != stock) continue;
      LedgerEntry e;
      e.account = (int32_t)row;
      e.record = (int32_t)k;
      mine.push_back(e);
    }
    MergeEntries(mine);
  }
  // Buying 1000, a bonus of 200 and selling 500 show 1000, 1200 and 700; a dividend repeats the
  // quantity before it.
  int32_t quantity = 0;
  for (LedgerEntry& e : entries) {
    const TransactionRecord& r = accounts[(size_t)e.account]->records[(size_t)e.record];
    if (r.type == kBuy || r.type == kBonus || r.type == kRights) quantity += r.quantity;
    else if (r.type == kSell) quantity -= r.quantity;
    e.quantity = quantity;
  }
}

namespace {
// The state of one stock within one account while its records are walked from the first; both
// members have to start at zero.
struct Running {
  int64_t quantity = 0;
  double cost = 0;
};

// One record's effect on a stock's running quantity and cost; a sale's profit
// is set from them.
void Apply(TransactionRecord& r, Running& s) {
  switch (r.type) {
    case kBuy:
      s.quantity += r.quantity;
      s.cost += r.quantity * r.price + r.amount;
      break;
    case kSell: {
      // With 1000 shares held at a cost of 10030, selling 400 at 12 with a fee of 20 takes a share
      // of 4012 and makes a profit of 4800 - 20 - 4012 = 768. With nothing held the share is 0,
      // which avoids a division by zero.
      double share = s.quantity > 0 ? s.cost * r.quantity / (double)s.quantity : 0;
      r.profit = r.quantity * r.price - r.amount - share;
      s.cost -= share;
      s.quantity -= r.quantity;
      break;
    }
    case kDividend: s.cost -= r.amount; break;
    case kBonus: s.quantity += r.quantity; break;
    case kRights:
      s.quantity += r.quantity;
      s.cost += r.quantity * r.price;
      break;
  }
}
}  // namespace

// Walks the account's records of the stock from the beginning, because a sale's profit rests on
// the average cost left by all records before it. One changed record can therefore alter every
// later sale.
void CLedgerBook::RecomputeStockProfits(AccountRecord& account, int32_t stock) {
  Running s;
  for (TransactionRecord& r : account.records)
    if (IsStockType(r.type) && r.stock == stock) Apply(r, s);
}

// One pass per account; the prices are refreshed once, by the caller.
void CLedgerBook::RecomputeAllSellProfits() {
  for (auto& a : accounts) {
    // The map gives a stock a zeroed state at its first record, so the stocks of an account are
    // worked out side by side. It is made anew for each account, so costs do not mix between
    // accounts.
    std::unordered_map<int32_t, Running> running;
    for (TransactionRecord& r : a->records)
      if (IsStockType(r.type)) Apply(r, running[r.stock]);
  }
}

// Gives the cash of the first selected account alone, even when several are selected, and 0 when
// none is.
double CLedgerBook::GetCash() const {
  AccountRecord* a = FirstSelected();
  return a ? a->cash : 0;
}

// Answers from the holdings last built, which cover the selected accounts only; GetHolding, IsHeld
// and CheckSellQuantity depend on it in the same way.
const HoldingRecord* CLedgerBook::FindHolding(const char* code) const {
  int stock = FindStock(code);
  if (stock < 0) return nullptr;
  for (const HoldingRecord& h : holdings)
    if (h.stock == stock) return &h;
  return nullptr;
}

int CLedgerBook::GetHolding(const char* code) const {
  const HoldingRecord* h = FindHolding(code);
  return h ? h->quantity : 0;
}

// Also true for a stock that has been sold out, since its holding stays in the list with quantity
// 0.
bool CLedgerBook::IsHeld(const char* code) const { return FindHolding(code) != nullptr; }

// 0 means that q can be sold, 1 that the stock has no holding, 2 that q is more than is held. A
// sold-out stock gives 2 for a positive q.
int CLedgerBook::CheckSellQuantity(const char* code, int q) const {
  const HoldingRecord* h = FindHolding(code);
  if (h == nullptr) return 1;
  return q > h->quantity ? 2 : 0;
}

const std::vector<ClosePoint>& CLedgerBook::ClosePoints(int32_t stock) {
  static const std::vector<ClosePoint> none;
  const StockCurInfoEntry* e = StockAt(stock);
  if (e == nullptr) return none;
  auto it = m_closes.find(stock);
  // An empty result is cached as well, so a stock without a day file costs one attempt to read and
  // not one per call.
  if (it == m_closes.end()) {
    CloseCacheEntry entry;
    entry.stock = stock;
    entry.points = ReadDayFile(m_paths.DayFile(MarketIsShenzhen(e->code), ShownCode(e->code)));
    it = m_closes.emplace(stock, std::move(entry)).first;
  }
  return it->second.points;
}

// Needs the points in ascending date order for the binary search. With closes on 20240105 and
// 20240108, the date 20240106 gives the close of 20240108; a date after the last point gives the
// last close. 0 means that there are no points.
double CLedgerBook::GetCloseOnOrAfter(int32_t stock, int32_t date) {
  const std::vector<ClosePoint>& points = ClosePoints(stock);
  if (points.empty()) return 0;
  auto at = std::lower_bound(points.begin(), points.end(), date,
                             [](const ClosePoint& p, int32_t d) { return p.date < d; });
  if (at == points.end()) --at;
  return at->close / 1000.0;
}

// ---- records ----

int CLedgerBook::InsertRecord(AccountRecord& account, const TransactionRecord& r) {
  // upper_bound places the record after those of the same date, so records of one day stay in the
  // order they were entered.
  auto at = std::upper_bound(account.records.begin(), account.records.end(), r.date,
                             [](int32_t d, const TransactionRecord& x) { return d < x.date; });
  int index = (int)(at - account.records.begin());
  account.records.insert(at, r);
  // This has to follow the insertion, since the new record may change the average cost and with it
  // the profit of sales after it, or be a sale itself.
  if (IsStockType(r.type)) RecomputeStockProfits(account, r.stock);
  account.cash += CashEffect(r);
  if ((r.type == kDeposit || r.type == kWithdrawal) && r.date > account.lastCashDate) account.lastCashDate = r.date;
  return index;
}

namespace {
// A record with the index it has in the account's array (-1: the incoming one).
struct Placed {
  TransactionRecord r;
  int from;
};

// The account's records as they would be with r entered (replaced -1) or put in
// place of the record of that index.
std::vector<Placed> WithChange(const std::vector<TransactionRecord>& records, int replaced,
                               const TransactionRecord& r, int* at) {
  std::vector<Placed> out;
  out.reserve(records.size() + 1);
  for (size_t k = 0; k < records.size(); k++) out.push_back({records[k], (int)k});
  int i;
  if (replaced < 0 || (size_t)replaced >= records.size()) {
    i = (int)(std::upper_bound(records.begin(), records.end(), r.date,
                               [](int32_t d, const TransactionRecord& x) { return d < x.date; }) -
              records.begin());
    out.insert(out.begin() + i, Placed{r, -1});
  } else {
    i = replaced;
    // The new record first takes the old one's place and then moves only as far as its date
    // demands. In dates 1, 2, 2, 3, changing the first to 2 leaves it at index 0; changing it to 3
    // moves it past both 2s to index 2.
    out[(size_t)i] = Placed{r, -1};
    bool moved = false;
    while ((size_t)i + 1 < out.size() && out[(size_t)i + 1].r.date < r.date) {
      std::swap(out[(size_t)i], out[(size_t)i + 1]);
      i++;
      moved = true;
    }
    while (!moved && i > 0 && out[(size_t)i - 1].r.date > r.date) {
      std::swap(out[(size_t)i], out[(size_t)i - 1]);
      i--;
    }
  }
  if (at != nullptr) *at = i;
  return out;
}

// The types that add shares. A dividend is a stock record too, but it changes only the cost.
bool Acquires(const TransactionRecord& r) { return r.type == kBuy || r.type == kBonus || r.type == kRights; }
}  // namespace

// Replaces a record and returns its index afterwards, which differs from the old one when the new
// date moves it, or -1 if there is no such record. It does not test whether the shares suffice;
// that is the work of CheckChange, called beforehand.
int CLedgerBook::ModifyRecord(int row, int record, const TransactionRecord& r) {
  if (row < 0 || (size_t)row >= accounts.size()) return -1;
  AccountRecord& a = *accounts[(size_t)row];
  if (record < 0 || (size_t)record >= a.records.size()) return -1;
  // A copy is needed, because the loop below overwrites the array while the old cash effect and
  // the old stock are still wanted afterwards.
  TransactionRecord old = a.records[(size_t)record];
  int at = 0;
  std::vector<Placed> placed = WithChange(a.records, record, r, &at);
  for (size_t k = 0; k < placed.size(); k++) a.records[k] = placed[k].r;
  a.cash += CashEffect(r) - CashEffect(old);
  if ((r.type == kDeposit || r.type == kWithdrawal) && r.date > a.lastCashDate) a.lastCashDate = r.date;
  if (IsStockType(r.type)) RecomputeStockProfits(a, r.stock);
  // When the record leaves its stock for another or becomes a cash record, the sales of the former
  // stock lose it from their average cost and have to be worked out again.
  if (IsStockType(old.type) && (!IsStockType(r.type) || old.stock != r.stock)) RecomputeStockProfits(a, old.stock);
  entries.clear();
  return at;
}

CLedgerBook::ChangeCheck CLedgerBook::CheckChange(const AccountRecord& account, int replaced,
                                                  const TransactionRecord& r) const {
  // The stocks whose running quantity can change: that of the new record and, if different, that
  // of the record it replaces. Without either, as with a deposit, there is nothing to oversell.
  std::vector<int32_t> stocks;
  if (IsStockType(r.type)) stocks.push_back(r.stock);
  if (replaced >= 0 && (size_t)replaced < account.records.size()) {
    const TransactionRecord& old = account.records[(size_t)replaced];
    if (IsStockType(old.type) && (!IsStockType(r.type) || old.stock != r.stock)) stocks.push_back(old.stock);
  }
  if (stocks.empty()) return ChangeCheck::kOk;
  std::vector<Placed> after = WithChange(account.records, replaced, r, nullptr);
  ChangeCheck later = ChangeCheck::kOk;
  for (int32_t stock : stocks) {
    // The sales that sold more than was held before the change.
    std::vector<bool> oversoldBefore(account.records.size(), false);
    int64_t held = 0;
    for (size_t k = 0; k < account.records.size(); k++) {
      const TransactionRecord& x = account.records[k];
      if (!IsStockType(x.type) || x.stock != stock) continue;
      if (Acquires(x)) held += x.quantity;
      else if (x.type == kSell) {
        // Sales that were already oversold are remembered, so that the change is blamed only for
        // those it causes itself.
        oversoldBefore[k] = x.quantity > held;
        held -= x.quantity;
      }
    }
    held = 0;
    bool acquired = false;
    for (const Placed& p : after) {
      const TransactionRecord& x = p.r;
      if (!IsStockType(x.type) || x.stock != stock) continue;
      if (Acquires(x)) {
        held += x.quantity;
        acquired = true;
      } else if (x.type == kSell) {
        bool over = x.quantity > held;
        // The sale is deducted even when it is oversold, as in the walk above, so that both walks
        // judge the sales after it on the same terms.
        held -= x.quantity;
        if (!over) continue;
        // An index of -1 marks the incoming sale, whose own shortage is reported at once and ahead
        // of any later sale. The result tells whether any shares of the stock were acquired before
        // it.
        if (p.from < 0) return acquired ? ChangeCheck::kNotEnough : ChangeCheck::kNotHeld;
        // Take a purchase of 1000 and a sale of 800: cutting the purchase to 500 oversells the
        // sale, which was covered before. The finding is only noted, since the incoming sale may
        // still follow in the walk.
        if (!oversoldBefore[(size_t)p.from]) later = ChangeCheck::kLaterSaleOversold;
      }
    }
  }
  return later;
}

// The record at index except is left out of the search; -1 leaves out none.
bool CLedgerBook::HasRecordOf(const AccountRecord& account, int32_t stock, int except) const {
  for (size_t k = 0; k < account.records.size(); k++) {
    const TransactionRecord& x = account.records[k];
    if ((int)k != except && IsStockType(x.type) && x.stock == stock) return true;
  }
  return false;
}

// Removes a record unless a sale would then exceed what is held. Only records that bring shares
// are tested, since taking out a sale or a dividend never lowers the quantity.
CLedgerBook::DeleteResult CLedgerBook::DeleteRecord(int row, int record) {
  if (row < 0 || (size_t)row >= accounts.size()) return DeleteResult::kNoSuchRecord;
  AccountRecord& a = *accounts[(size_t)row];
  if (record < 0 || (size_t)record >= a.records.size()) return DeleteResult::kNoSuchRecord;
  TransactionRecord gone = a.records[(size_t)record];
  if (gone.type == kBuy || gone.type == kBonus || gone.type == kRights) {
    // Without the shares it brought, no later sale may sell more than was held.
    int64_t held = 0;
    for (size_t k = 0; k < a.records.size(); k++) {
      const TransactionRecord& r = a.records[k];
      // The record to be deleted is skipped, so held is counted as if it were gone. With a
      // purchase of 1000, a bonus of 200 and a sale of 1100, deleting the bonus leaves 1000 for
      // the sale and is refused.
      if (k == (size_t)record || !IsStockType(r.type) || r.stock != gone.stock) continue;
      if (r.type == kSell) {
        if (r.quantity > held) return DeleteResult::kRefused;
        held -= r.quantity;
      } else if (r.type != kDividend) {
        held += r.quantity;
      }
    }
  }
  a.records.erase(a.records.begin() + record);
  a.cash -= CashEffect(gone);
  if (IsStockType(gone.type)) RecomputeStockProfits(a, gone.stock);
  entries.clear();
  return DeleteResult::kDeleted;
}

// ---- files ----

bool CLedgerBook::RestoreBackup(const ParsedBackup& backup, IAccountPrompt& prompt) {
  // MergeAccount changes the selection for each account it adds, so the one selected before is
  // remembered here and selected again at the end.
  m_watched = FirstSelected();
  std::vector<int32_t> newIndex;
  newIndex.reserve(backup.stocks.size());
  // Maps the backup's stock indexes to those of this book: if its stock 2 lands at 7 here,
  // newIndex[2] is 7. An entry that cannot be added pushes -1, which keeps the positions in line.
  for (const StockCurInfoEntry& e : backup.stocks) newIndex.push_back(AddStockEntry(e.code, e.name));
  ParsedAccounts parsed = ParseTransactionFile(backup.transactions);
  for (auto& account : parsed.accounts) {
    for (TransactionRecord& r : account->records) {
      if (!IsStockType(r.type)) continue;
      // This has to be done before the merge, while the records still carry the backup's
      // numbering. An index outside the backup's table becomes -1, for which StockAt finds
      // nothing.
      r.stock = r.stock >= 0 && (size_t)r.stock < newIndex.size() ? newIndex[(size_t)r.stock] : -1;
    }
    account->selected = 0;
    account->records.reserve(account->records.size() + 10);
    MergeAccount(std::move(account), prompt);
  }
  ClearSelection();
  // RowOf is asked only now, as overwriting accounts may have shifted the rows. If the remembered
  // account was itself overwritten, RemoveAccount has cleared m_watched and no row is selected.
  int row = m_watched ? RowOf(m_watched) : -1;
  if (row >= 0) accounts[(size_t)row]->selected = 1;
  m_watched = nullptr;
  entries.clear();
  holdings.clear();
  return parsed.whole;
}

// ---- what the views show ----

CString CLedgerBook::StockName(int32_t index) const {
  const StockCurInfoEntry* e = StockAt(index);
  return e ? CString(e->name) : CString();
}

CString CLedgerBook::StockCode(int32_t index) const {
  const StockCurInfoEntry* e = StockAt(index);
  return e ? CString(e->code) : CString();
}

namespace {
CString Fmt(const char* format, double v) {
  CString s;
  s.Format(format, v);
  return s;
}
CString FmtInt(int64_t v) {
  CString s;
  s.Format("%lld", (long long)v);
  return s;
}
}  // namespace

CString CLedgerBook::HoldingCell(size_t row, int column) const {
  if (row >= holdings.size()) return CString();
  const HoldingRecord& h = holdings[row];
  const StockCurInfoEntry* e = StockAt(h.stock);
  if (e == nullptr) return CString();
  // q is a double, so the divisions below keep their fractions.
  double p = e->price, c = h.cost, q = h.quantity;
  bool none = h.quantity <= 0;  // sold out (or a file that sells more than it bought)
  // The fee of selling the whole holding at the current price, computed only for the columns that
  // use it.
  auto fee = [&] { return ComputeFee(fees, h.quantity, p, e->code); };
  switch (column) {
    case 0: return ShownCode(e->code);
    case 1: return CString(e->name);
    case 2: return FormatPrice(p, e->code);
    case 3: return none ? CString() : FormatPrice(c / q, e->code);
    case 4: return FmtInt(h.quantity);
    case 5: return Fmt("%.2f", q * p);
    // The price at which selling everything would just recover cost and fee. With 1000 shares
    // costing 10030, a price of 12 and the default row "6", the fee is 36 + 12 + 1 = 49, so this
    // is 10.079, and column 8 shows 12000 - 10030 - 49 = 1921.00.
    case 6: return none ? CString() : FormatPrice((fee() + c) / q, e->code);
    case 7: return Fmt("%.2f", h.realised);
    case 8: return none ? CString() : Fmt("%.2f", q * p - c - fee());
    default: return CString();
  }
}

TextRows CLedgerBook::HoldingRows() const {
  TextRows rows;
  for (size_t i = 0; i < holdings.size(); i++) {
    if (StockAt(holdings[i].stock) == nullptr) continue;
    std::vector<CString> row;
    for (int c = 0; c < 9; c++) row.push_back(HoldingCell(i, c));
    rows.push_back(std::move(row));
  }
  return rows;
}

CString CLedgerBook::EntryCell(size_t row, int column, bool stockView) const {
  if (row >= entries.size() || column < 0 || column > 7) return CString();
  return EntryText(entries[row], column, stockView);
}

CString CLedgerBook::EntryText(const LedgerEntry& e, int column, bool stockView) const {
  // The entry's row and index are used unchecked, so the list must have been built from the
  // accounts as they stand.
  const TransactionRecord& r = accounts[(size_t)e.account]->records[(size_t)e.record];
  CString code = StockCode(r.stock), name = StockName(r.stock);
  double value = r.quantity * r.price;
  CString s;
  switch (column) {
    case 0: return FmtInt(r.date);
    // The two views read different members: BuildAllEntries fills cash and BuildStockEntries fills
    // quantity, so stockView has to match the builder that ran last.
    case 7: return stockView ? FmtInt(e.quantity) : Fmt("%.2f", e.cash);
    case 1:
      switch (r.type) {
        case kDeposit: return "投入资金";
        case kWithdrawal: return "支取资金";
        case kBuy: return CString("买入") + name;
        case kSell: return CString("卖出") + name;
        case kDividend: return CString("分红") + name;
        case kBonus: return CString("送股") + name;
        case kRights: return CString("配股") + name;
        default: return "无此业务";
      }
  }
  bool priced = r.type == kBuy || r.type == kSell;
  switch (column) {
    case 2:
      if (priced) return stockView ? FormatPrice(r.price, code) : Fmt(HasThreeDecimals(code) ? "%8.3f" : "%8.2f", r.price);
      if (r.type == kRights) return FormatPrice(r.price, code);
      return s;
    case 3: return priced || r.type == kBonus || r.type == kRights ? FmtInt(r.quantity) : s;
    // For trades this is the value without the fee, which column 5 shows apart: buying 100 shares
    // at 10 with a fee of 5 gives -1000.00 here and -5.00 there.
    case 4:
      switch (r.type) {
        case kDeposit:
        case kDividend: return Fmt("+%.2f", r.amount);
        case kWithdrawal: return Fmt("-%.2f", r.amount);
        case kBuy: return Fmt("-%.2f", value);
        case kSell: return Fmt("+%.2f", value);
        case kRights: return Fmt("%.2f", value);
        default: return s;
      }
    case 5: return priced ? Fmt("-%.2f", r.amount) : s;
    case 6: return r.type == kSell ? Fmt(stockView ? "%.2f" : "%+8.2f", r.profit) : s;
  }
  return s;
}

namespace {
TextRows EntryRows(const CLedgerBook& book, bool stockView) {
  TextRows rows;
  rows.reserve(book.entries.size());
  for (size_t i = 0; i < book.entries.size(); i++) {
    std::vector<CString> row;
    for (int c = 0; c < 8; c++) row.push_back(book.EntryCell(i, c, stockView));
    rows.push_back(std::move(row));
  }
  return rows;
}
}  // namespace

TextRows CLedgerBook::AllTransactionRows() const { return EntryRows(*this, false); }
TextRows CLedgerBook::StockHistoryRows() const { return EntryRows(*this, true); }

// Sums up all selected accounts in two lines, which stay empty when none of those accounts has a
// record. It reads the stored cash and the built holdings, so both have to be current.
void CLedgerBook::SummaryLines(CString& first, CString& second) const {
  first.Empty();
  second.Empty();
  bool any = false;
  double cash = 0;
  for (const auto& a : accounts) {
    if (!a->selected) continue;
    cash += a->cash;
    any = any || !a->records.empty();
  }
  if (!any) return;
  double market = 0, floating = 0, realised = 0;
  for (const HoldingRecord& h : holdings) {
    const StockCurInfoEntry* e = StockAt(h.stock);
    if (e == nullptr) continue;
    double value = h.quantity * e->price;
    market += value;
    // The cost of a sold-out stock still counts. A dividend of 50 received after the last share
    // was sold leaves a cost of -50 and adds 50 to the floating profit.
    floating += value - h.cost - ComputeFee(fees, h.quantity, e->price, e->code);
    realised += h.realised;
  }
  first.Format("当前股票市值： %9.2f    现金余额： %9.2f    股票+现金合计： %9.2f", market, cash, market + cash);
  second.Format("    浮动盈亏： %9.2f    历史盈亏： %9.2f           总盈亏： %9.2f", floating, realised,
                floating + realised);
}

void CLedgerBook::StockSummaryLines(size_t holding, CString& first, CString& second) const {
  first.Empty();
  second.Empty();
  if (holding >= holdings.size()) return;
  const HoldingRecord& h = holdings[holding];
  const StockCurInfoEntry* e = StockAt(h.stock);
  if (e == nullptr) return;
  double p = e->price;
  int q = h.quantity;
  // The break-even price already includes the selling fee, so (p - b) * q below is value less cost
  // less fee, as in SummaryLines: (12 - 10.079) * 1000 = 1921. With nothing held it is 0 and the
  // floating profit is 0.
  double b = q > 0 ? (ComputeFee(fees, q, p, e->code) + h.cost) / q : 0;
  if (HasThreeDecimals(e->code))
    first.Format("  最新价： %9.3f    平衡价： %9.3f    持仓量： %9d   总市值： %9.2f", p, b, q, p * q);
  else
    first.Format("  最新价： %9.2f    平衡价： %9.2f    持仓量： %9d   总市值： %9.2f", p, b, q, p * q);
  second.Format("浮动盈亏： %9.2f  历史盈亏： %9.2f    总盈亏： %9.2f", (p - b) * q, h.realised,
                (p - b) * q + h.realised);
}
