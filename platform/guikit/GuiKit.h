// Umbrella of the GUI kit stand-in.
#pragma once

#include "platform/guikit/GuiComboBoxExt.h"
#include "platform/guikit/GuiControlBar.h"
#include "platform/guikit/GuiMDIFrame.h"
#include "platform/guikit/GuiTabWnd.h"
#include "platform/guikit/MenuBar.h"
