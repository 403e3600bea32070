// The Windows half of our class library: windows.h, the portable base and the
// window, frame, document, view, dialog, control, GDI and menu classes.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "platform/classlib/base/ClassLib.h"
#include "platform/classlib/win/CmdTarget.h"
#include "platform/classlib/win/Wnd.h"
#include "platform/classlib/win/Gdi.h"
#include "platform/classlib/win/Menu.h"
#include "platform/classlib/win/WinApp.h"
#include "platform/classlib/win/FrameWnd.h"
#include "platform/classlib/win/Document.h"
#include "platform/classlib/win/View.h"
#include "platform/classlib/win/Dialog.h"
#include "platform/classlib/win/Controls.h"
#include "platform/classlib/win/ImageList.h"
#include "platform/classlib/win/ListCtrl.h"
#include "platform/classlib/win/TreeCtrl.h"
#include "platform/classlib/win/FileDialog.h"
#include "platform/classlib/win/Print.h"
#include "platform/classlib/win/PrintPreview.h"
#include "platform/classlib/win/EditView.h"
#include "platform/classlib/win/Ole.h"
#include "platform/classlib/win/PropertySheet.h"
#include "platform/classlib/win/DateTimeCtrl.h"
