/*
 * Gathers a message's minutes into one batch per security, keeping their order, until Store merges
 * each batch and empties the collection.
 */
#include "market/LiveMinutes.h"

void CLiveMinutes::Set(CSecurity* record, const MinuteRecord& minute) {
  if (m_last == nullptr || m_last->record != record) {
    auto found = m_batchOf.find(record);
    if (found == m_batchOf.end()) {
      // The map holds an index because push_back may move the batches, which would break stored
      // pointers.
      found = m_batchOf.emplace(record, m_batches.size()).first;
      m_batches.push_back(Batch{record, {}});
    }
    m_last = &m_batches[found->second];
  }
  m_last->minutes.push_back(minute);
}

void CLiveMinutes::Store() {
  for (Batch& b : m_batches) {
    CMinuteArray& minutes = b.record->GetMinuteArray();
    minutes.SetByTimeMany(b.minutes.data(), static_cast<int>(b.minutes.size()));
    minutes.Clean();
    minutes.SortByTime();
  }
  m_batches.clear();
  m_batchOf.clear();
  m_last = nullptr;
}
