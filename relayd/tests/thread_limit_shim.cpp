// Loaded into a daemon under test with LD_PRELOAD: while the file named by
// THREAD_LIMIT_FILE exists, starting a thread fails with EAGAIN, as it does
// when the system's task limit is reached. Nothing else changes.
#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*body)(void*), void* argument) {
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const auto realCreate = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  const char* limitFile = std::getenv("THREAD_LIMIT_FILE");
  if (limitFile != nullptr && ::access(limitFile, F_OK) == 0) return EAGAIN;
  return realCreate(thread, attributes, body, argument);
}
