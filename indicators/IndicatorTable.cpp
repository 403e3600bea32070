/*
 * Holds the fixed table of indicator types and looks rows up by position or by id. The table is
 * constant and lasts as long as the program, so the references and pointers handed out stay valid
 * and need no freeing.
 */
#include "indicators/IndicatorTable.h"

namespace {

// Rows follow the ids in rising order, but a position is not an id: id 8 is at position 7 and id
// 100 at position 16. A negative last column is a marker and not a count, so test for kLinesByDays
// before looping over lines.
const IndicatorTypeInfo kTypes[] = {
    {kIndicatorMA, "MA", "移动平均线", kCategoryTrend, kLinesByDays},
    {kIndicatorDMI, "DMI", "动向指标", kCategoryTrend, 4},
    {kIndicatorMACD, "MACD", "指数平滑异同移动平均线", kCategoryTrend, 4},
    {kIndicatorCCI, "CCI", "顺势通道指标", kCategoryOscillator, 2},
    {kIndicatorBIAS, "BIAS", "乖离率", kCategoryOscillator, 1},
    {kIndicatorKDJ, "KDJ", "随机指标", kCategoryOscillator, 3},
    {kIndicatorROC, "ROC", "变动率指标", kCategoryOscillator, 2},
    {kIndicatorRSI, "RSI", "相对强弱指标", kCategoryOscillator, kLinesByDays},
    {kIndicatorWR, "WR", "威廉指标", kCategoryOscillator, 1},
    {kIndicatorOSC, "OSC", "摆动量", kCategoryOscillator, 2},
    {kIndicatorBOLL, "BOLL", "布林带", kCategoryPressureSupport, 3},
    {kIndicatorBBI, "BBI", "多空指标", kCategoryPressureSupport, 1},
    {kIndicatorVOLUME, "VOLUME", "成交量", kCategoryEnergy, kLinesByDays},
    {kIndicatorINTEREST, "INTEREST", "持仓量", kCategoryEnergy, kLinesByDays},
    {kIndicatorCR, "CR", "中间意愿指标", kCategoryEnergy, 5},
    {kIndicatorARBR, "ARBR", "人气意愿指标", kCategoryEnergy, 2},
    {kIndicatorDJ, "DJ", "叠加图", kCategoryNone, kLinesNone},
    {kIndicatorPV, "P/V", "Tessan均价线", kCategoryNone, 1},
    {kIndicatorSAR, "SAR", "停损点转向指标", kCategoryNone, 1},
    {kIndicatorMIKE, "MIKE", "麦克指标", kCategoryNone, 6},
    {kIndicatorPSY, "PSY", "心理线", kCategoryNone, 1},
    {kIndicatorMTM, "MTM", "动量指标", kCategoryNone, 2},
    {kIndicatorCV, "CV", "佳庆指标", kCategoryNone, 1},
    {kIndicatorUOS, "UOS", "极摆动指标", kCategoryNone, 2},
    {kIndicatorMAOSC, "MAOSC", "移动平均摆动量", kCategoryNone, 2},
    {kIndicator36BIAS, "3-6BIAS", "3减6日乖离", kCategoryNone, 1},
    {kIndicatorDPO, "DPO", "去势价格摆动指数", kCategoryNone, 2},
    {kIndicatorKST, "KST", "确然指标", kCategoryNone, 2},
    {kIndicatorREI, "REI", "范围膨胀指数", kCategoryNone, 1},
    {kIndicatorDMKI, "DMKI", "迪马克尔指标", kCategoryNone, 1},
    {kIndicatorPCNT, "PCNT", "幅度比", kCategoryNone, 2},
    {kIndicatorHLC, "HLC", "幅度分析", kCategoryNone, 2},
    {kIndicatorASI, "ASI", "累积摆动指标", kCategoryNone, 1},
    {kIndicatorATR, "ATR", "均幅指标", kCategoryNone, 1},
    {kIndicatorCDP, "CDP", "逆势操作指标", kCategoryNone, 4},
};

// A row added without raising kIndicatorTypeCount, or the reverse, stops the build.
static_assert(sizeof(kTypes) / sizeof(kTypes[0]) == kIndicatorTypeCount,
              "every indicator type is listed once");

}  // namespace

int GetIndicatorTypeCount() { return kIndicatorTypeCount; }

// position indexes the table directly and must lie in 0 to 34.
const IndicatorTypeInfo& GetIndicatorTypeAt(int position) { return kTypes[position]; }

const IndicatorTypeInfo* FindIndicatorType(int id) {
  // The ids have a gap from 17 to 99, so the rows are searched instead of indexed; 50 gives null.
  for (const IndicatorTypeInfo& t : kTypes)
    if (t.id == id) return &t;
  return nullptr;
}
