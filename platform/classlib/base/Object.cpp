/*
 * Keeps a registry of class descriptors and answers questions about an object's class at run time.
 * AFX_CLASSINIT objects fill the registry during static initialisation, and FromName searches it.
 * IsKindOf gets the descriptor through the virtual GetRuntimeClass and follows base links up to
 * CObject.
 */
#include "platform/classlib/base/Object.h"

#include <cstring>
#include <vector>

namespace {
std::vector<CRuntimeClass*>& ClassRegistry() {
  // Built on first use, so registrations from other source files work whatever order their statics
  // are initialised in.
  static std::vector<CRuntimeClass*> classes;
  return classes;
}
}  // namespace

// The NULL base ends the walk in IsDerivedFrom.
const CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, NULL, NULL};
static AFX_CLASSINIT _init_CObject(RUNTIME_CLASS(CObject));

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) { ClassRegistry().push_back(pNewClass); }

CObject* CRuntimeClass::CreateObject() const {
  if (m_pfnCreateObject == NULL) return NULL;
  return m_pfnCreateObject();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  // Starts at the class itself, so a class counts as derived from itself; a NULL argument gives
  // FALSE.
  for (const CRuntimeClass* p = this; p != NULL; p = p->m_pBaseClass) {
    if (p == pBaseClass) return TRUE;
  }
  return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
  if (lpszClassName == NULL) return NULL;
  for (CRuntimeClass* p : ClassRegistry()) {
    if (std::strcmp(p->m_lpszClassName, lpszClassName) == 0) return p;
  }
  return NULL;
}

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
  return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

void CObject::Serialize(CArchive&) {}

CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject) {
  if (pObject != NULL && pObject->IsKindOf(pClass)) return pObject;
  return NULL;
}
