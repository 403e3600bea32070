// CMap: the class library's hash map with a fixed bucket count (17 unless
// InitHashTable sets another; the table never grows by itself, so callers
// with many keys size it first). Iteration visits the buckets in order.
#pragma once

#include <type_traits>

#include "platform/classlib/base/Array.h"
#include "platform/classlib/base/Archive.h"
#include "platform/classlib/base/Object.h"
#include "platform/classlib/base/String.h"

// Turns a key into the 32-bit value that picks its bucket. CMap calls HashKey<ARG_KEY> with the
// type spelled out, so a specialisation applies only when it matches ARG_KEY exactly.
template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key) {
  typedef typename std::remove_cv<typename std::remove_reference<ARG_KEY>::type>::type K;
  if constexpr (std::is_pointer<K>::value) {
    // The low four bits are dropped before the cut to UINT. For example, address 0x1230 gives
    // 0x123 = 291, and 291 % 17 puts it in bucket 2.
    return static_cast<UINT>(reinterpret_cast<DWORD_PTR>(key) >> 4);
  } else {
    // Integer keys lose the same four bits, so 0 to 15 all hash to 0 and share one bucket;
    // equality is settled later by CompareElements.
    return static_cast<UINT>(static_cast<DWORD_PTR>(key) >> 4);
  }
}

