#include "market/InfoArray.h"

int CInfoArray::AddOrUpdate(const InfoRecord& rec) {
  for (int i = 0; i < GetSize(); ++i) {
    const InfoRecord* r = ElementAt(i);
    if (r->dateValue == rec.dateValue && r->id == rec.id) {
      SetAt(i, rec);
      return i;
    }
  }
  return Add(rec);
}
