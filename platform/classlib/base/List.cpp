/*
 * Defines the run-time class support that the three ready-made lists declare.
 */
#include "platform/classlib/base/List.h"

IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
