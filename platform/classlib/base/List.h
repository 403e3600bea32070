// CList and the class library's ready-made lists: doubly linked, iterated with
// POSITION handles (NULL past the end).
#pragma once

#include "platform/classlib/base/Array.h"
#include "platform/classlib/base/Archive.h"
#include "platform/classlib/base/Object.h"
#include "platform/classlib/base/String.h"

// Keeps each element in its own heap node linked both ways and hands out the node's address, cast
// to POSITION, as its handle. Insertions end in InsertBefore or InsertAfter and single removals in
// RemoveAt, so these keep the end pointers, neighbour links and count in step. A POSITION survives
// changes to other elements but dies with its own node, and nothing checks which list it came
// from. The ready-made lists fix the element type, and CTypedPtrList adds only casts over a
// pointer list.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
 protected:
  struct CNode {
    CNode* pNext;
    CNode* pPrev;
    TYPE data;
  };

 public:
  // The block size is accepted and ignored, since nodes are allocated one at a time.
  explicit CList(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
  ~CList() override { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  // The list must not be empty: neither this nor GetTail tests the node pointer.
  TYPE& GetHead() { return m_pNodeHead->data; }
  const TYPE& GetHead() const { return m_pNodeHead->data; }
  TYPE& GetTail() { return m_pNodeTail->data; }
  const TYPE& GetTail() const { return m_pNodeTail->data; }

  TYPE RemoveHead();
  TYPE RemoveTail();
  // On an empty list the head position is NULL, which InsertBefore turns into a first node.
  POSITION AddHead(ARG_TYPE newElement) { return InsertBefore(GetHeadPosition(), newElement); }
  POSITION AddTail(ARG_TYPE newElement) { return InsertAfter(GetTailPosition(), newElement); }
  void AddHead(const CList* pNewList);
  void AddTail(const CList* pNewList);
  void RemoveAll();

  POSITION GetHeadPosition() const { return ToPos(m_pNodeHead); }
  POSITION GetTailPosition() const { return ToPos(m_pNodeTail); }
  // Returns the element at rPosition and moves rPosition on. With A and B the first call gives A,
  // the second gives B and leaves NULL, so loop while the position is not NULL. To remove the
  // element just returned, keep a copy of its position from before the call.
  TYPE& GetNext(POSITION& rPosition) {
    CNode* p = ToNode(rPosition);
    rPosition = ToPos(p->pNext);
    return p->data;
  }
  const TYPE& GetNext(POSITION& rPosition) const {
    CNode* p = ToNode(rPosition);
    rPosition = ToPos(p->pNext);
    return p->data;
  }
  TYPE& GetPrev(POSITION& rPosition) {
    CNode* p = ToNode(rPosition);
    rPosition = ToPos(p->pPrev);
    return p->data;
  }
  const TYPE& GetPrev(POSITION& rPosition) const {
    CNode* p = ToNode(rPosition);
    rPosition = ToPos(p->pPrev);
    return p->data;
  }
  TYPE& GetAt(POSITION position) { return ToNode(position)->data; }
  const TYPE& GetAt(POSITION position) const { return ToNode(position)->data; }
  void SetAt(POSITION pos, ARG_TYPE newElement) { ToNode(pos)->data = newElement; }
  void RemoveAt(POSITION position);

  // A NULL position inserts at the head (InsertBefore) or tail (InsertAfter).
  POSITION InsertBefore(POSITION position, ARG_TYPE newElement);
  POSITION InsertAfter(POSITION position, ARG_TYPE newElement);

  POSITION Find(ARG_TYPE searchValue, POSITION startAfter = NULL) const;
  POSITION FindIndex(INT_PTR nIndex) const;

  void Serialize(CArchive& ar) override;

 protected:
  static CNode* ToNode(POSITION pos) { return reinterpret_cast<CNode*>(pos); }
  static POSITION ToPos(CNode* node) { return reinterpret_cast<POSITION>(node); }

  // Head and tail are both NULL exactly when the count is 0. Otherwise the head has no pPrev and
  // the tail no pNext.
  CNode* m_pNodeHead = NULL;
  CNode* m_pNodeTail = NULL;
  INT_PTR m_nCount = 0;
};

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveHead() {
  ASSERT(m_pNodeHead != NULL);
  // The value is moved out first because RemoveAt deletes the node that holds it.
  TYPE value(std::move(m_pNodeHead->data));
  RemoveAt(GetHeadPosition());
  return value;
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveTail() {
  ASSERT(m_pNodeTail != NULL);
  TYPE value(std::move(m_pNodeTail->data));
  RemoveAt(GetTailPosition());
  return value;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddHead(const CList* pNewList) {
  if (pNewList == NULL) return;
  // Backwards from the tail, each to the head, so that the order is kept. The
  // count is taken first: adding a list to itself copies its original nodes.
  INT_PTR n = pNewList->m_nCount;
  // Adding X, Y to A, B puts in Y and then X, which gives X, Y, A, B.
  CNode* p = pNewList->m_pNodeTail;
  for (INT_PTR i = 0; i < n; ++i) {
    CNode* prev = p->pPrev;
    AddHead(p->data);
    p = prev;
  }
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddTail(const CList* pNewList) {
  if (pNewList == NULL) return;
  // The count taken up front ends the loop when a list is added to itself: A, B becomes A, B, A,
  // B. Running until pNext is NULL would go on into the new copies and never finish.
  INT_PTR n = pNewList->m_nCount;
  CNode* p = pNewList->m_pNodeHead;
  for (INT_PTR i = 0; i < n; ++i) {
    CNode* next = p->pNext;
    AddTail(p->data);
    p = next;
  }
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAll() {
  CNode* p = m_pNodeHead;
  while (p != NULL) {
    // The link has to be read before the node holding it is deleted.
    CNode* next = p->pNext;
    delete p;
    p = next;
  }
  m_pNodeHead = m_pNodeTail = NULL;
  m_nCount = 0;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAt(POSITION position) {
  // Neighbours are joined around the node, and where one is missing the node was an end, so the
  // head or tail pointer moves instead. Removing the sole node thus sets both to NULL. The
  // position is invalid afterwards.
  CNode* p = ToNode(position);
  ASSERT(p != NULL);
  if (p->pPrev != NULL) {
    p->pPrev->pNext = p->pNext;
  } else {
    m_pNodeHead = p->pNext;
  }
  if (p->pNext != NULL) {
    p->pNext->pPrev = p->pPrev;
  } else {
    m_pNodeTail = p->pPrev;
  }
  delete p;
  --m_nCount;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertBefore(POSITION position, ARG_TYPE newElement) {
  CNode* before = ToNode(position);
  if (before == NULL) before = m_pNodeHead;
  // The element is copied before any link changes, so if the allocation or the copy throws, the
  // list is still as it was.
  CNode* node = new CNode{NULL, NULL, TYPE(newElement)};
  if (before == NULL) {
    m_pNodeHead = m_pNodeTail = node;
  } else {
    node->pNext = before;
    // Must come before the old pPrev of the following node is overwritten below. Putting B before
    // C in A, C links B to both, then points A forward and C back to B.
    node->pPrev = before->pPrev;
    if (before->pPrev != NULL) {
      before->pPrev->pNext = node;
    } else {
      m_pNodeHead = node;
    }
    before->pPrev = node;
  }
  ++m_nCount;
  return ToPos(node);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertAfter(POSITION position, ARG_TYPE newElement) {
  CNode* after = ToNode(position);
  // The mirror image of InsertBefore: NULL means after the tail, and if there is no tail either,
  // the node becomes both ends.
  if (after == NULL) after = m_pNodeTail;
  CNode* node = new CNode{NULL, NULL, TYPE(newElement)};
  if (after == NULL) {
    m_pNodeHead = m_pNodeTail = node;
  } else {
    node->pPrev = after;
    node->pNext = after->pNext;
    if (after->pNext != NULL) {
      after->pNext->pPrev = node;
    } else {
      m_pNodeTail = node;
    }
    after->pNext = node;
  }
  ++m_nCount;
  return ToPos(node);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Find(ARG_TYPE searchValue, POSITION startAfter) const {
  // The search begins behind startAfter, so passing the last hit finds the next one, and NULL
  // starts at the head.
  CNode* p = startAfter == NULL ? m_pNodeHead : ToNode(startAfter)->pNext;
  for (; p != NULL; p = p->pNext) {
    // ARG_TYPE is often a reference, and a pointer to a reference cannot be formed, so the
    // reference is stripped for the comparison.
    if (CompareElements<TYPE, typename std::remove_reference<ARG_TYPE>::type>(&p->data, &searchValue)) {
      return ToPos(p);
    }
  }
  return NULL;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::FindIndex(INT_PTR nIndex) const {
  // An index outside 0 to count - 1 gives NULL. Otherwise the walk starts at the head and takes
  // nIndex steps, so calling this in a loop over the whole list is costly.
  if (nIndex < 0 || nIndex >= m_nCount) return NULL;
  CNode* p = m_pNodeHead;
  while (nIndex-- > 0) p = p->pNext;
  return ToPos(p);
}

// The count, then each element.
template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
    for (CNode* p = m_pNodeHead; p != NULL; p = p->pNext) SerializeElements<TYPE>(ar, &p->data, 1);
  } else {
    DWORD_PTR nCount = ar.ReadCount();
    ar.CheckRemaining(static_cast<ULONGLONG>(nCount), ArchivedElementMinSize<TYPE>());
    for (DWORD_PTR i = 0; i < nCount; ++i) {
      // The braces start numbers at zero and pointers at NULL before the element is read.
      TYPE value{};
      SerializeElements<TYPE>(ar, &value, 1);
      // Loading appends in stored order and does not clear the list, so elements already present
      // stay in front.
      AddTail(value);
    }
  }
}

class CStringList : public CList<CString, const CString&> {
  DECLARE_SERIAL(CStringList)
 public:
  explicit CStringList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
  using CList::AddHead;
  using CList::AddTail;
  // The conversion to CString selects the base overload that takes an element. The using
  // declarations keep the base versions, including those that add a whole list, visible beside
  // this one.
  POSITION AddHead(LPCTSTR newElement) { return CList::AddHead(CString(newElement)); }
  POSITION AddTail(LPCTSTR newElement) { return CList::AddTail(CString(newElement)); }
  using CList::Find;
  POSITION Find(LPCTSTR searchValue, POSITION startAfter = NULL) const {
    return CList::Find(CString(searchValue), startAfter);
  }
};

// Holds bare pointers: removing an element or destroying the list frees the nodes but not what
// they point to.
class CPtrList : public CList<void*, void*> {
  DECLARE_DYNAMIC(CPtrList)
 public:
  explicit CPtrList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};

// As with CPtrList, the objects are not deleted with their nodes, so whoever empties the list must
// see to them.
class CObList : public CList<CObject*, CObject*> {
  DECLARE_SERIAL(CObList)
 public:
  explicit CObList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};

// A CPtrList or CObList whose elements are of one pointer type.
template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
 public:
  explicit CTypedPtrList(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}
  // The stored pointer itself is viewed as a TYPE so that the caller can assign through the
  // result. No address is adjusted, so over a CObList the pointed-to class needs its CObject part
  // at the very start.
  TYPE& GetHead() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetHead()); }
  // The const forms return a converted copy of the pointer, so the list cannot be changed through
  // them.
  TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
  TYPE& GetTail() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetTail()); }
  TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
  TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
  TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }
  POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
  POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
  // Takes a list of the same typed class, which keeps pointers of another type from being mixed
  // in.
  void AddHead(CTypedPtrList* pNewList) { BASE_CLASS::AddHead(pNewList); }
  void AddTail(CTypedPtrList* pNewList) { BASE_CLASS::AddTail(pNewList); }
  TYPE& GetNext(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetNext(rPosition)); }
  TYPE GetNext(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetNext(rPosition)); }
  TYPE& GetPrev(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetPrev(rPosition)); }
  TYPE GetPrev(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetPrev(rPosition)); }
  TYPE& GetAt(POSITION position) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetAt(position)); }
  TYPE GetAt(POSITION position) const { return static_cast<TYPE>(BASE_CLASS::GetAt(position)); }
  void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, newElement); }
  POSITION InsertBefore(POSITION position, TYPE newElement) { return BASE_CLASS::InsertBefore(position, newElement); }
  POSITION InsertAfter(POSITION position, TYPE newElement) { return BASE_CLASS::InsertAfter(position, newElement); }
  POSITION Find(TYPE searchValue, POSITION startAfter = NULL) const { return BASE_CLASS::Find(searchValue, startAfter); }
};
