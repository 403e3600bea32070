// CArray and the class library's ready-made arrays. Elements are constructed
// and destroyed properly (CString and other class types are safe), and the
// default growth is the class library's: size/8, at least 4, at most 1024.
#pragma once

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/classlib/base/Archive.h"
#include "platform/classlib/base/Debug.h"
#include "platform/classlib/base/Exceptions.h"
#include "platform/classlib/base/Object.h"
#include "platform/classlib/base/String.h"

namespace classlib_detail {
// Tells at compile time whether CArchive has both << and >> for T; this general form answers no.
template <typename T, typename = void>
struct HasArchiveOps : std::false_type {};
// Chosen when both expressions compile. A type with one of the two operators still counts as
// having none.
template <typename T>
struct HasArchiveOps<T, std::void_t<decltype(std::declval<CArchive&>() << std::declval<const T&>()),
                                    decltype(std::declval<CArchive&>() >> std::declval<T&>())>>
    : std::true_type {};
}  // namespace classlib_detail

// Element helpers of the collections. Specialise SerializeElements for an
// element type without << and >> operators to make its collections
// serialisable; without either, serialising throws CNotSupportedException.
template <class TYPE>
void SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount) {
  // Pointers are kept out even if an operator would accept them. Unless SerializeElements is
  // specialised for it, a pointer type ends in the throw below, even with no elements.
  if constexpr (!std::is_pointer<TYPE>::value && classlib_detail::HasArchiveOps<TYPE>::value) {
    for (INT_PTR i = 0; i < nCount; ++i) {
      if (ar.IsStoring()) {
        ar << static_cast<const TYPE&>(pElements[i]);
      } else {
        ar >> pElements[i];
      }
    }
  } else if constexpr (std::is_enum<TYPE>::value) {
    // Enums travel as 4-byte ints whatever their underlying type, so their values must fit an int.
    for (INT_PTR i = 0; i < nCount; ++i) {
      if (ar.IsStoring()) {
        ar << static_cast<int>(pElements[i]);
      } else {
        int v;
        ar >> v;
        pElements[i] = static_cast<TYPE>(v);
      }
    }
  } else {
    (void)ar;
    (void)pElements;
    (void)nCount;
    // Fails at run time, not at compile time: Serialize is virtual and can be compiled for arrays
    // that are never archived, which a static assertion would stop from building.
    AfxThrowNotSupportedException();
  }
}

// Smallest number of bytes an element takes in an archive: what a count read
// from a file is checked against before anything is allocated for it.
template <class TYPE>
constexpr ULONGLONG ArchivedElementMinSize() {
  // The result must not exceed what an element really takes, or valid files would be refused.
  // Class types and enums use 1, so a specialised SerializeElements has to write at least one byte
  // per element.
  if constexpr (std::is_arithmetic<TYPE>::value) {
    return sizeof(TYPE) == 1 ? 1 : (sizeof(TYPE) <= 8 ? sizeof(TYPE) : 8);
  } else {
    return 1;
  }
}

template <class TYPE, class ARG_TYPE>
BOOL CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2) {
  return *pElement1 == *pElement2;
}

