#pragma once

// The runtime's own records behind the opaque types of objc/runtime.h.

#include "foundation/NSOperatingSystemVersion.h"
#include "objc/NSObject.h"
#include "objc/runtime.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

struct objc_method {
  SEL name;
  IMP imp;
  std::string types;
};

struct objc_ivar {
  std::string name;
  std::string types;
  std::ptrdiff_t offset;
  std::size_t size;
};

struct objc_class : objc_object {
  Class superclass = nullptr;
  std::string name;
  bool meta = false;
  bool registered = false;
  // Made by the stand-in for one of its own classes, not at run time by a
  // client.
  bool standIn = false;
  // Its own methods are UI API that the platform's main thread checker
  // watches; stand-in subclasses inherit this, classes made at run time do
  // not, as their own methods are not the platform's.
  bool mainThreadOnly = false;
  std::unordered_map<SEL, objc_method> methods;
  std::vector<objc_ivar> ivars;
  // Bytes of instance variables added at run time, beyond the stand-in
  // class's own object.
  std::size_t extraBytes = 0;
  std::size_t nativeSize = 0;
  platform::InstanceFactory factory = nullptr;
  std::vector<Protocol *> protocols;
  // The first system version that has the class; lookups on older systems
  // find none.
  NSOperatingSystemVersion introduced{0, 0, 0};
};

struct objc_protocol : objc_object {
  std::string name;
  bool registered = false;
  // The protocols it incorporates.
  std::vector<Protocol *> protocols;
};
