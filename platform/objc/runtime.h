#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class NSObject;

// A class as the runtime sees it: a name, a superclass and the selectors its
// instances answer beyond those of the superclass.
struct objc_class {
  std::string name;
  const objc_class *superclass;
  std::vector<std::string> selectors;
};

using Class = const objc_class *;
using id = std::shared_ptr<NSObject>;

// Registers a class under its process-wide name. A name that is already
// taken keeps its first class; the clash is reported on stderr and false
// returned, as the platform's runtime warns about duplicate classes.
bool objc_registerClassPair(Class cls);
Class NSClassFromString(std::string_view name);
std::string NSStringFromClass(Class cls);
bool class_respondsToSelector(Class cls, std::string_view selector);

// Declares the runtime class of a C++ class deriving from NSObject. The
// class object itself lives in one image only (NS_IMPLEMENT_CLASS), so that
// class tests compare the same pointer in every library.
#define NS_CLASS(Self, Super)                                                                      \
public:                                                                                            \
  static Class classObject();                                                                      \
  Class objcClass() const override { return classObject(); }                                       \
                                                                                                   \
private:

// Defines the class object, with the selectors its instances answer beyond
// the superclass's, and registers it by name when the image is loaded.
#define NS_IMPLEMENT_CLASS(Self, Super, ...)                                                       \
  Class Self::classObject() {                                                                      \
    static const objc_class cls{#Self, Super::classObject(), {__VA_ARGS__}};                       \
    return &cls;                                                                                   \
  }                                                                                                \
  [[maybe_unused]] static const bool Self##Registered = objc_registerClassPair(Self::classObject())
