/*
 * Exercises the growable record arrays at two levels. The PodArray tests cover what the containers
 * share: zero-filled growth, copying, and failing on impossible sizes. The others cover what the
 * minute, tick and info arrays add, such as keeping one record per minute, cleaning, splitting
 * volume and updating by key. Where order and duplicates interact, the result is compared with a
 * simple reference built beside it, from fixed seeds so that a failure repeats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "market/InfoArray.h"
#include "market/MarketTime.h"
#include "market/MinuteArray.h"
#include "market/TickArray.h"
#include "market/tests/ChinaTime.h"

namespace {

// Marks the record valid, so whether Clean keeps it depends on the time and price given here.
MinuteRecord Minute(int32_t time, float price) {
  MinuteRecord r = {};
  r.valid = 1;
  r.time = time;
  r.price = price;
  return r;
}

std::vector<int32_t> TimesOf(const CMinuteArray& a) {
  std::vector<int32_t> times;
  for (int i = 0; i < a.GetSize(); ++i) times.push_back(a.GetAt(i).time);
  return times;
}

}  // namespace

TEST(PodArray, GrowsWithZeroFilledElements) {
  CTickArray a;
  EXPECT_EQ(a.GetSize(), 0);
  EXPECT_EQ(a.GetData(), nullptr);
  a.SetSize(3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a.GetAt(i).time, 0);
  TickRecord t = {};
  t.time = 7;
  t.last = 1.5f;
  a.SetAt(2, t);
  a.SetSize(1);  // shrink keeps the buffer ...
  a.SetSize(3);  // ... and the reappearing elements are zero again
  EXPECT_EQ(a.GetAt(2).time, 0);
  EXPECT_EQ(a.GetAt(2).last, 0.0f);

  // Writing at index 6 of a 3-element array grows it to 7, and the skipped indexes 3 to 5 must
  // read as zero.
  a.SetAtGrow(6, t);
  EXPECT_EQ(a.GetSize(), 7);
  EXPECT_EQ(a.GetAt(5).time, 0);
  EXPECT_EQ(a.GetAt(6).time, 7);
  EXPECT_EQ(a.Add(t), 7);
  EXPECT_EQ(a.ElementAt(7)->last, 1.5f);

  // Unlike shrinking with SetSize, this gives the buffer up, so the data pointer is null again.
  a.RemoveAll();
  EXPECT_EQ(a.GetSize(), 0);
  EXPECT_EQ(a.GetData(), nullptr);
}

TEST(PodArray, AppendingOneAtATimeReallocatesRarely) {
  CTickArray a;
  TickRecord t = {};
  int moves = 0;
  const TickRecord* data = nullptr;
  for (int i = 0; i < 100000; ++i) {
    t.time = i;
    a.Add(t);
    // Counts reallocations by watching the buffer address; the old pointer is compared but not
    // read through, as its memory may be gone.
    if (a.GetData() != data) {
      ++moves;
      data = a.GetData();
    }
  }
  EXPECT_EQ(a.GetSize(), 100000);
  EXPECT_EQ(a.GetAt(99999).time, 99999);
  // The logarithm is about 28.4, so 40 leaves some room, while growth by a fixed small step would
  // need thousands of moves.
  EXPECT_LT(moves, 40);  // geometric growth: about log1.5(100000)
}

TEST(PodArray, CopySetsGrowByAndKeepsSelf) {
  struct Case {
    int sourceSize;
    int minuteGrowBy;
    // The two arrays derive the step differently: the minute array takes the source size plus 5,
    // the info array the source size itself. Ten records therefore give 15 and 10.
    int infoGrowBy;
  } cases[] = {{0, 5, 0}, {1, 6, 1}, {10, 15, 10}};
  for (const Case& c : cases) {
    CMinuteArray m;
    CInfoArray info;
    for (int i = 0; i < c.sourceSize; ++i) {
      m.Add(Minute(100 + i, 1.0f));
      InfoRecord r = {};
      r.id = static_cast<uint16_t>(i);
      info.Add(r);
    }
    CMinuteArray m2;
    // Gives the target a record of its own, which Copy must replace rather than keep in front.
    m2.Add(Minute(1, 1));
    m2.Copy(m);
    EXPECT_EQ(m2.GetGrowBy(), c.minuteGrowBy);
    EXPECT_EQ(TimesOf(m2), TimesOf(m));
    CInfoArray info2(info);
    EXPECT_EQ(info2.GetGrowBy(), c.infoGrowBy);
    EXPECT_EQ(info2.GetSize(), c.sourceSize);
  }
  CMinuteArray self;
  self.Add(Minute(100, 1));
  self.Add(Minute(160, 2));
  // Self-copy and self-assignment must both keep the two records, which an implementation that
  // cleared the target first would lose.
  self.Copy(self);
  CMinuteArray& alias = self;
  self = alias;
  EXPECT_EQ(TimesOf(self), (std::vector<int32_t>{100, 160}));
}

TEST(MinuteArray, InsertAndRemove) {
  CMinuteArray a;
  a.Add(Minute(1, 1));
  a.Add(Minute(4, 1));
  a.InsertAt(1, Minute(2, 1), 2);
  EXPECT_EQ(TimesOf(a), (std::vector<int32_t>{1, 2, 2, 4}));
  a.InsertAt(6, Minute(9, 1), 2);  // past the end: the gap is zero-filled
  EXPECT_EQ(TimesOf(a), (std::vector<int32_t>{1, 2, 2, 4, 0, 0, 9, 9}));
  // Removes the three records at indexes 1 to 3, which hold 2, 2 and 4.
  a.RemoveAt(1, 3);
  EXPECT_EQ(TimesOf(a), (std::vector<int32_t>{1, 0, 0, 9, 9}));
  a.RemoveAt(3, 10);  // a count past the end stops at the end
  EXPECT_EQ(TimesOf(a), (std::vector<int32_t>{1, 0, 0}));
}

TEST(MinuteArray, SetByTimeAddressesOneRecordPerMinute) {
  CMinuteArray a;
  const int32_t t1005 = ChinaTime(2005, 10, 18, 10, 5, 0);
  EXPECT_EQ(a.SetByTime(Minute(t1005, 1)), 0);
  EXPECT_EQ(a.SetByTime(Minute(t1005 + 40, 2)), 0);  // 10:05:40 overwrites 10:05:00
  EXPECT_EQ(a.GetSize(), 1);
  EXPECT_EQ(a.GetAt(0).price, 2.0f);
  // One second earlier is another minute, so this becomes a new record at index 0 and moves 10:05
  // to index 1; the record an hour later therefore lands at 2.
  EXPECT_EQ(a.SetByTime(Minute(t1005 - 1, 3)), 0);  // 10:04:59 goes before it
  EXPECT_EQ(a.SetByTime(Minute(t1005 + 3600, 4)), 2);
  // Records keep the exact time they were stored with. The minute serves only as the key, so the
  // first two still show seconds 59 and 40.
  EXPECT_EQ(TimesOf(a), (std::vector<int32_t>{t1005 - 1, t1005 + 40, t1005 + 3600}));
}

TEST(MinuteArray, SetByTimeMatchesReferenceOnRandomInput) {
  std::mt19937 rng(20051018);
  // The packed key jumps from 21xxxxxxxx to 22xxxxxxxx at the new year. Compared as signed
  // numbers, the minutes of 2012 would sort before those of 2011.
  const int32_t base = ChinaTime(2011, 12, 31, 20, 0);  // runs across the 2^31 packed boundary
  std::uniform_int_distribution<int32_t> offset(0, 3 * 86400);
  for (int round = 0; round < 20; ++round) {
    CMinuteArray a;
    std::map<int32_t, MinuteRecord> reference;  // local minute start -> last record stored
    for (int i = 0; i < 500; ++i) {
      MinuteRecord r = Minute(base + offset(rng), static_cast<float>(i + 1));
      a.SetByTime(r);
      // Rounds down to the minute; adding 60 before the second remainder keeps it non-negative for
      // negative times too. Assigning through the map lets the last record of a minute win, as
      // SetByTime does.
      reference[r.time - ((r.time % 60) + 60) % 60] = r;  // China time has whole-minute offsets
    }
    // Stops the test on a mismatch, because the loop below indexes the array by the reference's
    // count.
    ASSERT_EQ(a.GetSize(), static_cast<int>(reference.size()));
    int i = 0;
    for (const auto& entry : reference) {
      EXPECT_EQ(a.GetAt(i).time, entry.second.time);
      EXPECT_EQ(a.GetAt(i).price, entry.second.price);
      ++i;
    }
  }
}

// A batch ends as SetByTime of each of its records in turn would, whatever
// part of the stored minutes its records fall in.
TEST(MinuteArray, SetByTimeManyEndsAsSetByTimeOfEachInTurn) {
  const int32_t base = ChinaTime(2011, 12, 31, 20, 0);  // across the 2^31 packed boundary
  const int32_t span = 2 * 86400;
  struct Shape {
    const char* what;
    int stored;           // records set before the batch
    // Stored times lie within 0 to span, so a batch starting at span + 60 falls wholly in later
    // minutes, while one starting at span - 30 can also hit the last stored minute. The final
    // shape squeezes 400 records into four minutes, which forces many overwrites.
    int32_t from, to;     // the batch's times, as offsets from base
    bool ascending;       // the batch in time order
  } shapes[] = {
      {"into an empty array, in order", 0, 0, span, true},
      {"into an empty array, in any order", 0, 0, span, false},
      {"after the newest, in order", 300, span + 60, 2 * span, true},
      {"in the newest minute and after it", 300, span - 30, span + 600, true},
      {"among the stored, in order", 300, 0, span, true},
      {"among the stored, in any order", 300, 0, span, false},
      {"before, among and after the stored", 300, -span, 2 * span, false},
      {"many in few minutes", 300, span / 2, span / 2 + 180, false},
  };
  std::mt19937 rng(20051018);
  for (const Shape& s : shapes) {
    for (int round = 0; round < 10; ++round) {
      CMinuteArray one, many;
      std::uniform_int_distribution<int32_t> storedAt(0, span);
      // Stored prices are negative and batch prices positive, so a wrong price in a failure tells
      // which side it came from.
      for (int i = 0; i < s.stored; ++i) one.SetByTime(Minute(base + storedAt(rng), -1.0f - i));
      many.Copy(one);
      std::uniform_int_distribution<int32_t> at(s.from, s.to);
      std::vector<MinuteRecord> batch;
      for (int i = 0; i < 400; ++i) batch.push_back(Minute(base + at(rng), static_cast<float>(i + 1)));
      // The stable sort leaves records of equal time in the order they were drawn, so the later
      // one still wins.
      if (s.ascending)
        std::stable_sort(batch.begin(), batch.end(),
                         [](const MinuteRecord& a, const MinuteRecord& b) { return a.time < b.time; });
      for (const MinuteRecord& r : batch) one.SetByTime(r);
      // Both arrays began with the same records; one took the batch singly, the other takes it
      // whole, and they must end alike in times and prices.
      many.SetByTimeMany(batch.data(), static_cast<int>(batch.size()));
      ASSERT_EQ(TimesOf(many), TimesOf(one)) << s.what << ", round " << round;
      for (int i = 0; i < one.GetSize(); ++i)
        ASSERT_EQ(many.GetAt(i).price, one.GetAt(i).price) << s.what << ", round " << round << ", minute " << i;
    }
  }
}

TEST(MinuteArray, CleanRemovesInvalidAndRepeatedRecords) {
  // A record survives with a time of at least 1 and a price of at least 0.0001, so 0.00001 goes
  // and 0.0002 stays. NaN must go as well, although it compares false with everything, so a plain
  // "less than" check would let it through. Of repeated times one record remains.
  struct Case {
    std::vector<std::pair<int32_t, float>> in;
    std::vector<int32_t> out;
  } cases[] = {
      {{{100, 1}, {100, 2}, {160, 3}}, {100, 160}},
      {{{100, 1}, {100, 1}}, {100}},  // a repeat of index 0 at index 1
      {{{0, 1}, {60, 0}, {120, 1}}, {120}},
      {{{-5, 1}, {60, 0.00001f}, {120, 0.0002f}}, {120}},
      {{{60, 1}, {120, NAN}}, {60}},
      // A repeat of a record that is itself removed is not a repeat: the valid
      // record of that minute stays whichever of the two the sort put first.
      {{{100, 0}, {100, 2}, {160, 3}}, {100, 160}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    CMinuteArray a;
    for (const auto& p : c.in) a.Add(Minute(p.first, p.second));
    a.Clean();
    EXPECT_EQ(TimesOf(a), c.out);
  }
}

TEST(MinuteArray, SortThenCleanGivesStrictlyIncreasingTimes) {
  std::mt19937 rng(7);
  // Times are multiples of 10 from -30 to 600, which gives invalid times and frequent repeats.
  // Repeats are judged on the exact time, not the minute: 100 and 110 both stay.
  std::uniform_int_distribution<int32_t> time(-3, 60);
  std::uniform_int_distribution<int> priceKind(0, 4);
  for (int round = 0; round < 200; ++round) {
    CMinuteArray a;
    std::vector<std::pair<int32_t, bool>> reference;  // time, valid
    // Sizes cycle from 0 to 39, so the empty array is covered too.
    int n = round % 40;
    for (int i = 0; i < n; ++i) {
      float price = priceKind(rng) == 0 ? 0.0f : 1.0f + i;
      MinuteRecord r = Minute(time(rng) * 10, price);
      a.Add(r);
      reference.push_back({r.time, r.time >= 1 && price >= 0.0001f});
    }
    // Sorting comes first so that records of equal time stand next to each other when Clean runs.
    a.SortByTime();
    a.Clean();
    // Reference: every time that has at least one valid record, once.
    std::vector<int32_t> expected;
    for (const auto& p : reference)
      if (p.second) expected.push_back(p.first);
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(TimesOf(a), expected) << "round " << round;
  }
}

TEST(TickArray, InnerAndOuterVolume) {
  struct Tick {
    // The volume is cumulative, so what a tick traded is its rise over the highest total before
    // it. In the last case 100, 80, 120 counts 100, nothing, then 20.
    float last, bid, ask, volume;
  };
  struct Case {
    const char* what;
    std::vector<Tick> ticks;
    // Expected volume of the last trade, then the totals on each side. In the three-tick case the
    // rises are 100 at the ask, 30 at the bid and 10 between them: outer is 100 + 5 = 105 and
    // inner is 30 + 5 = 35. The ask is tested first, so a price equal to both counts as outer.
    double last, outer, inner;
  } cases[] = {
      {"empty", {}, 0, 0, 0},
      {"ask = last is outer", {{10, 9, 10, 100}}, 100, 100, 0},
      {"last = bid = ask is outer", {{10, 10, 10, 100}}, 100, 100, 0},
      {"above the ask is outer", {{11, 9, 10, 100}}, 100, 100, 0},
      {"bid = last is inner", {{9, 9, 10, 100}}, 100, 0, 100},
      {"between splits half and half", {{9.5f, 9, 10, 101}}, 101, 50.5, 50.5},
      {"zero bid and ask count as outer", {{10, 0, 0, 40}}, 40, 40, 0},
      {"zero bid with an ask above splits", {{10, 0, 11, 40}}, 40, 20, 20},
      {"differences of the cumulative volume",
       {{10, 9, 10, 100}, {9, 9, 10, 130}, {9.5f, 9, 10, 140}},
       10,
       105,
       35},
      {"a falling cumulative volume adds nothing and is not counted again",
       {{10, 9, 10, 100}, {9, 9, 10, 80}, {9, 9, 10, 120}},
       20,
       100,
       20},
  };
  for (const Case& c : cases) {
    CTickArray a;
    for (const Tick& t : c.ticks) {
      TickRecord r = {};
      r.last = t.last;
      r.bid = t.bid;
      r.ask = t.ask;
      r.volume = t.volume;
      a.Add(r);
    }
    // Filled with -1 so that the empty case proves the zeros were written.
    double last = -1, outer = -1, inner = -1;
    EXPECT_EQ(a.GetInnerOuterVolume(&last, &outer, &inner), 1);
    EXPECT_DOUBLE_EQ(last, c.last) << c.what;
    EXPECT_DOUBLE_EQ(outer, c.outer) << c.what;
    EXPECT_DOUBLE_EQ(inner, c.inner) << c.what;
    // Each output is optional.
    EXPECT_EQ(a.GetInnerOuterVolume(nullptr, nullptr, nullptr), 1);
  }
}

TEST(InfoArray, AddOrUpdateKeysOnDateAndId) {
  CInfoArray a;
  InfoRecord r = {};
  r.dateValue = 20051018;
  // Above 32767, so a signed 16-bit id would turn negative.
  r.id = 40000;  // ids are unsigned 16-bit
  r.kind = 'A';
  EXPECT_EQ(a.AddOrUpdate(r), 0);
  r.kind = 'D';
  r.time = 99;
  EXPECT_EQ(a.AddOrUpdate(r), 0);  // same key, other kind: overwritten
  EXPECT_EQ(a.GetAt(0).kind, 'D');
  r.id = 40001;
  EXPECT_EQ(a.AddOrUpdate(r), 1);
  r.id = 40000;
  // The id repeats but the date differs, which makes a new key and a third record.
  r.dateValue = 20051019;
  EXPECT_EQ(a.AddOrUpdate(r), 2);
  EXPECT_EQ(a.GetSize(), 3);
}

// The class library throws its exceptions by pointer; the catcher deletes them.
template <class F>
bool ThrowsMemoryException(F f) {
  // Other exception types are not caught here and fail the calling test; a normal return of f
  // yields false.
  try {
    f();
  } catch (CMemoryException* e) {
    e->Delete();
    return true;
  }
  return false;
}

TEST(PodArray, ImpossibleSizesFailWithoutDamage) {
  CInfoArray a;  // 112-byte records: INT_MAX of them cannot be addressed
  InfoRecord r = {};
  r.id = 7;
  a.Add(r);
  EXPECT_TRUE(ThrowsMemoryException([&] { a.SetSize(INT_MAX); }));
  // Storing at index INT_MAX needs a size of INT_MAX + 1, which an int cannot hold, so the size
  // has to be checked before it is computed.
  EXPECT_TRUE(ThrowsMemoryException([&] { a.SetAtGrow(INT_MAX, r); }));
  CMinuteArray m;
  m.Add(Minute(60, 1));
  // Here the sum overflows instead: 5 + (INT_MAX - 2) is past the int range although each argument
  // fits.
  EXPECT_TRUE(ThrowsMemoryException([&] { m.InsertAt(5, Minute(1, 1), INT_MAX - 2); }));
  // After the refusals both arrays must still hold their one record, so nothing may be freed or
  // resized before the failure is known.
  ASSERT_EQ(a.GetSize(), 1);
  EXPECT_EQ(a.GetAt(0).id, 7);
  EXPECT_EQ(TimesOf(m), std::vector<int32_t>{60});
}
