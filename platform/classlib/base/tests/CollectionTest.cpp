/*
 * Exercises the array, list and map templates in memory, from growth and insertion to removal and
 * iteration. CapacityProbe exposes how much an array has allocated, and Counted keeps a running
 * total of live objects, so the tests can check storage and lifetimes as well as values. Several
 * tests hand a container to itself or pass it one of its own elements, where reallocation could
 * destroy the source halfway.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/classlib/base/Array.h"
#include "platform/classlib/base/List.h"
#include "platform/classlib/base/Map.h"

namespace {

// Reads the allocated capacity, which the class library keeps protected.
template <class T>
struct CapacityProbe : CArray<T> {
  // The base class depends on T, so the member has to be named through this->.
  INT_PTR Capacity() const { return this->m_nMaxSize; }
};

// Counts live objects, so that every construction is matched by a destruction.
struct Counted {
  static int live;
  int value = 0;
  Counted() { ++live; }
  Counted(int v) : value(v) { ++live; }
  Counted(const Counted& o) : value(o.value) { ++live; }
  // Assignment leaves the total alone, since no object begins or ends.
  Counted& operator=(const Counted& o) = default;
  ~Counted() { --live; }
};
int Counted::live = 0;

}  // namespace

TEST(CArray, DefaultGrowthIsAnEighthBetweenFourAndKilo) {
  CapacityProbe<int> a;
  a.Add(1);
  EXPECT_EQ(a.Capacity(), 1);  // first allocation is exact
  a.Add(2);
  EXPECT_EQ(a.Capacity(), 5);  // size 1: grow by the minimum, 4
  // The fourth of these adds makes six elements, one more than fits, so capacity goes from 5 to 9.
  for (int i = 0; i < 4; ++i) a.Add(i);
  EXPECT_EQ(a.GetSize(), 6);
  EXPECT_EQ(a.Capacity(), 9);

  CapacityProbe<int> b;
  b.SetSize(100);
  EXPECT_EQ(b.Capacity(), 100);
  b.Add(0);
  EXPECT_EQ(b.Capacity(), 112);  // 100 / 8

  CapacityProbe<int> c;
  c.SetSize(10000);
  c.Add(0);
  EXPECT_EQ(c.Capacity(), 11024);  // 1250 capped at 1024
  c.SetSize(20000);
  EXPECT_EQ(c.Capacity(), 20000);  // a larger request is taken as it is

  CapacityProbe<int> d;
  d.SetSize(0, 10);
  d.Add(1);
  EXPECT_EQ(d.Capacity(), 10);  // an explicit growth is used from the start
  for (int i = 0; i < 10; ++i) d.Add(i);
  // The eleventh element overflows the ten slots and adds ten more; FreeExtra then trims to those
  // eleven.
  EXPECT_EQ(d.Capacity(), 20);
  d.FreeExtra();
  EXPECT_EQ(d.Capacity(), 11);
  d.RemoveAll();
  EXPECT_EQ(d.Capacity(), 0);
}

TEST(CArray, NewElementsAreValueInitialised) {
  CArray<int, int> a;
  a.SetSize(3);
  a[1] = 7;
  a.SetSize(1);
  // Slot 1 held 7 before the array shrank, and has to come back as zero.
  a.SetSize(4);
  EXPECT_EQ(a[0], 0);
  EXPECT_EQ(a[1], 0);
  EXPECT_EQ(a[3], 0);
}

TEST(CArray, ClassElementsAreConstructedAndDestroyed) {
  {
    CArray<Counted, const Counted&> a;
    for (int i = 0; i < 50; ++i) a.Add(Counted(i));
    EXPECT_EQ(Counted::live, 50);
    // Three copies at 10 make 53 elements; removing the first five leaves 48 and moves the copies
    // to 5, 6 and 7, with the old element 10 behind them at 8. The cut to 20 must destroy the
    // other 28.
    a.InsertAt(10, Counted(-1), 3);
    a.RemoveAt(0, 5);
    a.SetSize(20);
    EXPECT_EQ(Counted::live, 20);
    EXPECT_EQ(a[5].value, -1);
    EXPECT_EQ(a[8].value, 10);
    a.SetSize(30);
    EXPECT_EQ(a[29].value, 0);
    EXPECT_EQ(Counted::live, 30);
  }
  EXPECT_EQ(Counted::live, 0);
}

TEST(CArray, StringsSurviveGrowthInsertionAndRemoval) {
  CStringArray a;
  for (int i = 0; i < 100; ++i) {
    CString s;
    s.Format("item %d, long enough to live on the heap", i);
    a.Add(s);
  }
  a.InsertAt(0, "first");
  // With 101 elements this is index 103, so 101 and 102 are filled and the size becomes 104.
  // Removing index 1 then drops item 0 and shifts the rest down, which puts the two empty strings
  // at 100 and 101.
  a.InsertAt(a.GetSize() + 2, "beyond");  // fills the gap with empty strings
  a.RemoveAt(1);
  EXPECT_EQ(a.GetSize(), 103);
  EXPECT_EQ(a[0], "first");
  EXPECT_EQ(a[1], "item 1, long enough to live on the heap");
  EXPECT_TRUE(a[100].IsEmpty());
  EXPECT_EQ(a.GetAt(a.GetUpperBound()), "beyond");
  a.RemoveAt(50, 1000);  // a range outside the array changes nothing
  EXPECT_EQ(a.GetSize(), 103);
  a.SetAtGrow(105, "grown");
  EXPECT_EQ(a.GetCount(), 106);
  EXPECT_EQ(a[105], "grown");
}

TEST(CArray, AddingOwnElementWhileGrowing) {
  CStringArray a;
  a.Add("a heap-allocated string of some length, more than sso");
  // The argument refers to the array's own storage, which growth replaces, so its value has to
  // survive the move.
  for (int i = 0; i < 20; ++i) a.Add(a[0]);
  for (int i = 0; i < a.GetSize(); ++i) EXPECT_EQ(a[i], a[0]);
  a.InsertAt(0, a[3]);
  EXPECT_EQ(a[0], a[1]);
}

TEST(CArray, CopyAppendAndSelf) {
  CDWordArray a;
  a.Add(1);
  a.Add(2);
  a.Copy(a);
  ASSERT_EQ(a.GetSize(), 2);
  EXPECT_EQ(a[1], 2u);
  // Append returns the index of the first added element, here the old size 2. Appending to itself
  // must stop at that old size.
  EXPECT_EQ(a.Append(a), 2);
  ASSERT_EQ(a.GetSize(), 4);
  EXPECT_EQ(a[2], 1u);
  EXPECT_EQ(a[3], 2u);
  CDWordArray b;
  b.Add(9);
  b.Copy(a);
  EXPECT_EQ(b.GetSize(), 4);
  EXPECT_EQ(b.GetData()[3], 2u);
  // Inserts the four elements 1, 2, 1, 2 after the first; the old element 1 moves to index 5.
  b.InsertAt(1, &a);
  EXPECT_EQ(b.GetSize(), 8);
  EXPECT_EQ(b[1], 1u);
  EXPECT_EQ(b[5], 2u);
}

TEST(CArray, TypedPointerArray) {
  int x = 1, y = 2;
  CTypedPtrArray<CPtrArray, int*> a;
  a.Add(&x);
  a.Add(&y);
  EXPECT_EQ(*a[1], 2);
  a[0] = &y;
  EXPECT_EQ(a.GetAt(0), &y);
  a.ElementAt(1) = &x;
  EXPECT_EQ(a.GetAt(1), &x);
}

TEST(CList, OrderPositionsAndFind) {
  CStringList list;
  list.AddTail("b");
  list.AddTail("c");
  list.AddHead("a");
  POSITION pc = list.Find("c");
  ASSERT_NE(pc, nullptr);
  list.InsertBefore(pc, "b2");
  list.InsertAfter(pc, "d");
  std::string joined;
  // GetNext returns the element at pos and then moves pos on, to null after the tail.
  for (POSITION pos = list.GetHeadPosition(); pos != NULL;) joined += list.GetNext(pos).GetString();
  EXPECT_EQ(joined, "abb2cd");
  EXPECT_EQ(list.GetCount(), 5);
  EXPECT_EQ(list.Find("zz"), nullptr);
  EXPECT_EQ(list.Find("b", list.Find("b")), nullptr);  // search starts after the position
  EXPECT_EQ(list.GetAt(list.FindIndex(3)), "c");
  EXPECT_EQ(list.FindIndex(5), nullptr);
  list.RemoveAt(list.Find("b2"));
  EXPECT_EQ(list.RemoveHead(), "a");
  EXPECT_EQ(list.RemoveTail(), "d");
  EXPECT_EQ(list.GetHead(), "b");
  EXPECT_EQ(list.GetTail(), "c");
  joined.clear();
  for (POSITION pos = list.GetTailPosition(); pos != NULL;) joined += list.GetPrev(pos).GetString();
  EXPECT_EQ(joined, "cb");
}

TEST(CList, AddingListToItself) {
  CStringList list;
  list.AddTail("1");
  list.AddTail("2");
  // The source grows while it is being read, so just the elements present at the start may be
  // added: two become four here, then eight.
  list.AddTail(&list);
  list.AddHead(&list);
  std::string joined;
  for (POSITION pos = list.GetHeadPosition(); pos != NULL;) joined += list.GetNext(pos).GetString();
  EXPECT_EQ(joined, "12121212");
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

TEST(CList, TypedPointerList) {
  int x = 1, y = 2;
  CTypedPtrList<CPtrList, int*> list;
  list.AddTail(&x);
  list.AddTail(&y);
  POSITION pos = list.GetHeadPosition();
  EXPECT_EQ(list.GetNext(pos), &x);
  EXPECT_EQ(*list.GetNext(pos), 2);
  EXPECT_EQ(pos, nullptr);
  EXPECT_NE(list.Find(&y), nullptr);
}

TEST(CMap, LookupSetRemove) {
  CMap<CString, LPCTSTR, int, int> map;
  EXPECT_EQ(map.GetCount(), 0);
  int v = -1;
  EXPECT_FALSE(map.Lookup("x", v));
  map.SetAt("one", 1);
  map.SetAt("中文", 2);
  map["three"] = 3;
  // Replaces the value of an existing key, so the count stays at three.
  map.SetAt("one", 11);
  EXPECT_EQ(map.GetCount(), 3);
  ASSERT_TRUE(map.Lookup("one", v));
  EXPECT_EQ(v, 11);
  ASSERT_TRUE(map.Lookup("中文", v));
  EXPECT_EQ(v, 2);
  EXPECT_FALSE(map.Lookup("ONE", v));
  EXPECT_EQ(map["new"], 0);  // operator[] adds a zero value
  EXPECT_EQ(map.GetCount(), 4);
  EXPECT_TRUE(map.RemoveKey("one"));
  EXPECT_FALSE(map.RemoveKey("one"));
  EXPECT_FALSE(map.Lookup("one", v));
  EXPECT_EQ(map.GetCount(), 3);
  ASSERT_NE(map.PLookup("three"), nullptr);
  EXPECT_EQ(map.PLookup("three")->value, 3);
  map.RemoveAll();
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_FALSE(map.Lookup("three", v));
}

TEST(CMap, IterationVisitsEachEntryOnceAcrossRehash) {
  CMap<CString, LPCTSTR, int, int> map;
  std::map<std::string, int> want;
  for (int i = 0; i < 500; ++i) {
    CString key;
    key.Format("K%03d", i);
    map[key] = i;
    want[key.GetString()] = i;
    // Rebuilds the table with 101 entries in it, while the later keys are still to come.
    if (i == 100) map.InitHashTable(1009);  // entries already present are kept
  }
  EXPECT_EQ(map.GetHashTableSize(), 1009u);
  std::map<std::string, int> seen;
  for (POSITION pos = map.GetStartPosition(); pos != NULL;) {
    CString key;
    int value;
    // pos already stands at the following entry when the one returned is removed below.
    map.GetNextAssoc(pos, key, value);
    EXPECT_TRUE(seen.emplace(key.GetString(), value).second) << key.GetString();
    // Removing the entry just returned keeps the iteration valid.
    if (value % 2) map.RemoveKey(key);
  }
  EXPECT_EQ(seen, want);
  EXPECT_EQ(map.GetCount(), 250);
}

TEST(CMap, IntegerKeysStructValuesAndPrebuiltMaps) {
  struct Info {
    int a;
    double b;
  };
  CMap<int, int, Info, const Info&> byId;
  byId.InitHashTable(31);
  // Forty keys from -320 to 304 go into 31 buckets, so some must share one, and negative keys have
  // to hash too.
  for (int i = -20; i < 20; ++i) byId.SetAt(i * 16, Info{i, i * 0.5});
  Info info{};
  ASSERT_TRUE(byId.Lookup(-320, info));
  EXPECT_EQ(info.a, -20);
  EXPECT_DOUBLE_EQ(info.b, -10.0);
  EXPECT_EQ(byId.GetCount(), 40);

  CMapStringToPtr ptrs;
  int x = 5;
  ptrs.SetAt("x", &x);
  void* p = NULL;
  ASSERT_TRUE(ptrs.Lookup("x", p));
  EXPECT_EQ(p, &x);

  CMapStringToString strings;
  strings["k"] = "v";
  CString s;
  ASSERT_TRUE(strings.Lookup("k", s));
  EXPECT_EQ(s, "v");

  CMap<CString, const CString&, CString, const CString&> byString;
  byString[CString("a")] = "b";
  ASSERT_TRUE(byString.Lookup(CString("a"), s));
  EXPECT_EQ(s, "b");
}
