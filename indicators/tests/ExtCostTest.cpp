// UOS and KST are built from OSC and ROC lines. Computing a whole series must
// cost O(bars x period): the inner lines may size their caches once, never
// once for every bar. Counting heap allocations shows which it is without
// timing anything.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "indicators/IndicatorKST.h"
#include "indicators/IndicatorUOS.h"
#include "indicators/tests/ExtSeries.h"

namespace {
long g_allocations = 0;
}

// Every form below allocates with malloc and frees with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return operator new(size, std::nothrow);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

template <class T>
long AllocationsForWholeSeries(CKLineSeries* series, int passes) {
  T ind;
  ind.AttachSeries(series);
  const long before = g_allocations;
  for (int pass = 0; pass < passes; ++pass) {
    double lo, hi;
    ind.GetMinMaxInfo(0, series->GetSize() - 1, &lo, &hi);
    for (int i = 0; i < series->GetSize(); ++i) {
      double v, a;
      ind.Calculate1(&v, i, 0);
      ind.Calculate2(&v, &a, i, 0);
    }
  }
  return g_allocations - before;
}

TEST(ExtendedCost, InnerLinesAllocateOncePerSeriesNotOncePerBar) {
  CKLineSeries& walk = ext_test::AllSeries()[0].series;
  ASSERT_EQ(2000, walk.GetSize());
  // Each line and flag array once, for UOS itself and three OSC lines, or
  // KST and four ROC lines: a few dozen at most, against thousands when a
  // line is rebuilt for every bar.
  EXPECT_LT(AllocationsForWholeSeries<CIndicatorUOS>(&walk, 1), 40);
  EXPECT_LT(AllocationsForWholeSeries<CIndicatorKST>(&walk, 1), 40);
  // Again over warm caches: nothing new.
  CIndicatorUOS uos;
  uos.AttachSeries(&walk);
  double v, a;
  for (int i = 0; i < 2000; ++i) uos.Calculate2(&v, &a, i, 0);
  const long before = g_allocations;
  for (int i = 0; i < 2000; ++i) uos.Calculate2(&v, &a, i, 0);
  EXPECT_EQ(0, g_allocations - before);
}

}  // namespace
