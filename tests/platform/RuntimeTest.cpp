#include "Raises.h"
#include "RuntimeTesting.h"

#include "appkit/NSControl.h"
#include "appkit/NSView.h"
#include "objc/message.h"
#include "quartzcore/CATransform3D.h"

#include <cstdlib>
#include <cstring>
#include <string>

using Runtime = PlatformTest;

namespace {
Class classOf(const char *name) { return objc_getClass(name); }
Class metaOf(Class cls) { return object_getClass(reinterpret_cast<id>(cls)); }
} // namespace

TEST_F(Runtime, ClassTestsFollowTheSuperclassChain) {
  auto button = alloc<NSButton>();
  EXPECT_TRUE(button->isKindOfClass(NSView::classObject()));
  EXPECT_TRUE(button->isKindOfClass(NSObject::classObject()));
  EXPECT_FALSE(button->isKindOfClass(NSWindow::classObject()));
  EXPECT_TRUE(button->isMemberOfClass(NSButton::classObject()));
  EXPECT_FALSE(alloc<NSView>()->isKindOfClass(NSButton::classObject()));
  EXPECT_EQ(objc_cast<NSWindow>(button), nullptr);
  EXPECT_EQ(objc_cast<NSView>(button), button);
  EXPECT_TRUE(send<bool>(button->objcObject(), "isKindOfClass:", NSView::classObject()));
  EXPECT_FALSE(send<bool>(button->objcObject(), "isMemberOfClass:", NSView::classObject()));
}

TEST_F(Runtime, HandlesTurnBackIntoStrongReferencesOnlyWhileTheObjectLives) {
  auto window = makeWindow();
  void *handle = window->handle();
  EXPECT_EQ(NSObject::fromHandle(handle), window);
  EXPECT_EQ(NSObject::fromHandle(nullptr), nullptr);
  EXPECT_EQ(NSObject::fromObject(reinterpret_cast<id>(NSWindow::classObject())), nullptr);
  std::weak_ptr<NSWindow> weak = window;
  window.reset();
  EXPECT_TRUE(weak.expired());
}

TEST_F(Runtime, ClassesAreFoundByNameWithTheirSuperclasses) {
  EXPECT_EQ(classOf("NSView"), NSView::classObject());
  EXPECT_EQ(objc_lookUpClass("NSButton"), NSButton::classObject());
  EXPECT_EQ(classOf("NoSuchClass"), nullptr);
  EXPECT_EQ(classOf(nullptr), nullptr);
  EXPECT_STREQ(class_getName(NSButton::classObject()), "NSButton");
  EXPECT_EQ(class_getSuperclass(NSButton::classObject()), classOf("NSControl"));
  EXPECT_EQ(class_getSuperclass(NSObject::classObject()), nullptr);
  EXPECT_EQ(NSClassFromString("NSWindow"), NSWindow::classObject());
  EXPECT_EQ(NSStringFromClass(NSWindow::classObject()), "NSWindow");
  EXPECT_EQ(NSStringFromClass(nullptr), "");
}

// The platform's hierarchy: each class's metaclass descends from its
// superclass's metaclass, the root metaclass descends from the root class,
// and every metaclass is an instance of the root metaclass.
TEST_F(Runtime, MetaclassesMirrorTheClassHierarchy) {
  Class root = NSObject::classObject();
  Class view = NSView::classObject();
  Class rootMeta = metaOf(root);
  EXPECT_EQ(rootMeta, objc_getMetaClass("NSObject"));
  EXPECT_TRUE(class_isMetaClass(rootMeta));
  EXPECT_FALSE(class_isMetaClass(root));
  EXPECT_STREQ(class_getName(metaOf(view)), "NSView");
  EXPECT_EQ(class_getSuperclass(metaOf(view)), metaOf(classOf("NSResponder")));
  EXPECT_EQ(class_getSuperclass(rootMeta), root);
  EXPECT_EQ(metaOf(rootMeta), rootMeta);
  EXPECT_EQ(metaOf(metaOf(view)), rootMeta);
  auto object = alloc<NSView>();
  EXPECT_EQ(object_getClass(object->objcObject()), view);
  EXPECT_STREQ(object_getClassName(object->objcObject()), "NSView");
  EXPECT_EQ(object->objcClass(), view);
}

TEST_F(Runtime, ClassMessagesFallBackOnTheRootClassesInstanceMethods) {
  Class view = NSView::classObject();
  EXPECT_EQ(class_getClassMethod(view, sel_registerName("isEqual:")),
            class_getInstanceMethod(NSObject::classObject(), sel_registerName("isEqual:")));
  EXPECT_TRUE(send<bool>(view, "isEqual:", view));
  EXPECT_FALSE(send<bool>(view, "isEqual:", NSObject::classObject()));
  EXPECT_EQ(send<Class>(view, "class"), view);
  EXPECT_EQ(send<Class>(view, "superclass"), classOf("NSResponder"));
  EXPECT_EQ(send<id>(view, "self"), reinterpret_cast<id>(view));
  EXPECT_TRUE(send<bool>(view, "isKindOfClass:", NSObject::classObject()));
  // Classes are never deallocated: retains and releases leave them be.
  EXPECT_EQ(send<id>(view, "retain"), reinterpret_cast<id>(view));
  send<void>(view, "release");
  send<void>(view, "release");
  EXPECT_EQ(send<id>(view, "autorelease"), reinterpret_cast<id>(view));
}

