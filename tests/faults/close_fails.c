// A fault for tests, loaded with LD_PRELOAD: close() and fclose() of a file
// named $TOV_TEST_CLOSE_FAILS close it, then fail with EIO, as a network file
// system reports at close a write-back it lost.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

// Whether fd is open on a file whose name (the last part of its path) is
// the one named by the environment.
static int is_failing_file(int fd) {
  const char* name = getenv("TOV_TEST_CLOSE_FAILS");
  if (name == NULL || name[0] == '\0' || fd < 0) return 0;
  char link[64];
  char path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return 0;
  path[n] = '\0';
  const char* slash = strrchr(path, '/');
  return strcmp(slash != NULL ? slash + 1 : path, name) == 0;
}

// The definition of symbol after this library's (libc's); the caller copies
// the object pointer into a function pointer with memcpy.
static void* next_definition(const char* symbol) { return dlsym(RTLD_NEXT, symbol); }

int close(int fd) {
  int (*real_close)(int) = NULL;
  void* found = next_definition("close");
  memcpy(&real_close, &found, sizeof real_close);
  const int failing = is_failing_file(fd);
  const int result = real_close(fd);
  if (result == 0 && failing) {
    errno = EIO;
    return -1;
  }
  return result;
}

int fclose(FILE* stream) {
  int (*real_fclose)(FILE*) = NULL;
  void* found = next_definition("fclose");
  memcpy(&real_fclose, &found, sizeof real_fclose);
  const int failing = stream != NULL && is_failing_file(fileno(stream));
  const int result = real_fclose(stream);
  if (result == 0 && failing) {
    errno = EIO;
    return EOF;
  }
  return result;
}
