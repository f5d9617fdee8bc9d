#include "ApplePthreads.h"

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace macho {
namespace {
// libSystem's signatures of a statically initialised mutex and condition.
constexpr long kMacMutexInitializer = 0x32AAABA7;
constexpr long kMacConditionInitializer = 0x3CB0B1BB;
// What these shims write once they have made the glibc object.
constexpr long kMade = 0x676C69626321;
constexpr long kMaking = 1;

// libSystem's pthread_mutex_t and pthread_cond_t begin with the signature;
// the glibc object made for one is held in the word after it.
struct MacObject {
  std::atomic<long> signature;
  void *made;
};

template <class Native, class Init> Native *nativeOf(void *object, long initializer, Init init) {
  auto *mac = static_cast<MacObject *>(object);
  long seen = mac->signature.load(std::memory_order_acquire);
  while (seen != kMade) {
    if (seen == initializer &&
        mac->signature.compare_exchange_weak(seen, kMaking, std::memory_order_acquire)) {
      auto *native = static_cast<Native *>(std::calloc(1, sizeof(Native)));
      if (!native || init(native)) {
        std::fprintf(stderr, "Mach-O loader: could not make a glibc object for %p\n", object);
        std::abort();
      }
      mac->made = native;
      mac->signature.store(kMade, std::memory_order_release);
      break;
    }
    if (seen != initializer && seen != kMaking) {
      std::fprintf(stderr, "Mach-O loader: %p is no initialised libSystem mutex or condition\n",
                   object);
      std::abort();
    }
    seen = mac->signature.load(std::memory_order_acquire);
  }
  return static_cast<Native *>(mac->made);
}

pthread_mutex_t *mutexOf(void *mutex) {
  return nativeOf<pthread_mutex_t>(mutex, kMacMutexInitializer, [](pthread_mutex_t *m) {
    return pthread_mutex_init(m, nullptr);
  });
}

pthread_cond_t *conditionOf(void *condition) {
  return nativeOf<pthread_cond_t>(condition, kMacConditionInitializer,
                                  [](pthread_cond_t *c) { return pthread_cond_init(c, nullptr); });
}

// Attributes have libSystem's layout too; the libraries pass none.
int mutexInit(void *mutex, const void *attributes) {
  if (attributes)
    return EINVAL;
  static_cast<MacObject *>(mutex)->signature.store(kMacMutexInitializer);
  mutexOf(mutex);
  return 0;
}
int mutexLock(void *mutex) { return pthread_mutex_lock(mutexOf(mutex)); }
int mutexTrylock(void *mutex) { return pthread_mutex_trylock(mutexOf(mutex)); }
int mutexUnlock(void *mutex) { return pthread_mutex_unlock(mutexOf(mutex)); }

template <class Native, class Destroy> int destroy(void *object, Destroy destroyNative) {
  auto *mac = static_cast<MacObject *>(object);
  if (mac->signature.load() != kMade)
    return 0;
  int failed = destroyNative(static_cast<Native *>(mac->made));
  if (!failed) {
    std::free(mac->made);
    mac->signature.store(0);
  }
  return failed;
}
int mutexDestroy(void *mutex) { return destroy<pthread_mutex_t>(mutex, pthread_mutex_destroy); }

int conditionInit(void *condition, const void *attributes) {
  if (attributes)
    return EINVAL;
  static_cast<MacObject *>(condition)->signature.store(kMacConditionInitializer);
  conditionOf(condition);
  return 0;
}
int conditionWait(void *condition, void *mutex) {
  return pthread_cond_wait(conditionOf(condition), mutexOf(mutex));
}
int conditionTimedwait(void *condition, void *mutex, const timespec *until) {
  return pthread_cond_timedwait(conditionOf(condition), mutexOf(mutex), until);
}
int conditionSignal(void *condition) { return pthread_cond_signal(conditionOf(condition)); }
int conditionBroadcast(void *condition) { return pthread_cond_broadcast(conditionOf(condition)); }
int conditionDestroy(void *condition) {
  return destroy<pthread_cond_t>(condition, pthread_cond_destroy);
}

// libSystem's pthread_key_t is a word; glibc's half of one.
int keyCreate(unsigned long *key, void (*destructor)(void *)) {
  pthread_key_t made;
  int failed = pthread_key_create(&made, destructor);
  if (!failed)
    *key = made;
  return failed;
}
void *keyGet(unsigned long key) { return pthread_getspecific(static_cast<pthread_key_t>(key)); }
int keySet(unsigned long key, const void *value) {
  return pthread_setspecific(static_cast<pthread_key_t>(key), value);
}

template <class F> void *address(F *function) { return reinterpret_cast<void *>(function); }
} // namespace

void addPthreadShims(ShimTable &table) {
  auto &s = table.symbols;
  s["_pthread_mutex_init"] = address(&mutexInit);
  s["_pthread_mutex_lock"] = address(&mutexLock);
  s["_pthread_mutex_trylock"] = address(&mutexTrylock);
  s["_pthread_mutex_unlock"] = address(&mutexUnlock);
  s["_pthread_mutex_destroy"] = address(&mutexDestroy);
  s["_pthread_cond_init"] = address(&conditionInit);
  s["_pthread_cond_wait"] = address(&conditionWait);
  s["_pthread_cond_timedwait"] = address(&conditionTimedwait);
  s["_pthread_cond_signal"] = address(&conditionSignal);
  s["_pthread_cond_broadcast"] = address(&conditionBroadcast);
  s["_pthread_cond_destroy"] = address(&conditionDestroy);
  s["_pthread_key_create"] = address(&keyCreate);
  s["_pthread_getspecific"] = address(&keyGet);
  s["_pthread_setspecific"] = address(&keySet);
}

} // namespace macho
