#include "MessageCheck.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// A few rows in the tables' own form, with their faults: a generic
// superclass, Rust trait names among the protocols, type names not in the
// ABI notation, a C string typed as an object.
constexpr const char *kClasses = "# class\tsuperclasses\n"
                                 "NSObject\t\n"
                                 "NSResponder\tNSObject\n"
                                 "NSView\tNSResponder,NSObject\n"
                                 "NSWindow\tNSResponder,NSObject\n"
                                 "NSDrawer\tNSResponder,NSObject\n"
                                 "NSString\tNSObject\n"
                                 "NSDictionary\tNSObject\n"
                                 "NSMutableDictionary\tNSDictionary<KeyType,ObjectType>,NSObject\n";
constexpr const char *kConformances = "NSObject\tNSObjectProtocol\n"
                                      "NSWindow\tNSAnimatablePropertyContainer,NSObjectProtocol\n"
                                      "MTLDevice\tNSObjectProtocol,Send,Sync\n"
                                      "MTLTexture\tMTLResource\n"
                                      "MTLResource\tNSObjectProtocol\n";
constexpr const char *kMethods = "NSObject\tclass\talloc\tid()\n"
                                 "NSObject\tinstance\tinit\tid()\n"
                                 "NSObjectProtocol\tinstance\tretain\tid()\n"
                                 "NSObjectProtocol\tinstance\trespondsToSelector:\tbool(SEL)\n"
                                 "NSResponder\tinstance\tmouseDown:\tvoid(id)\n"
                                 "NSView\tinstance\tframe\tCGRect()\n"
                                 "NSView\tinstance\tsetFrame:\tvoid(CGRect)\n"
                                 "NSView\tinstance\tisOpaque\tbool()\n"
                                 "NSWindow\tinstance\tsetFrame:display:\tvoid(CGRect,bool)\n"
                                 "NSWindow\tinstance\tsetAlphaValue:\tvoid(double)\n"
                                 "NSAnimatablePropertyContainer\tinstance\tanimator\tid()\n"
                                 "NSDrawer\tinstance\tsetPreferredEdge:\tvoid(NSRectEdge)\n"
                                 "DOMNode\tinstance\tnodeType\tc_ushort()\n"
                                 "NSString\tclass\tstringWithUTF8String:\tid(id)\n"
                                 "MTLDevice\tinstance\tnewCommandQueue\tid()\n"
                                 "MTLResource\tinstance\tdevice\tid()\n";
constexpr const char *kAmendments =
    "# owner\tkind\tselector\ttypes\treason\n"
    "NSString\tclass\tstringWithUTF8String:\tid(pointer)\ttakes a C string\n"
    "NSDictionary\tinstance\tcount\tuint64()\tno rows for the generic collections\n";
constexpr const char *kPrivateClasses = "# class\tstands for\treason\n"
                                        "\n"
                                        "NSThemeFrame\tNSView\tthe window's root view\n"
                                        "NSWindowAnimator\tNSWindow\tthe window's animator\n"
                                        "MTLStandInTexture\tMTLTexture\ta texture\n";
constexpr const char *kPrivateSelectors =
    "# class\tkind\tselector\ttypes\treason\n"
    "NSThemeFrame\tinstance\t_titlebarHeight\tdouble()\tasked of the frame view\n";
// The libraries' classes, as every case's log has them.
constexpr const char *kOwnClasses = "class VantorDragView NSView\n"
                                    "class VantorDeepView VantorDragView\n"
                                    "own VantorDragView mouseDown: void(id)\n"
                                    "own VantorDragView isOpaque bool()\n"
                                    "own VantorDragView tick void()\n"
                                    "own +VantorDragView shared id()\n";

SdkTables fixtureTables() {
  SdkTables tables;
  std::istringstream classes(kClasses), conformances(kConformances), methods(kMethods),
      amendments(kAmendments);
  tables.readClasses(classes);
  tables.readConformances(conformances);
  tables.readMethods(methods);
  readAmendments(amendments, tables);
  return tables;
}

enum class Check { Sends, StandIn, Own, Lists };

struct Case {
  const char *name;
  Check check;
  const char *line;
  // Empty when the line passes; else what its problem says.
  const char *problem;
};

std::vector<std::string> problemsOf(Check check, const std::string &log,
                                    const char *privateClasses = kPrivateClasses) {
  std::istringstream logText(std::string(kOwnClasses) + log + "\n"), privates(privateClasses),
      selectors(kPrivateSelectors);
  auto lines = readRuntimeLog(logText);
  MessageCheck checker(fixtureTables(), readPrivateClasses(privates),
                       readPrivateSelectors(selectors), lines);
  switch (check) {
  case Check::Sends:
    return checker.sendProblems();
  case Check::StandIn:
    return checker.standInProblems();
  case Check::Own:
    return checker.ownProblems();
  case Check::Lists:
    return checker.listProblems();
  }
  return {};
}

