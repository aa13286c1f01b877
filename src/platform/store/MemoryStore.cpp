#include "MemoryStore.h"

bool MemoryStore::Save() {
    _table.MarkSaved();  // forget the dirty list so it does not grow with every key ever written
    return true;
}
