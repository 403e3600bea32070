/*
 * Splits the day's volume into outer and inner in one pass over the ticks, turning cumulative
 * volumes into per-trade ones on the way.
 */
#include "market/TickArray.h"

int CTickArray::GetInnerOuterVolume(double* lastVolume, double* outerVolume, double* innerVolume) const {
  double last = 0, outer = 0, inner = 0;
  CTradeVolumeCounter counter;
  const TickRecord* ticks = GetData();
  for (int i = 0; i < GetSize(); ++i) {
    const TickRecord& t = ticks[i];
    // Ticks must be taken in stored order: cumulative 100, 90, 130 gives 100, 0, 30, so a
    // correction in the newest tick leaves lastVolume at 0.
    double v = counter.Next(t.volume);
    last = v;
    if (!(t.ask > t.last)) {
      outer += v;
    } else if (!(t.bid < t.last)) {
      inner += v;
    } else {
      double half = v / 2;
      inner += half;
      outer += v - half;
    }
  }
  if (lastVolume != nullptr) *lastVolume = last;
  if (outerVolume != nullptr) *outerVolume = outer;
  if (innerVolume != nullptr) *innerVolume = inner;
  return 1;
}
