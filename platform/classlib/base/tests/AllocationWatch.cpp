/*
 * A watch zeroes a shared maximum and turns tracking on, and the replaced global operator new
 * raises that maximum until the watch is destroyed.
 */
#include "platform/classlib/base/tests/AllocationWatch.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_tracking{false};
std::atomic<size_t> g_largest{0};
}  // namespace

AllocationWatch::AllocationWatch() {
  g_largest = 0;
  g_tracking = true;
}
AllocationWatch::~AllocationWatch() { g_tracking = false; }
size_t AllocationWatch::Largest() const { return g_largest; }

void* operator new(size_t size) {
  if (g_tracking && size > g_largest) g_largest = size;
  // malloc(0) may return null, which would be mistaken for exhaustion.
  void* p = std::malloc(size ? size : 1);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
