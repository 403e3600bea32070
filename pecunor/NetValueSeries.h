// What the 投资分析 chart shows, apart from its window: the change of the
// Shanghai composite index since a start date, and for the selected accounts,
// on each of the index's trading days, the return, the market value of the
// stocks and the net value, with the verdict on the position control that the
// correlation of the two gives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pecunor/LedgerBook.h"

struct IndexPoint {
  int32_t date = 0;   // YYYYMMDD
  double change = 0;  // percent since the first point
};

struct NetValuePoint {
  int32_t date = 0;
  double amount = 0;  // the return: what the stocks held are worth over their cost, less the fee of selling them
  double market = 0;  // market value of the stocks held
  double net = 0;     // cash and market value
};

// The range of a stock's closes over the index's days, over all of them and
// over each block of days.
struct StockCloses {
  double low = 0, high = 0;
  std::vector<double> blockLow, blockHigh;
};

// A YYYYMMDD that names a day of the calendar.
bool IsCalendarDate(int32_t yyyymmdd);

class CNetValueSeries {
 public:
  // The start date: the latest deposit or withdrawal date among the selected
  // accounts that hold a record (a date that is no calendar date counts as none,
  // 0 when no account has one). False when no selected account holds a record.
  static bool FindStartDate(const AccountArray& accounts, int32_t& start);

  enum class Load { kLoaded, kNoAccount, kShortRead };
  // The index points from the bytes of the index's day file: the records from
  // the start date (the first record's date when that is later) up to today.
  // kShortRead when the file does not hold whole records; then there are none.
  Load LoadIndexSeries(const AccountArray& accounts, const std::string& dayFile, int32_t today);
  // One point for each index point: point i is dated as index point i, and a
  // record counts from the index day it is dated on (a record of another day
  // after the start date never counts). False, and no points, without index points.
  bool BuildNetValueSeries(CLedgerBook& book);
  void Clear();

  // Return of point i in percent of the net value of point 0 (0 when that is 0).
  double ReturnRatio(size_t i) const;

  // Pearson's correlation of the index change and the return over the points;
  // false when it cannot be had (no points, a net value of 0 at point 0, a
  // series that does not move).
  bool Correlation(double& r) const;
  // The line that the correlation gives, null for none.
  const char* Verdict() const;

  int32_t start = 0;
  std::vector<IndexPoint> index;
  std::vector<NetValuePoint> values;
  double indexMin = 0, indexMax = 0;    // after a build, the range of both series
  double returnMin = 0, returnMax = 0;

  // The days of a block over which a stock's closes have a range.
  static constexpr size_t kCloseBlock = 64;
  // The columns of a fee row: the stocks that pay by it.
  struct FeeGroup {
    int fee;          // its row in the book's fee table, -1 for none
    size_t from, to;  // columns, four by four
  };
  // The closes in yuan of the valued stocks, a row an index day: the stock of
  // column k in column k (-1 for a column that fills a group up to four, its
  // closes 0), the stocks by their fee row.
  struct CloseRows {
    std::vector<int32_t> columns;
    std::vector<FeeGroup> groups;
    std::vector<StockCloses> closes;  // by column
    size_t width = 0;
    std::vector<double> cells;
    const double* Row(size_t i) const { return cells.data() + i * width; }
  };

 private:
  // The rows for the columns, kept for the same book, index days and columns.
  void KeepRowsFor(CLedgerBook& book, const std::vector<int32_t>& columns, const std::vector<FeeGroup>& groups);
  CloseRows m_rows;
  const CLedgerBook* m_closeBook = nullptr;
  std::vector<int32_t> m_closeDays;
};

// The verdict for a correlation r, null outside -1 to 1.
const char* VerdictText(double r);
