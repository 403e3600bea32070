// Diagnostics in the manner of the class library: ASSERT checks only in _DEBUG
// builds, VERIFY always evaluates its expression, TRACE goes nowhere in release.
#pragma once

#include "platform/classlib/base/WinTypes.h"

// Prints where the check failed and aborts; a debugger stops there.
void AfxAssertFailedLine(const char* lpszFileName, int nLine);
void AfxTrace(const char* lpszFormat, ...);

#ifdef _DEBUG
#define ASSERT(f) ((f) ? (void)0 : AfxAssertFailedLine(__FILE__, __LINE__))
#define VERIFY(f) ASSERT(f)
#define TRACE(...) AfxTrace(__VA_ARGS__)
#else
#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#define TRACE(...) ((void)0)
#endif

#define TRACE0(sz) TRACE("%s", sz)
#define TRACE1(sz, p1) TRACE(sz, p1)
#define TRACE2(sz, p1, p2) TRACE(sz, p1, p2)
#define TRACE3(sz, p1, p2, p3) TRACE(sz, p1, p2, p3)
#define ASSERT_VALID(pOb) ASSERT((pOb) != NULL)
#define ASSERT_POINTER(p, type) ASSERT((p) != NULL)
#define ASSERT_NULL_OR_POINTER(p, type) ((void)0)

inline BOOL AfxIsValidAddress(const void* p, UINT_PTR /*nBytes*/, BOOL /*bReadWrite*/ = TRUE) {
  return p != NULL;
}
inline BOOL AfxIsValidString(const char* psz, int /*nLength*/ = -1) { return psz != NULL; }