TEST_F(Runtime, InstanceMethodsAreFoundUpTheSuperclassChain) {
  SEL isKind = sel_registerName("isKindOfClass:");
  Method inherited = class_getInstanceMethod(NSButton::classObject(), isKind);
  ASSERT_NE(inherited, nullptr);
  EXPECT_EQ(inherited, class_getInstanceMethod(NSObject::classObject(), isKind));
  EXPECT_EQ(method_getName(inherited), isKind);
  EXPECT_STREQ(method_getTypeEncoding(inherited), "B@:#");
  EXPECT_EQ(class_getMethodImplementation(NSButton::classObject(), isKind),
            method_getImplementation(inherited));
  EXPECT_EQ(objc_msg_lookup(alloc<NSButton>()->objcObject(), isKind),
            method_getImplementation(inherited));
  // Instance methods are not class methods, except on the root metaclass.
  EXPECT_EQ(class_getInstanceMethod(NSObject::classObject(), sel_registerName("alloc")), nullptr);
  EXPECT_NE(class_getClassMethod(NSButton::classObject(), sel_registerName("alloc")), nullptr);
  EXPECT_EQ(class_getInstanceMethod(NSButton::classObject(), sel_registerName("noSuchMethod")),
            nullptr);
  EXPECT_EQ(class_getInstanceMethod(nullptr, isKind), nullptr);
}

TEST_F(Runtime, SelectorsAreOneCopyOfTheirName) {
  std::string built = std::string("setFrame:") + "display:";
  EXPECT_EQ(sel_registerName("setFrame:display:"), sel_registerName(built.c_str()));
  EXPECT_EQ(sel_getUid("setFrame:display:"), sel_registerName("setFrame:display:"));
  EXPECT_NE(sel_registerName("setFrame:"), sel_registerName("setFrame:display:"));
  EXPECT_STREQ(sel_getName(sel_registerName(built.c_str())), "setFrame:display:");
  EXPECT_EQ(sel_registerName(nullptr), nullptr);
  EXPECT_EQ(objc::selector<"frame">(), sel_registerName("frame"));
}

TEST_F(Runtime, RespondsToSelectorIsAnsweredFromTheRegisteredMethods) {
  id object = makeObject(NSObject::classObject());
  Class root = NSObject::classObject();
  EXPECT_TRUE(send<bool>(object, "respondsToSelector:", sel_registerName("retain")));
  EXPECT_FALSE(send<bool>(object, "respondsToSelector:", sel_registerName("frame")));
  EXPECT_FALSE(send<bool>(object, "respondsToSelector:", sel_registerName("alloc")));
  EXPECT_TRUE(send<bool>(root, "respondsToSelector:", sel_registerName("alloc")));
  EXPECT_TRUE(send<bool>(root, "respondsToSelector:", sel_registerName("retain")));
  EXPECT_TRUE(send<bool>(root, "instancesRespondToSelector:", sel_registerName("isEqual:")));
  EXPECT_FALSE(send<bool>(root, "instancesRespondToSelector:", sel_registerName("alloc")));
  EXPECT_TRUE(class_respondsToSelector(NSButton::classObject(), sel_registerName("hash")));
  EXPECT_FALSE(class_respondsToSelector(nullptr, sel_registerName("hash")));
  send<void>(object, "release");
}

TEST_F(Runtime, ObjectsAreEqualToThemselvesOnly) {
  id first = makeObject(NSObject::classObject());
  id second = makeObject(NSObject::classObject());
  EXPECT_TRUE(send<bool>(first, "isEqual:", first));
  EXPECT_FALSE(send<bool>(first, "isEqual:", second));
  EXPECT_EQ(send<unsigned long>(first, "hash"), send<unsigned long>(first, "hash"));
  EXPECT_NE(send<unsigned long>(first, "hash"), send<unsigned long>(second, "hash"));
  send<void>(first, "release");
  send<void>(second, "release");
}

// Whether every byte of value is zero.
template <class T> bool allZero(const T &value) {
  T zero;
  std::memset(&zero, 0, sizeof zero);
  return std::memcmp(&value, &zero, sizeof value) == 0;
}

TEST_F(Runtime, MessagesToNilDoNothingAndAnswerZero) {
  EXPECT_EQ(send<id>(nullptr, "retain"), nullptr);
  EXPECT_FALSE(send<bool>(nullptr, "isEqual:", id{}));
  EXPECT_EQ(send<double>(nullptr, "alphaValue"), 0.0);
  send<void>(nullptr, "release");
  EXPECT_EQ(object_getClass(nullptr), nullptr);
  // Structures of every size the projection answers, also those that come
  // back through memory, where the runtime leaves what the caller had.
  EXPECT_TRUE(allZero(send<CGPoint>(nullptr, "position")));
  EXPECT_TRUE(allZero(send<CGSize>(nullptr, "drawableSize")));
  EXPECT_TRUE(allZero(send<CGRect>(nullptr, "frame")));
  EXPECT_TRUE(allZero(send<CATransform3D>(nullptr, "transform")));
  EXPECT_TRUE(allZero(objc::msg<CGRect, "bounds">(nullptr)));
}