// Owns raw memory for m_nMaxSize elements, of which the first m_nSize are constructed and the rest
// are not. Methods that change the size must keep this split exact, since destruction covers just
// the first part.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  CArray() = default;
  // Destroys the elements and frees the memory; objects that pointer elements refer to are not
  // deleted.
  ~CArray() override { SetSize(0, -1); }

  INT_PTR GetSize() const { return m_nSize; }
  INT_PTR GetCount() const { return m_nSize; }
  BOOL IsEmpty() const { return m_nSize == 0; }
  INT_PTR GetUpperBound() const { return m_nSize - 1; }
  // nGrowBy -1 keeps the current growth; 0 restores the default rule.
  void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
  void FreeExtra();
  void RemoveAll() { SetSize(0, -1); }

  // The index is checked in _DEBUG builds only. The reference becomes stale when the array
  // reallocates or the element is removed.
  const TYPE& GetAt(INT_PTR nIndex) const {
    ASSERT(nIndex >= 0 && nIndex < m_nSize);
    return m_pData[nIndex];
  }
  TYPE& GetAt(INT_PTR nIndex) {
    ASSERT(nIndex >= 0 && nIndex < m_nSize);
    return m_pData[nIndex];
  }
  void SetAt(INT_PTR nIndex, ARG_TYPE newElement) {
    ASSERT(nIndex >= 0 && nIndex < m_nSize);
    m_pData[nIndex] = newElement;
  }
  const TYPE& ElementAt(INT_PTR nIndex) const { return GetAt(nIndex); }
  TYPE& ElementAt(INT_PTR nIndex) { return GetAt(nIndex); }
  // Null while no memory is allocated, and stale after a reallocation.
  const TYPE* GetData() const { return m_pData; }
  TYPE* GetData() { return m_pData; }

  void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement);
  INT_PTR Add(ARG_TYPE newElement) {
    INT_PTR nIndex = m_nSize;
    SetAtGrow(nIndex, newElement);
    return nIndex;
  }
  INT_PTR Append(const CArray& src);
  void Copy(const CArray& src);

  void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1);
  void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray);
  // A range outside the array is ignored.
  void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

  const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
  TYPE& operator[](INT_PTR nIndex) { return GetAt(nIndex); }

  void Serialize(CArchive& ar) override;

 protected:
  TYPE* m_pData = NULL;
  INT_PTR m_nSize = 0;
  INT_PTR m_nMaxSize = 0;
  // Elements added per reallocation, and the least room of a first allocation; 0 selects the
  // default rule in SetSize.
  INT_PTR m_nGrowBy = 0;

 private:
  // Returns memory without constructing anything. The division catches a byte count that would
  // overflow size_t.
  static TYPE* Allocate(INT_PTR nCount) {
    if (nCount <= 0) return NULL;
    if (static_cast<size_t>(nCount) > static_cast<size_t>(-1) / sizeof(TYPE)) AfxThrowMemoryException();
    return static_cast<TYPE*>(::operator new(static_cast<size_t>(nCount) * sizeof(TYPE)));
  }
  // TYPE() value-initialises, so new numbers and pointers start at zero.
  static void ConstructRange(TYPE* p, INT_PTR nCount) {
    for (INT_PTR i = 0; i < nCount; ++i) ::new (static_cast<void*>(p + i)) TYPE();
  }
  static void DestroyRange(TYPE* p, INT_PTR nCount) {
    for (INT_PTR i = 0; i < nCount; ++i) p[i].~TYPE();
  }
  void Reallocate(INT_PTR nNewMax);
};

// Moves the elements into a new block of nNewMax, which must be at least m_nSize. Allocation comes
// first, so if it fails the array is unchanged. Pointers and references to elements become stale.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Reallocate(INT_PTR nNewMax) {
  TYPE* pNewData = Allocate(nNewMax);
  for (INT_PTR i = 0; i < m_nSize; ++i) {
    ::new (static_cast<void*>(pNewData + i)) TYPE(std::move(m_pData[i]));
    m_pData[i].~TYPE();
  }
  ::operator delete(m_pData);
  m_pData = pNewData;
  m_nMaxSize = nNewMax;
}

