// The largest single allocation made through operator new while a watch is
// alive: shows that a count read from a file is checked before memory is
// taken for it. The test binary replaces the global operator new for this.
#pragma once

#include <cstddef>

class AllocationWatch {
 public:
  AllocationWatch();
  ~AllocationWatch();
  size_t Largest() const;

 private:
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;
};
