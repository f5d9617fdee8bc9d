#pragma once

#include "Shims.h"

namespace macho {

// On a Mac an Objective-C exception unwinds as a C++ exception whose type is
// named after the exception's class and whose thrown object starts with the
// exception object; libc++abi hands both out. The stand-in raises a C++
// value of its own, so these shims show its exceptions to a Mach-O image in
// the Mac's shape (an object of a class "NSException" answering name and
// reason), and others as libstdc++ has them.
void addExceptionShims(ShimTable &table);

} // namespace macho
