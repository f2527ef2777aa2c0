// The output box's buffer and the log file (see output_buffer.h).
#include "frontend/output_buffer.h"

#include <cstring>

#include "session/paths.h"
#include "frontend/settings.h"
#include "session/size_settings.h"
#include "interpreter/output.h"
#include "interpreter/output_channels.h"
#include "ports/text_chars.h"

// The box's text and its size, shared by every function below; the main dialog reads the text from
// here.
output_buffer_state output_buffer;
std::FILE* log_file = nullptr;
unsigned logging_active = 0;
std::time_t start_time = 0;

// Only the first call reads ConsoleBufferSize and reserves that much, so a later change of the
// setting does not resize a buffer already taken. Every call empties the text and sets the limit
// back to the size.
int output_buffer_init() {
  if (!output_buffer.taken) {
    output_buffer.size = static_cast<int>(size_settings[SIZE_CONSOLE_BUFFER_SIZE].current);
    output_buffer.text.reserve(static_cast<std::size_t>(output_buffer.size));
    output_buffer.taken = true;
  }
  output_buffer.text.clear();
  output_buffer.limit = output_buffer.size;
  return 0;
}

int output_buffer_empty() {
  if (!output_buffer.taken) return -1;
  output_buffer.text.clear();
  // output_column is the screen column that output_append_text starts from, so clearing it makes
  // the next converted text begin at column 0.
  output_column = 0;  // the next text starts a fresh line at the top
  return 0;
}

// A lone CR, a lone LF and a CR LF pair each become one CR LF, and column goes back to 0. A byte
// that would stand at column 80 gets a CR LF before it. For example, 85 letters from column 0 give
// 80 letters, CR LF and 5 letters, and column ends at 5.
std::size_t output_convert_text(std::string_view text, int& column, char* out) {
  std::size_t n = 0;
  std::size_t i = 0;
  while (i < text.size() && n < output_work_limit) {
    char c = text[i];
    if (column >= output_line_columns && c != '\r' && c != '\n') {
      out[n++] = '\r';
      out[n++] = '\n';
      column = 0;
      // The break may reach the work limit, and then the byte after it is left for no later call:
      // the rest of text is dropped.
      if (n >= output_work_limit) break;
    }
    if (c == '\r') {
      out[n++] = '\r';
      out[n++] = '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      column = 0;
    } else if (c == '\n') {
      out[n++] = '\r';
      out[n++] = '\n';
      column = 0;
    } else {
      out[n++] = c;
      ++column;
    }
    ++i;
  }
  // A line filled to exactly 80 columns is broken here, so the next call starts at column 0 and
  // not with a break of its own.
  if (column == output_line_columns) {
    out[n++] = '\r';
    out[n++] = '\n';
    column = 0;
  }
  return n;
}

int output_append_text(std::string_view text, output_append_result* result) {
  if (!output_buffer.taken) return -1;
  char work[output_work_size];
  int column = output_column;
  std::size_t n = output_convert_text(text, column, work);
  std::string& box = output_buffer.text;
  bool trimmed = false;
  // The +1 keeps a byte of room below the limit. For example, with a size of 3000 the cut begins
  // at the first LF at or after offset 1000, and everything up to and including it goes. With no
  // LF there, the whole box is emptied.
  if (box.size() + n + 1 >= static_cast<std::size_t>(output_buffer.limit)) {
    // Drop the oldest lines: everything up to the first line end after the
    // first third of the buffer.
    std::size_t from = static_cast<std::size_t>(output_buffer.size / 3);
    std::size_t cut = from < box.size() ? box.find('\n', from) : std::string::npos;
    if (cut == std::string::npos) box.clear();
    else box.erase(0, cut + 1);
    trimmed = true;
  }
  box.append(work, n);
  // The column is stored only once the converted text is in the box, and the next call goes on
  // from it.
  output_column = column;
  if (logging_active) {
    char logged[output_work_size];
    std::size_t m = 0;
    for (std::size_t i = 0; i < n; ++i)
      if (work[i] != '\r') logged[m++] = work[i];
    log_write(std::string_view(logged, m));
  }
  // Once a trim is recorded, added stays empty until the caller clears the record, because the box
  // must then take the whole buffer anew.
  if (result != nullptr) {
    if (trimmed) {
      result->trimmed = true;
      result->added.clear();
    }
    if (!result->trimmed) result->added.append(work, n);
  }
  return 0;
}

std::string output_display_text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    // Lone CR bytes are dropped, which leaves each CR LF as LF.
    if (bytes[i] == '\r') {
      ++i;
      continue;
    }
    const text_char ch = text_char_at(bytes, i);
    if (ch.size > 1) out.append(bytes.substr(i, ch.size));  // valid UTF-8 stays as it is
    else append_utf8(out, ch.code);
    i += ch.size;
  }
  return out;
}

// ---------------------------------------------------------------- log

int log_open() {
  // Returns 0 without doing anything when no log is asked for or one is already open.
  if (!create_log_file || logging_active) return 0;
  std::string full;
  // When the folder and the name cannot be combined, the bare name is opened relative to the
  // current folder.
  if (path_combine(full, log_file_path, log_file_name) < 0) full = log_file_name;
  log_file_full_path = full;
  std::FILE* f = std::fopen(full.c_str(), "w");
  if (f == nullptr) {
    if (WorkingFolderUi* ui = installed_working_folder_ui()) ui->message("Cant open LOG file.", "Error");
    print_text("Cant open LOG file.\n");
    return -1;
  }
  log_file = f;
  logging_active = 1;
  print_text("Log File Opened\n");
  log_write("Tovarelle BASIC Log File\n");
  char stamp[64] = "";
  std::tm local {};
  // When localtime_r fails, the stamp stays empty and the line shows no date. The format ends with
  // its own newline.
  if (localtime_r(&start_time, &local) != nullptr) std::strftime(stamp, sizeof stamp, "%a %b %e %H:%M:%S %Y\n", &local);
  print_format_line("Date & Time = %s", stamp);
  return 0;
}

int log_write(std::string_view text) {
  if (!logging_active || log_file == nullptr || text.empty()) return 0;
  // A short write counts as a failure.
  return std::fwrite(text.data(), 1, text.size(), log_file) != text.size() ? 1 : 0;
}

int log_flush() {
  if (!logging_active || log_file == nullptr) return 0;
  return std::fflush(log_file) != 0 ? 1 : 0;
}

// The state is reset even when no log is open, so calling it twice is harmless.
void log_close() {
  if (logging_active && log_file != nullptr) std::fclose(log_file);
  logging_active = 0;
  log_file = nullptr;
}
