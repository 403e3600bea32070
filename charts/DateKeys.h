// The calendar of a bar's date key (YYYYMMDD for day and longer cycles, the
// packed minute otherwise) as the date axis needs it. A conversion costs the
// C library's mktime, and a chart asks for every visible bar at every paint,
// so the answers are kept: a key always means the same day.
#pragma once

#include <cstdint>

#include "platform/classlib/base/ClassLib.h"

struct DateFields {
  int32_t time;  // the key as a time value
  int year;
  int month;
  int day;
};

enum DatePart { kDatePartDay, kDatePartMonth, kDatePartYear };

// Null when the key does not convert to a time.
const DateFields* LookUpDateKey(uint32_t key, bool dayKey);
bool DatePartDiffers(const DateFields& a, const DateFields& b, DatePart part);
// "%d", "%m" or "%y" of the key's time.
CString FormatDatePart(const DateFields& fields, DatePart part);
