// Cutting a text file back to its last whole line after a failed write.
#include "interpreter/text_file_cut.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <stdio_ext.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The offset just behind the last '\n' among the first size bytes of the file
// read through fd; 0 when there is none; -1 when the file cannot be read.
off_t end_of_last_line(int fd, off_t size) {
  char chunk[4096];
  off_t end = size;
  while (end > 0) {
    const off_t start = end > static_cast<off_t>(sizeof chunk) ? end - static_cast<off_t>(sizeof chunk) : 0;
    const std::size_t want = static_cast<std::size_t>(end - start);
    std::size_t have = 0;
    while (have < want) {
      const ssize_t n = ::pread(fd, chunk + have, want - have, start + static_cast<off_t>(have));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return -1;
      have += static_cast<std::size_t>(n);
    }
    for (std::size_t i = want; i > 0; --i)
      if (chunk[i - 1] == '\n') return start + static_cast<off_t>(i);
    end = start;
  }
  return 0;
}

}  // namespace

bool cut_text_file_to_last_line(std::FILE* stream) {
  if (stream == nullptr) return false;
  __fpurge(stream);  // the bytes that could not be written are lost either way
  std::clearerr(stream);
  const int fd = fileno(stream);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // A file opened for writing only is read back through a descriptor of its own.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  int reader = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
  off_t keep = end_of_last_line(reader >= 0 ? reader : fd, info.st_size);
  if (reader >= 0) ::close(reader);
  if (keep < 0) return false;
  if (keep < info.st_size && ::ftruncate(fd, keep) != 0) return false;
  // The next line goes behind the last whole one, not into a gap.
  return std::fseek(stream, 0, SEEK_END) == 0;
}