// The class library's string hash (hash * 33 + byte, bytes taken as signed).
inline UINT HashStringKey(const char* key) {
  // Unsigned arithmetic wraps on overflow. For "ab": 97, then 97 * 33 + 98 = 3299, which is bucket
  // 1 of 17.
  UINT nHash = 0;
  if (key == NULL) return 0;
  while (*key) nHash = (nHash << 5) + nHash + static_cast<UINT>(static_cast<int>(static_cast<signed char>(*key++)));
  return nHash;
}
// Without this specialisation the pointer template would hash the address, and equal texts held in
// two buffers would get different hashes.
template <>
inline UINT HashKey<LPCTSTR>(LPCTSTR key) {
  return HashStringKey(key);
}
// Gives the same hash as the LPCTSTR form for the same text. An embedded NUL ends the hashed part.
template <>
inline UINT HashKey<const CString&>(const CString& key) {
  return HashStringKey(key.GetString());
}
template <>
inline UINT HashKey<CString>(CString key) {
  return HashStringKey(key.GetString());
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
 public:
  // The public face of an entry. The key is const because changing it in place would leave the
  // entry in the wrong bucket.
  class CPair {
   public:
    const KEY key;
    VALUE value;

   protected:
    explicit CPair(ARG_KEY keyval) : key(keyval), value() {}
  };

 protected:
  // The real node. Each CPair handed out is the base of a CAssoc, since the CPair constructor is
  // protected, and PGetNextAssoc relies on this when it casts back.
  class CAssoc : public CPair {
   public:
    CAssoc(ARG_KEY keyval, UINT nHash) : CPair(keyval), pNext(NULL), nHashValue(nHash) {}
    CAssoc* pNext;
    // Lets InitHashTable and Next find the bucket without hashing the key again, and lets Find
    // reject most mismatches without comparing keys.
    UINT nHashValue;  // the full hash, before taking the bucket
  };

 public:
  // The block size is accepted but has no effect: nodes are allocated one by one.
  explicit CMap(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
  ~CMap() override {
    RemoveAll();
  }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }
  UINT GetHashTableSize() const { return m_nHashTableSize; }

  // On a miss rValue keeps whatever the caller had in it.
  BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
    const CAssoc* pAssoc = Find(key);
    if (pAssoc == NULL) return FALSE;
    rValue = pAssoc->value;
    return TRUE;
  }
  const CPair* PLookup(ARG_KEY key) const { return Find(key); }
  CPair* PLookup(ARG_KEY key) { return Find(key); }
  // Adds the key with a value-initialised value when it is missing.
  VALUE& operator[](ARG_KEY key);
  // A new key is first inserted with a value-initialised value and then assigned; an existing key
  // has its value overwritten.
  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
  BOOL RemoveKey(ARG_KEY key);
  void RemoveAll();

  POSITION GetStartPosition() const { return ToPos(FirstFrom(0)); }
  // The position moves on before the call returns, so the caller may remove the key just delivered
  // and carry on. It must not be NULL on entry.
  void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
    CAssoc* pAssoc = ToAssoc(rNextPosition);
    ASSERT(pAssoc != NULL);
    rKey = pAssoc->key;
    rValue = pAssoc->value;
    rNextPosition = ToPos(Next(pAssoc));
  }
  const CPair* PGetFirstAssoc() const { return FirstFrom(0); }
  CPair* PGetFirstAssoc() { return FirstFrom(0); }
  // Reads the link of the entry passed in, so fetch the next entry before removing this one.
  const CPair* PGetNextAssoc(const CPair* pAssoc) const {
    return Next(static_cast<CAssoc*>(const_cast<CPair*>(pAssoc)));
  }
  CPair* PGetNextAssoc(const CPair* pAssoc) { return Next(static_cast<CAssoc*>(const_cast<CPair*>(pAssoc))); }

  // Sets the bucket count; entries already present are kept.
  void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE);

  void Serialize(CArchive& ar) override;

 protected:
  // A POSITION is the node's own address, so it dangles once that node is removed.
  static POSITION ToPos(CAssoc* p) { return reinterpret_cast<POSITION>(p); }
  static CAssoc* ToAssoc(POSITION pos) { return reinterpret_cast<CAssoc*>(pos); }

  CAssoc* Find(ARG_KEY key) const {
    if (m_pHashTable == NULL) return NULL;
    UINT nHash = HashKey<ARG_KEY>(key);
    for (CAssoc* p = m_pHashTable[nHash % m_nHashTableSize]; p != NULL; p = p->pNext) {
      // The full hash is compared first; different hashes can still share a bucket, and different
      // keys can share a hash.
      if (p->nHashValue == nHash &&
          CompareElements<KEY, typename std::remove_reference<ARG_KEY>::type>(&p->key, &key)) {
        return p;
      }
    }
    return NULL;
  }
  CAssoc* FirstFrom(UINT nBucket) const {
    if (m_pHashTable == NULL) return NULL;
    for (UINT i = nBucket; i < m_nHashTableSize; ++i) {
      if (m_pHashTable[i] != NULL) return m_pHashTable[i];
    }
    return NULL;
  }
  // Follows the chain, then resumes at the bucket after this one. From bucket 16 of 17 it calls
  // FirstFrom(17), whose loop does not run, and the walk ends with NULL.
  CAssoc* Next(CAssoc* p) const {
    if (p->pNext != NULL) return p->pNext;
    return FirstFrom(p->nHashValue % m_nHashTableSize + 1);
  }

  // NULL until the first insertion or an allocating InitHashTable; lookups and walks treat that as
  // an empty map.
  CAssoc** m_pHashTable = NULL;
  UINT m_nHashTableSize = 17;
  INT_PTR m_nCount = 0;
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key) {
  CAssoc* pAssoc = Find(key);
  if (pAssoc != NULL) return pAssoc->value;
  // The table must exist before the bucket reference below is taken, and its size decides which
  // bucket that is.
  if (m_pHashTable == NULL) InitHashTable(m_nHashTableSize);
  UINT nHash = HashKey<ARG_KEY>(key);
  pAssoc = new CAssoc(key, nHash);
  CAssoc*& bucket = m_pHashTable[nHash % m_nHashTableSize];
  // New entries go to the head of the chain, so within a bucket the newest is visited first. The
  // returned reference survives later insertions and rehashing, because nodes are not moved in
  // memory.
  pAssoc->pNext = bucket;
  bucket = pAssoc;
  ++m_nCount;
  return pAssoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key) {
  if (m_pHashTable == NULL) return FALSE;
  UINT nHash = HashKey<ARG_KEY>(key);
  // ppPrev points at the link that leads to p, either the bucket slot or the previous node's
  // pNext, so unlinking the first node needs no special case.
  CAssoc** ppPrev = &m_pHashTable[nHash % m_nHashTableSize];
  for (CAssoc* p = *ppPrev; p != NULL; ppPrev = &p->pNext, p = p->pNext) {
    if (p->nHashValue == nHash &&
        CompareElements<KEY, typename std::remove_reference<ARG_KEY>::type>(&p->key, &key)) {
      *ppPrev = p->pNext;
      delete p;
      --m_nCount;
      return TRUE;
    }
  }
  return FALSE;
}

