// The table of indicator types: every indicator is named here once, with its
// id, names, category and lines. Code that needs "all indicators" walks it.
#pragma once

// IndicatorTypeId: 1..16 the basic indicators, 100..118 the extended ones.
enum IndicatorTypeId {
  kIndicatorMA = 1,
  kIndicatorDMI = 2,
  kIndicatorMACD = 3,
  kIndicatorCCI = 4,
  kIndicatorBIAS = 5,
  kIndicatorKDJ = 6,
  kIndicatorROC = 7,
  kIndicatorRSI = 8,
  kIndicatorWR = 9,
  kIndicatorOSC = 10,
  kIndicatorBOLL = 11,
  kIndicatorBBI = 12,
  kIndicatorVOLUME = 13,
  kIndicatorINTEREST = 14,
  kIndicatorCR = 15,
  kIndicatorARBR = 16,
  kIndicatorDJ = 100,
  kIndicatorPV = 101,
  kIndicatorSAR = 102,
  kIndicatorMIKE = 103,
  kIndicatorPSY = 104,
  kIndicatorMTM = 105,
  kIndicatorCV = 106,
  kIndicatorUOS = 107,
  kIndicatorMAOSC = 108,
  kIndicator36BIAS = 109,
  kIndicatorDPO = 110,
  kIndicatorKST = 111,
  kIndicatorREI = 112,
  kIndicatorDMKI = 113,
  kIndicatorPCNT = 114,
  kIndicatorHLC = 115,
  kIndicatorASI = 116,
  kIndicatorATR = 117,
  kIndicatorCDP = 118,
};

enum { kLastIndicatorTypeId = 118, kIndicatorTypeCount = 35 };

// Categories of the basic indicators; the extended ones have none.
enum IndicatorCategory {
  kCategoryNone = 0,
  kCategoryTrend = 1,
  kCategoryOscillator = 2,
  kCategoryPressureSupport = 3,
  kCategoryEnergy = 4,
};

// What the indicator draws, and through which operation.
enum IndicatorLines {
  kLinesNone = 0,     // nothing of its own (DJ)
  kLinesByDays = -1,  // one line per day count of its day list (CalculateByDays)
  // 1..5: that many lines from Calculate1..Calculate5; MIKE: 6 levels from its
  // own Calculate6.
};

struct IndicatorTypeInfo {
  int id;
  const char* shortName;
  const char* longName;  // GBK
  int category;          // IndicatorCategory
  int lines;             // IndicatorLines or a line count
};

// The 35 types in id order.
int GetIndicatorTypeCount();
const IndicatorTypeInfo& GetIndicatorTypeAt(int position);
// Null for an id that names no indicator.
const IndicatorTypeInfo* FindIndicatorType(int id);
