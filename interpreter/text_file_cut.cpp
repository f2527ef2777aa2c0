// Cutting a text file back to its last whole line after a failed write.
#include "interpreter/text_file_cut.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include "interpreter/file_table.h"

namespace {

// Whether the stream's own descriptor reads its file: OUTPUT opens a
// readable file "w+", APPEND "a+". A file read through another descriptor
// could fail just when it is needed (no descriptor free, the read permission
// taken away), so none is opened here.
bool descriptor_reads(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) == O_RDWR;
}

// The offset just behind the last '\n' among the bytes [floor, size) of the
// file read through fd; floor when there is none; -1 when the file cannot be
// read.
off_t end_of_last_line(int fd, off_t floor, off_t size) {
  char chunk[4096];
  off_t end = size;
  while (end > floor) {
    const off_t start = end - floor > static_cast<off_t>(sizeof chunk) ? end - static_cast<off_t>(sizeof chunk) : floor;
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
  return floor;
}

}  // namespace

void text_file_opened(const file_entry& entry) {
  entry.written = written_text_extent{};
  if (entry.stream == nullptr) return;
  const int fd = fileno(entry.stream);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return;  // a device or a pipe is never cut
  if (entry.mode == FILE_MODE_APPEND) entry.written.whole_lines_end = info.st_size;
  if (!descriptor_reads(fd)) entry.written.line_by_line = 1;
}

bool write_text_file(const file_entry& entry, std::string_view text) {
  if (text.empty()) return true;
  if (std::fwrite(text.data(), 1, text.size(), entry.stream) == text.size()) {
    if (entry.written.line_by_line == 0) return true;
    const void* last = ::memrchr(text.data(), '\n', text.size());
    if (last == nullptr) return true;
    // The file cannot be read back after a failure: its lines go out as they
    // end, so that the end of the last whole one is known here.
    if (std::fflush(entry.stream) == 0) {
      const off_t at = ::ftello(entry.stream);  // behind everything written
      const auto after_line = static_cast<off_t>(text.data() + text.size() - static_cast<const char*>(last) - 1);
      if (at >= after_line && at - after_line > entry.written.whole_lines_end) entry.written.whole_lines_end = at - after_line;
      return true;
    }
  }
  cut_text_file_to_last_line(entry);
  return false;
}

bool cut_text_file_to_last_line(const file_entry& entry) {
  std::FILE* stream = entry.stream;
  if (stream == nullptr) return false;
  __fpurge(stream);  // the bytes that could not be written are lost either way
  std::clearerr(stream);
  const int fd = fileno(stream);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const off_t floor = static_cast<off_t>(entry.written.whole_lines_end);
  off_t keep = floor;
  if (info.st_size <= floor) {
    keep = info.st_size;  // nothing this channel wrote lies behind its last whole line
  } else if (entry.written.line_by_line == 0) {
    // Where the last line end lies is not known without reading: a file that
    // cannot be read stays as it is.
    if (!descriptor_reads(fd)) return false;
    keep = end_of_last_line(fd, floor, info.st_size);
    if (keep < 0) return false;
  }
  if (keep < info.st_size && ::ftruncate(fd, keep) != 0) return false;
  // The next line goes behind the last whole one, not into a gap.
  return std::fseek(stream, 0, SEEK_END) == 0;
}
