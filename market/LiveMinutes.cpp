#include "market/LiveMinutes.h"

#include <algorithm>
#include <functional>

void CLiveMinutes::Store() {
  if (m_updates.empty()) return;
  // Grouped by security, each group in message order.
  std::stable_sort(m_updates.begin(), m_updates.end(),
                   [](const Update& a, const Update& b) { return std::less<CSecurity*>()(a.record, b.record); });
  std::vector<MinuteRecord> batch;
  for (size_t i = 0; i < m_updates.size();) {
    CSecurity* record = m_updates[i].record;
    batch.clear();
    for (; i < m_updates.size() && m_updates[i].record == record; ++i) batch.push_back(m_updates[i].minute);
    CMinuteArray& minutes = record->GetMinuteArray();
    minutes.SetByTimeMany(batch.data(), static_cast<int>(batch.size()));
    minutes.Clean();
    minutes.SortByTime();
  }
  m_updates.clear();
}