void PrintTo(const Case &c, std::ostream *os) { *os << c.line; }

class OneLine : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(OneLine, PassesOrNamesItsProblem) {
  auto problems = problemsOf(GetParam().check, GetParam().line);
  if (!*GetParam().problem) {
    EXPECT_TRUE(problems.empty()) << problems.front();
    return;
  }
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find(GetParam().line), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find(GetParam().problem), std::string::npos) << problems[0];
}

INSTANTIATE_TEST_SUITE_P(
    Messages, OneLine,
    ::testing::Values(
        Case{"OnTheClass", Check::Sends, "send NSView frame CGRect()", ""},
        Case{"OnASuperclass", Check::Sends, "send NSView mouseDown: void(id)", ""},
        Case{"OnAProtocolOfASuperclass", Check::Sends, "send NSView retain id()", ""},
        Case{"OnAnAdoptedProtocol", Check::Sends, "send NSWindow animator id()", ""},
        Case{"NotOnASiblingClass", Check::Sends, "send NSWindow frame CGRect()",
             "NSWindow declares no instance method frame"},
        Case{"ClassNamedLikeAProtocol", Check::Sends, "send MTLDevice newCommandQueue id()", ""},
        Case{"OnAProtocolsProtocol", Check::Sends, "send MTLDevice retain id()", ""},
        Case{"PrivateClassForAProtocol", Check::Sends, "send MTLStandInTexture device id()", ""},
        Case{"PrivateClassForAProtocolIsAnNSObject", Check::Sends,
             "send MTLStandInTexture init id()", ""},
        Case{"PrivateClassForAClass", Check::Sends, "send NSThemeFrame setFrame: void(CGRect)", ""},
        Case{"PrivateAnimator", Check::Sends, "send NSWindowAnimator setAlphaValue: void(double)",
             ""},
        Case{"PrivateSelector", Check::Sends, "send NSThemeFrame _titlebarHeight double()", ""},
        Case{"PrivateSelectorOnlyWhereListed", Check::Sends, "send NSView _titlebarHeight double()",
             "NSView declares no instance method _titlebarHeight"},
        Case{"UnknownClass", Check::Sends, "send NSTitlebarView frame CGRect()",
             "NSTitlebarView is no class of the SDK tables"},
        Case{"ClassMethodInherited", Check::Sends, "send +NSView alloc id()", ""},
        Case{"ClassMessageFindsTheRootsInstanceMethods", Check::Sends,
             "send +NSView respondsToSelector: bool(SEL)", ""},
        Case{"InstanceMethodAsAClassMessage", Check::Sends, "send +NSView frame CGRect()",
             "NSView declares no class method frame"},
        Case{"ClassMethodAsAnInstanceMessage", Check::Sends, "send NSView alloc id()",
             "NSView declares no instance method alloc"},
        Case{"ArgumentOfAnotherType", Check::Sends,
             "send NSWindow setFrame:display: void(CGRect,int32)",
             "declared as void(CGRect,bool) (NSWindow)"},
        Case{"ResultOfAnotherType", Check::Sends, "send NSView frame CGSize()",
             "declared as CGRect() (NSView)"},
        Case{"MisspelledSelector", Check::Sends, "send NSView setFrame void(CGRect)",
             "NSView declares no instance method setFrame,"},
        Case{"OwnMethod", Check::Sends, "send VantorDragView mouseDown: void(id)", ""},
        Case{"OwnClassAsItsSuperclass", Check::Sends, "send VantorDragView frame CGRect()", ""},
        Case{"OwnSubclassOfAnOwnClass", Check::Sends, "send VantorDeepView tick void()", ""},
        Case{"OwnSubclassAsThePublicClassAbove", Check::Sends,
             "send VantorDeepView setFrame: void(CGRect)", ""},
        Case{"OwnClassMethod", Check::Sends, "send +VantorDeepView shared id()", ""},
        Case{"OwnSubclassAsTheRootClass", Check::Sends, "send +VantorDeepView alloc id()", ""},
        Case{"OwnSubclassAsTheRootsProtocol", Check::Sends, "send VantorDeepView retain id()", ""},
        Case{"OwnMethodWithOtherTypes", Check::Sends, "send VantorDragView tick bool()",
             "declared as void() (VantorDragView)"},
        Case{"GenericSuperclass", Check::Sends, "send NSMutableDictionary count uint64()", ""},
        Case{"AmendedTypes", Check::Sends, "send +NSString stringWithUTF8String: id(pointer)", ""},
        Case{"TypesTheAmendmentReplaced", Check::Sends,
             "send +NSString stringWithUTF8String: id(id)", "declared as id(pointer) (NSString)"},
        Case{"EnumerationTypeName", Check::Sends, "send NSDrawer setPreferredEdge: void(uint64)",
             ""},
        Case{"RustTypeName", Check::Sends, "send DOMNode nodeType uint16()", ""},

        Case{"StandInMethod", Check::StandIn, "method NSWindow setFrame:display: void(CGRect,bool)",
             ""},
        Case{"StandInMethodOfAnotherType", Check::StandIn,
             "method NSWindow setFrame:display: void(CGRect,double)",
             "declared as void(CGRect,bool) (NSWindow)"},
        Case{"StandInMethodNotInTheSdk", Check::StandIn, "method NSWindow toggleGlow void()",
             "NSWindow declares no instance method toggleGlow"},
        Case{"StandInClassNotInTheSdk", Check::StandIn, "method NSGlowHelper run void()",
             "NSGlowHelper is no class of the SDK tables"},
        Case{"StandInPrivateClass", Check::StandIn, "method NSThemeFrame frame CGRect()", ""},
        Case{"StandInClassMethod", Check::StandIn, "method +NSObject alloc id()", ""},

        Case{"Override", Check::Own, "own VantorDeepView mouseDown: void(id)", ""},
        Case{"OverrideOfAnOwnMethod", Check::Own, "own VantorDeepView tick void()", ""},
        Case{"OverrideWithOtherTypes", Check::Own, "own VantorDeepView isOpaque int32()",
             "declared as bool() (VantorDragView), bool() (NSView)"},
        Case{"SelectorOfItsOwn", Check::Own, "own VantorDeepView glowPhase double()", ""},
        Case{"MethodOfAClassWithoutAClassLine", Check::Own, "own VantorOrphan layout void()",
             "VantorOrphan has no class line"},

        Case{"UnreadableLine", Check::Lists, "send NSView frame", "unreadable log line"},
        Case{"LineWithAWordTooMany", Check::Lists, "class VantorView NSView NSObject",
             "unreadable log line"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PrivateClasses, StandForSomethingTheTablesHave) {
  auto problems = problemsOf(Check::Lists, "",
                             "NSThemeFrame\tNSView\tthe root view\n"
                             "NSGrowBox\tNSFrameView\tthe resize corner\n");
  EXPECT_EQ(problems, std::vector<std::string>{"private class NSGrowBox stands for NSFrameView, "
                                               "which the tables do not have"});
}

TEST(PrivateSelectors, BelongToAClassTheCheckKnows) {
  std::istringstream logText(kOwnClasses), privates(kPrivateClasses),
      selectors("NSThemeFrmae\tinstance\t_titlebarHeight\tdouble()\treason\n");
  auto log = readRuntimeLog(logText);
  MessageCheck checker(fixtureTables(), readPrivateClasses(privates),
                       readPrivateSelectors(selectors), log);
  EXPECT_EQ(checker.listProblems(),
            std::vector<std::string>{"private selector _titlebarHeight of NSThemeFrmae, which is "
                                     "no class the tables or lists have"});
}

TEST(PrivateClasses, AreListedEachWithAReason) {
  std::istringstream rows("NSThemeFrame\tNSView\n");
  EXPECT_THROW(readPrivateClasses(rows), std::runtime_error);
  std::istringstream selectors("NSThemeFrame\tstatic\t_titlebarHeight\tdouble()\treason\n");
  EXPECT_THROW(readPrivateSelectors(selectors), std::runtime_error);
}

TEST(TableTypes, ReadInTheAbiNotation) {
  EXPECT_EQ(normalisedTypes("void(NSRectEdge,c_ushort,c_longlong)"), "void(uint64,uint16,int64)");
  EXPECT_EQ(normalisedTypes("NSRect(id,CGRect)"), "CGRect(id,CGRect)");
  // A name that stands for no one ABI class stays as it is.
  EXPECT_EQ(normalisedTypes("bool(NSRectEdgeSet)"), "bool(NSRectEdgeSet)");
}

TEST(RuntimeLog, ReadsEachKindOfLine) {
  std::istringstream text("class QuorGlowView NSView\n"
                          "method +NSObject alloc id()\n"
                          "own QuorGlowView drawRect: void(CGRect)\n"
                          "send NSWindow setFrame:display: void(CGRect,bool)\n"
                          "\n"
                          "sent NSWindow close void()\n");
  auto log = readRuntimeLog(text);
  ASSERT_EQ(log.classes.size(), 1u);
  EXPECT_EQ(log.classes[0].name, "QuorGlowView");
  EXPECT_EQ(log.classes[0].superclass, "NSView");
  ASSERT_EQ(log.methods.size(), 1u);
  EXPECT_EQ(log.methods[0].className, "NSObject");
  EXPECT_EQ(log.methods[0].kind, MethodKind::Class);
  ASSERT_EQ(log.owns.size(), 1u);
  EXPECT_EQ(log.owns[0].kind, MethodKind::Instance);
  EXPECT_EQ(log.owns[0].types, "void(CGRect)");
  ASSERT_EQ(log.sends.size(), 1u);
  EXPECT_EQ(log.sends[0].selector, "setFrame:display:");
  EXPECT_EQ(log.unreadable, std::vector<std::string>{"sent NSWindow close void()"});
}
