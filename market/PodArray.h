// Growable array of plain records: elements are copied byte for byte and new
// elements are zero-filled. The market-data arrays (ticks, minutes, information
// titles, K-line bars) are all instances of it.
#pragma once

#include <cassert>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "platform/classlib/base/Exceptions.h"

// kCopyGrowExtra: Copy sets the grow-by to the source's size plus this.
template <class T, int kCopyGrowExtra = 0>
class CPodArray {
  static_assert(std::is_trivially_copyable<T>::value, "CPodArray holds plain records only");

 public:
  CPodArray() = default;
  CPodArray(const CPodArray& other) { Copy(other); }
  // Moving hands the buffer over (the class library's arrays move their
  // elements when they grow); the source is left empty.
  CPodArray(CPodArray&& other) noexcept { Steal(other); }
  ~CPodArray() { std::free(m_pData); }

  CPodArray& operator=(const CPodArray& other) {
    Copy(other);
    return *this;
  }
  CPodArray& operator=(CPodArray&& other) noexcept {
    if (&other != this) {
      std::free(m_pData);
      Steal(other);
    }
    return *this;
  }

  int GetSize() const { return m_nSize; }
  int GetGrowBy() const { return m_nGrowBy; }

  // growBy other than -1 is stored before resizing.
  void SetSize(int newSize, int growBy = -1) {
    if (growBy != -1) m_nGrowBy = growBy;
    if (newSize < 0) return;
    if (newSize == 0) {
      std::free(m_pData);
      m_pData = nullptr;
      m_nSize = m_nMaxSize = 0;
      return;
    }
    if (m_pData == nullptr) {
      m_pData = Allocate(newSize);
      ZeroElements(0, newSize);
      m_nSize = m_nMaxSize = newSize;
      return;
    }
    if (newSize <= m_nMaxSize) {
      if (newSize > m_nSize) ZeroElements(m_nSize, newSize);
      m_nSize = newSize;
      return;
    }
    int newMax = GrownCapacity(newSize);
    T* newData = Allocate(newMax);
    std::memcpy(static_cast<void*>(newData), m_pData, sizeof(T) * static_cast<size_t>(m_nSize));
    std::free(m_pData);
    m_pData = newData;
    m_nMaxSize = newMax;
    ZeroElements(m_nSize, newSize);
    m_nSize = newSize;
  }

  // Grows the array by `count` elements and returns the first of them, which are
  // not zero-filled: for a caller that writes every byte of each at once (a reply
  // of records read into place).
  T* AppendUninitialized(int count) {
    if (count <= 0) return m_pData + m_nSize;
    if (count > INT_MAX - m_nSize) AfxThrowMemoryException();
    const int oldSize = m_nSize;
    const int newSize = oldSize + count;
    if (m_pData == nullptr) {
      m_pData = Allocate(newSize);
      m_nMaxSize = newSize;
    } else if (newSize > m_nMaxSize) {
      int newMax = GrownCapacity(newSize);
      T* newData = Allocate(newMax);
      std::memcpy(static_cast<void*>(newData), m_pData, sizeof(T) * static_cast<size_t>(oldSize));
      std::free(m_pData);
      m_pData = newData;
      m_nMaxSize = newMax;
    }
    m_nSize = newSize;
    return m_pData + oldSize;
  }

  void SetAtGrow(int index, const T& rec) {
    assert(index >= 0);
    if (index < 0) return;
    if (index == INT_MAX) AfxThrowMemoryException();
    if (index >= m_nSize) SetSize(index + 1);
    m_pData[index] = rec;
  }

  int Add(const T& rec) {
    int index = m_nSize;
    SetAtGrow(index, rec);
    return index;
  }

  void SetAt(int index, const T& rec) {
    assert(index >= 0 && index < m_nSize);
    m_pData[index] = rec;
  }
  T GetAt(int index) const {
    assert(index >= 0 && index < m_nSize);
    return m_pData[index];
  }
  // Valid until the next resize.
  T* ElementAt(int index) {
    assert(index >= 0 && index < m_nSize);
    return m_pData + index;
  }
  const T* ElementAt(int index) const {
    assert(index >= 0 && index < m_nSize);
    return m_pData + index;
  }
  T* GetData() { return m_pData; }
  const T* GetData() const { return m_pData; }