// Changes the number of constructed elements, allocating only when they exceed the capacity.
// Shrinking to a size above zero keeps the memory.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy) {
  if (nNewSize < 0) AfxThrowInvalidArgException();
  if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
  // Size zero also gives up the memory, so after RemoveAll the next Add allocates again.
  if (nNewSize == 0) {
    DestroyRange(m_pData, m_nSize);
    ::operator delete(m_pData);
    m_pData = NULL;
    m_nSize = m_nMaxSize = 0;
    return;
  }
  if (m_pData == NULL) {
    // The first block is exact unless the growth is larger: size 3 with growth 50 reserves 50.
    // With the default growth, adding one element at a time gives capacities 1, 5, 9.
    INT_PTR nAlloc = nNewSize > m_nGrowBy ? nNewSize : m_nGrowBy;
    m_pData = Allocate(nAlloc);
    m_nMaxSize = nAlloc;
    ConstructRange(m_pData, nNewSize);
    m_nSize = nNewSize;
    return;
  }
  if (nNewSize <= m_nMaxSize) {
    if (nNewSize > m_nSize) {
      ConstructRange(m_pData + m_nSize, nNewSize - m_nSize);
    } else {
      DestroyRange(m_pData + nNewSize, m_nSize - nNewSize);
    }
    m_nSize = nNewSize;
    return;
  }
  // The default step depends on the current size: 100 gives 12, 8 is raised to 4, and 20000 is cut
  // from 2500 to 1024. Going from a full 100 to 101 therefore allocates 112, while a request for
  // 200 allocates exactly 200.
  INT_PTR grow = m_nGrowBy;
  if (grow == 0) {
    grow = m_nSize / 8;
    grow = grow < 4 ? 4 : (grow > 1024 ? 1024 : grow);
  }
  INT_PTR nNewMax = nNewSize < m_nMaxSize + grow ? m_nMaxSize + grow : nNewSize;
  Reallocate(nNewMax);
  ConstructRange(m_pData + m_nSize, nNewSize - m_nSize);
  // Raised last, so if a constructor throws, the size does not count unconstructed slots.
  m_nSize = nNewSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra() {
  if (m_nSize == m_nMaxSize) return;
  // Happens when RemoveAt has taken out all elements, since it keeps the memory.
  if (m_nSize == 0) {
    ::operator delete(m_pData);
    m_pData = NULL;
    m_nMaxSize = 0;
    return;
  }
  Reallocate(m_nSize);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
  // Writing past the end fills the gap with value-initialised elements: index 5 in an array of 2
  // creates 2 to 4 as well.
  if (nIndex < 0) AfxThrowInvalidArgException();
  if (nIndex >= m_nSize) {
    // newElement may live inside this array, which growing moves.
    TYPE copy(newElement);
    SetSize(nIndex + 1, -1);
    m_pData[nIndex] = std::move(copy);
    return;
  }
  m_pData[nIndex] = newElement;
}

