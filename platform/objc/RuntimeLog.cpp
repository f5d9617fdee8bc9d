#include "objc/RuntimeLog.h"

#include "objc/Encoding.h"
#include "objc/RuntimeTypes.h"
#include "objc/message.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

namespace {

struct RuntimeLog {
  std::string path;
  std::mutex mutex;
  std::set<std::string> lines;
};

void writeLog();

RuntimeLog *runtimeLog() {
  static RuntimeLog *const log = [] {
    const char *path = std::getenv("FRAMEGLASS_RUNTIME_LOG");
    if (!path || !*path)
      return static_cast<RuntimeLog *>(nullptr);
    auto *created = new RuntimeLog;
    created->path = path;
    std::atexit(writeLog);
    return created;
  }();
  return log;
}

void writeLog() {
  RuntimeLog *log = runtimeLog();
  std::lock_guard lock(log->mutex);
  if (FILE *file = std::fopen(log->path.c_str(), "w")) {
    for (auto &line : log->lines)
      std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
  } else {
    std::fprintf(stderr, "objc: cannot write the runtime log %s\n", log->path.c_str());
  }
}

// A class message's receiver is marked with a + before the class's name.
std::string className(Class cls) { return (cls->meta ? "+" : "") + cls->name; }

void add(std::string line) {
  RuntimeLog *log = runtimeLog();
  if (!log)
    return;
  std::lock_guard lock(log->mutex);
  log->lines.insert(std::move(line));
}

} // namespace

namespace platform {

void recordMethod(Class cls, SEL selector, const char *types) {
  if (!runtimeLog())
    return;
  add(std::string(cls->standIn ? "method " : "own ") + className(cls) + " " +
      sel_getName(selector) + " " + tableNotation(types));
}

void recordClass(Class cls) {
  if (runtimeLog())
    add("class " + cls->name + " " + (cls->superclass ? cls->superclass->name : "nil"));
}

} // namespace platform

extern "C" {

BOOL objc_standin_recordingSends(void) { return runtimeLog() != nullptr; }

void objc_standin_recordSend(id receiver, SEL selector, const char *types) {
  if (!receiver || !runtimeLog())
    return;
  add("send " + className(object_getClass(receiver)) + " " + sel_getName(selector) + " " +
      platform::tableNotation(types));
}
}
