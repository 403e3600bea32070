// Names of indicators, indicator categories, chart periods, fallback quote
// column titles and keyboard shortcuts.
#pragma once

#include "platform/classlib/base/ClassLib.h"

// Short name ("MA") and long name of an indicator id 1..118; "" for other ids
// and for the unused ids inside that range.
CString GetIndicatorShortName(int id);
CString GetIndicatorLongName(int id);
// The long name immediately followed by the short name.
CString GetIndicatorFullName(int id);
// Category text of a basic indicator (1..16); "" for every other id.
CString GetIndicatorCategory(int id);
// Category text 1..4; "" otherwise.
CString GetIndicatorCategoryName(int category);
// Name of a chart period (Cycle 1..12); "未知" for any other value.
CString GetCycleName(int cycle);
// Fallback column title of a QuoteField 1..25; "" for the fields it leaves empty.
CString GetQuoteColumnTitle(int field);
// Keyboard-genie line of shortcut 1..12: code, six blanks, text.
CString GetShortcutName(int index);
// 1 when every character is a decimal digit, a point or white space; an empty
// text gives allowEmpty.
BOOL IsNumericString(const char* text, BOOL allowEmpty);
