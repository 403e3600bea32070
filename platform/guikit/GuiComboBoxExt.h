// The kit's combo box: a standard combo box that derived classes extend.
#pragma once

#include "platform/classlib/win/ClassLibWin.h"

class CGuiComboBoxExt : public CComboBox {};
