// CObject and run-time class information: IsKindOf, dynamic creation and
// checked down-casts, as the class library's DECLARE_/IMPLEMENT_ macros give them.
#pragma once

#include "platform/classlib/base/Debug.h"
#include "platform/classlib/base/WinTypes.h"

class CArchive;
class CObject;

// Iteration handle of the lists and maps: an opaque pointer, NULL at the end.
struct CPositionTag {};
typedef CPositionTag* POSITION;

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;  // 0xFFFF for classes that are not serialisable
  CObject* (*m_pfnCreateObject)();
  CRuntimeClass* m_pBaseClass;

  // NULL when the class was not declared DYNCREATE.
  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
  // Classes are found by name only once their IMPLEMENT_ macro has run.
  static CRuntimeClass* FromName(LPCSTR lpszClassName);
};

// Links a class into the by-name registry at static initialisation.
struct AFX_CLASSINIT {
  explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
};

class CObject {
 public:
  virtual CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject() = default;

  BOOL IsKindOf(const CRuntimeClass* pClass) const;
  BOOL IsSerializable() const;
  virtual void Serialize(CArchive& ar);
  virtual void AssertValid() const {}

  static const CRuntimeClass classCObject;

 protected:
  CObject() = default;

 private:
  // Objects of the class library are not copied implicitly.
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
};

#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

#define DECLARE_DYNAMIC(class_name)                 \
 public:                                            \
  static const CRuntimeClass class##class_name;     \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                 \
  const CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class class_name), \
                                                       wSchema, pfnNew,                      \
                                                       RUNTIME_CLASS(base_class_name)};      \
  static AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));                       \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, NULL)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)              \
  CObject* class_name::CreateObject() { return new class_name; }      \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)        \
  CObject* class_name::CreateObject() { return new class_name; }      \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)

CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject);
inline const CObject* AfxDynamicDownCast(CRuntimeClass* pClass, const CObject* pObject) {
  return AfxDynamicDownCast(pClass, const_cast<CObject*>(pObject));
}

// NULL when the object is not of the class (or is NULL).
#define DYNAMIC_DOWNCAST(class_name, object) \
  (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), object)))
// The caller knows the class; debug builds check it.
#define STATIC_DOWNCAST(class_name, object)                                           \
  (ASSERT((object) == NULL || (object)->IsKindOf(RUNTIME_CLASS(class_name))), \
   static_cast<class_name*>(object))
#define ASSERT_KINDOF(class_name, object) ASSERT((object)->IsKindOf(RUNTIME_CLASS(class_name)))