// A C++ object outside alloc has no class yet; asking for it must not
// take the object for its own class.
TEST_F(Runtime, AnObjectWithoutAClassAnswersNil) {
  NSObject unmade;
  EXPECT_EQ(object_getClass(unmade.objcObject()), nullptr);
  EXPECT_FALSE(unmade.isKindOfClass(NSObject::classObject()));
}

TEST_F(Runtime, ProtocolsAreAdoptedOnceAndInheritedBySubclasses) {
  Protocol *protocol = objc_allocateProtocol("RuntimeTestDrawing");
  ASSERT_NE(protocol, nullptr);
  objc_registerProtocol(protocol);
  EXPECT_EQ(objc_getProtocol("RuntimeTestDrawing"), protocol);
  EXPECT_EQ(objc_allocateProtocol("RuntimeTestDrawing"), nullptr);
  EXPECT_STREQ(protocol_getName(protocol), "RuntimeTestDrawing");

  Class drawing = makeClass("RuntimeTestDrawingView", NSView::classObject());
  EXPECT_TRUE(class_addProtocol(drawing, protocol));
  EXPECT_FALSE(class_addProtocol(drawing, protocol));
  EXPECT_TRUE(class_conformsToProtocol(drawing, protocol));
  EXPECT_FALSE(class_conformsToProtocol(NSView::classObject(), protocol));
  unsigned int count = 0;
  Protocol **list = class_copyProtocolList(drawing, &count);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(list[0], protocol);
  EXPECT_EQ(list[1], nullptr);
  std::free(list);
  EXPECT_EQ(class_copyProtocolList(NSView::classObject(), &count), nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(class_copyProtocolList(nullptr, &count), nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(class_conformsToProtocol(nullptr, protocol));
  EXPECT_FALSE(class_addProtocol(nullptr, protocol));

  Class subclass = makeClass("RuntimeTestDrawingButton", drawing);
  EXPECT_FALSE(class_conformsToProtocol(subclass, protocol));
  EXPECT_TRUE(send<bool>(subclass, "conformsToProtocol:", protocol));
  id view = makeObject(subclass);
  EXPECT_TRUE(send<bool>(view, "conformsToProtocol:", protocol));
  EXPECT_FALSE(send<bool>(NSView::classObject(), "conformsToProtocol:", protocol));
  send<void>(view, "release");
}

// Setting an object's class makes it answer as that class, as observers
// that subclass an object at run time do.
TEST_F(Runtime, AnObjectMovedToASubclassAnswersAsIt) {
  Class quiet = makeClass("RuntimeTestQuietView", NSView::classObject());
  class_addMethod(quiet, sel_registerName("isQuiet"),
                  reinterpret_cast<IMP>(+[](id, SEL) { return true; }), "B@:");
  auto view = alloc<NSView>();
  EXPECT_FALSE(send<bool>(view->objcObject(), "respondsToSelector:", sel_registerName("isQuiet")));
  EXPECT_EQ(object_setClass(view->objcObject(), quiet), NSView::classObject());
  EXPECT_EQ(view->objcClass(), quiet);
  EXPECT_TRUE(send<bool>(view->objcObject(), "isQuiet"));
  EXPECT_EQ(object_setClass(nullptr, quiet), nullptr);
}

using RuntimeExceptions = PlatformTest;

TEST_F(RuntimeExceptions, AnUnrecognizedSelectorRaisesNamingTheClassAndTheSelector) {
  auto view = alloc<NSView>();
  EXPECT_TRUE(raises([&] { send<void>(view->objcObject(), "frobnicate:", 1); },
                     NSInvalidArgumentException,
                     "^-\\[NSView frobnicate:\\]: unrecognized selector sent to instance 0x"));
  EXPECT_TRUE(raises([] { send<void>(NSButton::classObject(), "frobnicate"); },
                     NSInvalidArgumentException,
                     "^\\+\\[NSButton frobnicate\\]: unrecognized selector sent to class 0x"));
  // Instance methods of other classes than the root are not class methods.
  EXPECT_TRUE(raises([] { send<bool>(NSView::classObject(), "isFlipped"); },
                     NSInvalidArgumentException, "^\\+\\[NSView isFlipped\\]: unrecognized"));
}

TEST_F(RuntimeExceptions, ASuperMessageNoSuperclassAnswersRaises) {
  auto view = alloc<NSView>();
  objc_super super{view->objcObject(), NSObject::classObject()};
  EXPECT_TRUE(raises([&] { objc_msg_lookup_super(&super, sel_registerName("frobnicate")); },
                     NSInvalidArgumentException,
                     "^-\\[NSView frobnicate\\]: unrecognized selector"));
}
