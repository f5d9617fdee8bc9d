// Sends a few messages through the projection with the runtime log on, for
// the log's test to read what it wrote at exit.

#include "frameworks/ObjCRuntime.h"

namespace {

long answer(id, SEL) { return 42; }
void placeAt(id, SEL, CGRect, bool) {}
id make(id cls, SEL) { return objc::msg<id, "new">(cls); }

} // namespace

int main() {
  objc::ClassBuilder builder("RuntimeLogProbe", objc::classNamed<"NSObject">());
  builder.method("answer", &answer).method("placeAt:animate:", &placeAt).classMethod("make", &make);
  Class cls = builder.registerClass();

  id probe = objc::msg<id, "make">(cls);
  objc::msg<long, "answer">(probe);
  objc::msg<long, "answer">(probe);
  objc::msg<void, "placeAt:animate:">(probe, CGRect{{1, 2}, {3, 4}}, true);
  objc::msg<bool, "isKindOfClass:">(probe, cls);
  objc::msg<void, "release">(probe);
  // Nothing answers a message to nil, so there is nothing to note.
  objc::msg<void, "neverSent">(nullptr);
  return 0;
}
