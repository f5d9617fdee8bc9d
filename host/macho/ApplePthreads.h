#pragma once

#include "Shims.h"

namespace macho {

// libSystem's mutexes, conditions and thread keys have another layout than
// glibc's: a signature word that its static initialisers set, then opaque
// bytes, and keys a word wide. These shims keep a glibc object for each.
void addPthreadShims(ShimTable &table);

} // namespace macho
