// The portable base of the class library: strings, collections, run-time
// classes, files, archives, exceptions, geometry and time. No windows.h here
// except through WinTypes.h in the Windows build.
#pragma once

#include "platform/classlib/base/WinTypes.h"
#include "platform/classlib/base/Debug.h"
#include "platform/classlib/base/Object.h"
#include "platform/classlib/base/String.h"
#include "platform/classlib/base/Exceptions.h"
#include "platform/classlib/base/File.h"
#include "platform/classlib/base/StdioFile.h"
#include "platform/classlib/base/Archive.h"
#include "platform/classlib/base/Array.h"
#include "platform/classlib/base/List.h"
#include "platform/classlib/base/Map.h"
#include "platform/classlib/base/Geometry.h"
#include "platform/classlib/base/Time.h"