template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Append(const CArray& src) {
  INT_PTR nOldSize = m_nSize;
  // Taken before SetSize, which changes src.m_nSize when src is this array.
  INT_PTR nCount = src.m_nSize;
  SetSize(m_nSize + nCount);
  // When src is this array, its first nCount elements are still the originals.
  for (INT_PTR i = 0; i < nCount; ++i) m_pData[nOldSize + i] = src.m_pData[i];
  return nOldSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src) {
  if (this == &src) return;
  // Existing elements are assigned over, and this array keeps its own growth setting.
  SetSize(src.m_nSize);
  for (INT_PTR i = 0; i < m_nSize; ++i) m_pData[i] = src.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount) {
  if (nIndex < 0 || nCount < 0) AfxThrowInvalidArgException();
  if (nCount == 0) return;
  // newElement may refer to an element of this array, which the resize or the shift below would
  // move.
  TYPE copy(newElement);
  if (nIndex >= m_nSize) {
    // An index past the end leaves value-initialised elements between: inserting 1 at 5 in an
    // array of 2 gives size 6.
    SetSize(nIndex + nCount, -1);
  } else {
    INT_PTR nOldSize = m_nSize;
    SetSize(m_nSize + nCount, -1);
    // Runs from the top down so that no element is overwritten before it has moved. Inserting 2 at
    // index 1 of 4 moves 3 to 5, 2 to 4 and 1 to 3, which frees slots 1 and 2.
    for (INT_PTR i = nOldSize - 1; i >= nIndex; --i) m_pData[i + nCount] = std::move(m_pData[i]);
  }
  for (INT_PTR i = 0; i < nCount; ++i) m_pData[nIndex + i] = copy;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nStartIndex, const CArray* pNewArray) {
  if (pNewArray == NULL || pNewArray->m_nSize == 0) return;
  if (nStartIndex < 0) AfxThrowInvalidArgException();
  // The copy lets an array be inserted into itself.
  CArray<TYPE, ARG_TYPE> copy;
  copy.Copy(*pNewArray);
  // Opens the whole gap in one step, filled with the first element; the loop then overwrites the
  // rest. The tail is thus shifted once.
  InsertAt(nStartIndex, copy.GetAt(0), copy.GetSize());
  for (INT_PTR i = 1; i < copy.GetSize(); ++i) SetAt(nStartIndex + i, copy.GetAt(i));
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(INT_PTR nIndex, INT_PTR nCount) {
  // A range that runs past the end is ignored whole, not clipped: RemoveAt(4, 2) on 5 elements
  // removes nothing.
  if (nIndex < 0 || nCount < 0 || nIndex + nCount > m_nSize) return;
  INT_PTR nMoveCount = m_nSize - (nIndex + nCount);
  // RemoveAt(1, 2) on 5 elements moves 3 to 1 and 4 to 2, then destroys slots 3 and 4. The
  // capacity stays.
  for (INT_PTR i = 0; i < nMoveCount; ++i) m_pData[nIndex + i] = std::move(m_pData[nIndex + nCount + i]);
  DestroyRange(m_pData + m_nSize - nCount, nCount);
  m_nSize -= nCount;
}

// The count, then each element.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(m_nSize));
  } else {
    DWORD_PTR nCount = ar.ReadCount();
    // Must come before SetSize, which would allocate whatever the file claims. With 100 bytes
    // left, a DWORD array accepts a count of at most 25.
    ar.CheckRemaining(static_cast<ULONGLONG>(nCount), ArchivedElementMinSize<TYPE>());
    SetSize(static_cast<INT_PTR>(nCount), -1);
  }
  // If loading throws part way, the array keeps its new size, with the remaining elements not yet
  // read.
  SerializeElements<TYPE>(ar, m_pData, m_nSize);
}

class CByteArray : public CArray<BYTE, BYTE> {
  DECLARE_SERIAL(CByteArray)
};
class CWordArray : public CArray<WORD, WORD> {
  DECLARE_SERIAL(CWordArray)
};
class CDWordArray : public CArray<DWORD, DWORD> {
  DECLARE_SERIAL(CDWordArray)
};
class CUIntArray : public CArray<UINT, UINT> {
  DECLARE_DYNAMIC(CUIntArray)
};
class CStringArray : public CArray<CString, const CString&> {
  DECLARE_SERIAL(CStringArray)
};
class CPtrArray : public CArray<void*, void*> {
  DECLARE_DYNAMIC(CPtrArray)
};
// Holds plain pointers; removing one or destroying the array leaves the object alive.
class CObArray : public CArray<CObject*, CObject*> {
  DECLARE_SERIAL(CObArray)
};

// A CPtrArray or CObArray whose elements are of one pointer type.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
 public:
  // The cast is unchecked, so the elements must really be of TYPE.
  TYPE GetAt(INT_PTR nIndex) const { return static_cast<TYPE>(BASE_CLASS::GetAt(nIndex)); }
  // Reinterprets the stored slot itself so that it can be assigned through. This needs the base
  // pointer and the TYPE pointer to hold the same address, so over CObArray the CObject part must
  // lie at the start of the object.
  TYPE& ElementAt(INT_PTR nIndex) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(nIndex)); }
  void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
  void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
  INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
  INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
  void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
  void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1) {
    BASE_CLASS::InsertAt(nIndex, newElement, nCount);
  }
  void InsertAt(INT_PTR nStartIndex, CTypedPtrArray* pNewArray) { BASE_CLASS::InsertAt(nStartIndex, pNewArray); }
  TYPE* GetData() { return reinterpret_cast<TYPE*>(BASE_CLASS::GetData()); }
  TYPE operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
  TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
};
