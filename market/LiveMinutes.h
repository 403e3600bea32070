// The minutes that one live-quote message sets, gathered while its entries are
// decoded and stored per security once the message is through: each security's
// minute array is merged, cleaned and put in order once per message, not once
// per entry, so a message of many entries for one security stays linear.
#pragma once

#include <unordered_map>
#include <vector>

#include "market/Security.h"

class CLiveMinutes {
 public:
  // Records that `minute` is to be set in the record's minute array (SetByTime).
  void Set(CSecurity* record, const MinuteRecord& minute);
  // Stores every gathered minute, in message order per security, then cleans and
  // sorts each array that changed.
  void Store();

 private:
  struct Batch {
    CSecurity* record;
    std::vector<MinuteRecord> minutes;
  };
  std::vector<Batch> m_batches;  // in the order the securities first came
  std::unordered_map<CSecurity*, size_t> m_batchOf;
  Batch* m_last = nullptr;  // entries for one security tend to come together
};