// Frees the nodes and the table but keeps the bucket count, so the next insertion allocates a
// table of the same size. Objects that pointer values refer to are not deleted.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll() {
  if (m_pHashTable != NULL) {
    for (UINT i = 0; i < m_nHashTableSize; ++i) {
      CAssoc* p = m_pHashTable[i];
      while (p != NULL) {
        // The link is read before the node that holds it is deleted.
        CAssoc* next = p->pNext;
        delete p;
        p = next;
      }
    }
    delete[] m_pHashTable;
  }
  m_pHashTable = NULL;
  m_nCount = 0;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT nHashSize, BOOL bAllocNow) {
  if (nHashSize == 0) nHashSize = 17;
  CAssoc** pOld = m_pHashTable;
  UINT nOldSize = m_nHashTableSize;
  m_nHashTableSize = nHashSize;
  m_pHashTable = NULL;
  // With entries present the table is allocated even if bAllocNow is FALSE, since the rehash needs
  // slots to put them in.
  if (bAllocNow || m_nCount > 0) {
    m_pHashTable = new CAssoc*[nHashSize]();
  }
  if (pOld == NULL) return;
  // Rehash what is there; order within a bucket is kept.
  for (UINT i = 0; i < nOldSize; ++i) {
    CAssoc* p = pOld[i];
    while (p != NULL) {
      CAssoc* next = p->pNext;
      // The nodes are relinked, not copied, so pointers to entries stay valid, but the visiting
      // order can change. Hash 20 moves from bucket 3 of 17 to bucket 20 of 31.
      CAssoc** slot = &m_pHashTable[p->nHashValue % m_nHashTableSize];
      while (*slot != NULL) slot = &(*slot)->pNext;
      // The old link is cut before the node becomes a tail; otherwise the new chain would run on
      // into the old one.
      p->pNext = NULL;
      *slot = p;
      p = next;
    }
  }
  delete[] pOld;
}

// The count, then each key and its value.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
    for (CAssoc* p = FirstFrom(0); p != NULL; p = Next(p)) {
      // The const_cast is needed because the same helper also fills keys on loading.
      SerializeElements<KEY>(ar, const_cast<KEY*>(&p->key), 1);
      SerializeElements<VALUE>(ar, &p->value, 1);
    }
  } else {
    DWORD_PTR nCount = ar.ReadCount();
    // The count is checked against the smallest size of a pair before the loop starts reading
    // elements.
    ar.CheckRemaining(static_cast<ULONGLONG>(nCount),
                      ArchivedElementMinSize<KEY>() + ArchivedElementMinSize<VALUE>());
    // Loading adds to what the map already holds: an existing or repeated key takes the last value
    // read, so the final count can be lower than nCount plus the old count.
    for (DWORD_PTR i = 0; i < nCount; ++i) {
      KEY key{};
      VALUE value{};
      SerializeElements<KEY>(ar, &key, 1);
      SerializeElements<VALUE>(ar, &value, 1);
      (*this)[key] = value;
    }
  }
}

class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {
  DECLARE_DYNAMIC(CMapStringToPtr)
};
// Removing an entry or destroying the map leaves the CObject alone; deleting it is the caller's
// job.
class CMapStringToOb : public CMap<CString, LPCTSTR, CObject*, CObject*> {
  DECLARE_SERIAL(CMapStringToOb)
};
class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {
  DECLARE_SERIAL(CMapStringToString)
};
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
  DECLARE_DYNAMIC(CMapPtrToPtr)
};
class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {
  DECLARE_DYNAMIC(CMapPtrToWord)
};
// A WORD shifted by four gives at most 4096 different hashes, so a larger table brings no further
// spread.
class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
  DECLARE_DYNAMIC(CMapWordToPtr)
};
class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {
  DECLARE_SERIAL(CMapWordToOb)
};