  void RemoveAll() { SetSize(0); }

  void Copy(const CPodArray& other) {
    if (&other == this) return;
    SetSize(0, other.m_nSize + kCopyGrowExtra);
    if (other.m_nSize == 0) return;
    // Appending one at a time with grow-by m would end in one buffer of m
    // elements; reserve it at once and copy the bytes.
    m_pData = Allocate(other.m_nSize);
    m_nMaxSize = other.m_nSize;
    std::memcpy(static_cast<void*>(m_pData), other.m_pData,
                sizeof(T) * static_cast<size_t>(other.m_nSize));
    m_nSize = other.m_nSize;
  }

 protected:
  // Inserts count copies of rec before index; an index at or past the end first
  // grows the array to index + count (the gap is zero-filled).
  void InsertAt(int index, const T& rec, int count = 1) {
    if (index < 0 || count <= 0) return;
    if (count > INT_MAX - index) AfxThrowMemoryException();
    if (index >= m_nSize) {
      SetSize(index + count);
    } else {
      int oldSize = m_nSize;
      if (count > INT_MAX - oldSize) AfxThrowMemoryException();
      SetSize(oldSize + count);
      std::memmove(static_cast<void*>(m_pData + index + count), m_pData + index,
                   sizeof(T) * static_cast<size_t>(oldSize - index));
    }
    for (int i = 0; i < count; ++i) m_pData[index + i] = rec;
  }

  // Removes count elements from index, moving the tail down; the buffer stays.
  void RemoveAt(int index, int count = 1) {
    if (index < 0 || count <= 0 || index >= m_nSize) return;
    if (count > m_nSize - index) count = m_nSize - index;
    int tail = m_nSize - index - count;
    if (tail > 0) {
      std::memmove(static_cast<void*>(m_pData + index), m_pData + index + count,
                   sizeof(T) * static_cast<size_t>(tail));
    }
    m_nSize -= count;
  }

  // Drops the elements from newSize on without touching the buffer.
  void Truncate(int newSize) {
    if (newSize >= 0 && newSize < m_nSize) m_nSize = newSize;
  }

 private:
  void Steal(CPodArray& other) noexcept {
    m_pData = other.m_pData;
    m_nSize = other.m_nSize;
    m_nMaxSize = other.m_nMaxSize;
    m_nGrowBy = other.m_nGrowBy;
    other.m_pData = nullptr;
    other.m_nSize = other.m_nMaxSize = 0;
  }

  static T* Allocate(int count) {
    if (count <= 0 || static_cast<size_t>(count) > static_cast<size_t>(INT_MAX) / sizeof(T)) {
      AfxThrowMemoryException();
    }
    void* p = std::malloc(sizeof(T) * static_cast<size_t>(count));
    if (p == nullptr) AfxThrowMemoryException();
    return static_cast<T*>(p);
  }

  void ZeroElements(int from, int to) {
    std::memset(static_cast<void*>(m_pData + from), 0, sizeof(T) * static_cast<size_t>(to - from));
  }

  // The capacity grows by half, so appending one record at a time stays linear
  // overall; a caller-set grow-by (Copy sets the source's size, plus five for
  // ticks and minutes) only makes a step larger, never smaller.
  int GrownCapacity(int newSize) const {
    long long half = m_nMaxSize / 2 > 4 ? m_nMaxSize / 2 : 4;
    long long step = m_nGrowBy > half ? m_nGrowBy : half;
    long long grown = static_cast<long long>(m_nMaxSize) + step;
    if (grown <= newSize) return newSize;
    if (grown > INT_MAX / static_cast<long long>(sizeof(T))) return newSize;
    return static_cast<int>(grown);
  }

  T* m_pData = nullptr;
  int m_nSize = 0;
  int m_nMaxSize = 0;
  int m_nGrowBy = 0;
};
