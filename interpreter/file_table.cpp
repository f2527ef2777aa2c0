// The channel table and its two fixed channels.
#include "interpreter/file_table.h"

#include <cstdio>
#include <new>

#include <unistd.h>

#include "session/size_settings.h"
#include "interpreter/errors.h"
#include "interpreter/files.h"
#include "interpreter/run_control.h"
#include "interpreter/serial.h"
#include "interpreter/text_file_cut.h"

namespace {
// The table itself and what the header shows of it read-only: written only
// here.
file_entry* entries = nullptr;
const file_entry* table_start = nullptr;
std::int32_t files_count = 0;
std::int32_t string_target_channel = 1;
std::uint64_t table_generation = 1;
}  // namespace
const file_entry* const& file_table = table_start;
const std::int32_t& number_of_files = files_count;
const std::int32_t& print_string_channel = string_target_channel;
const std::uint64_t& file_table_generation = table_generation;

namespace {
char screen_line_buffer[screen_line_buffer_size];
char string_target_line_buffer[string_target_buffer_size];
}  // namespace

bool channel_in_range(int channel) {
  return file_table != nullptr && channel >= 0 && channel <= number_of_files + 1;
}

channel_ref channel_ref_take(int channel) {
  channel_ref ref;
  ref.channel = channel;
  ref.generation = file_table_generation;
  if (channel >= 1 && channel <= number_of_files && file_table != nullptr) ref.opened_at = file_table[channel].opened_at;
  return ref;
}

bool channel_ref_recheck(channel_ref& ref) {
  const int n = ref.channel;
  if (n < 1 || n > number_of_files || file_table == nullptr) {
    ref.generation = file_table_generation;
    return true;  // the screen and the string target never close
  }
  const file_entry& entry = file_table[n];
  if (entry.handle == 0 || entry.opened_at != ref.opened_at) return false;
  ref.generation = file_table_generation;
  return true;
}

bool file_table_install(int n, const file_entry& opened) {
  if (entries == nullptr || n < 1 || n > number_of_files || entries[n].handle != 0) return false;
  file_entry& entry = entries[n];
  entry = opened;
  if (entry.handle == 0) entry.handle = 1;
  entry.opened_at = ++table_generation;
  return true;
}

bool file_table_close(int n) {
  if (entries == nullptr || n < 1 || n > number_of_files || entries[n].handle == 0) return true;
  file_entry& entry = entries[n];
  bool ok = true;
  switch (entry.mode) {
    case FILE_MODE_INPUT:
    case FILE_MODE_OUTPUT:
    case FILE_MODE_APPEND:
      // Text written by PRINT # may still sit in the stream's buffer: a
      // failure to write it out is told to the caller.
      if (entry.stream != nullptr && entry.mode != FILE_MODE_INPUT && std::fflush(entry.stream) != 0) {
        cut_text_file_to_last_line(entry);  // no piece of a line stays behind
        ok = false;
      }
      if (entry.stream != nullptr && std::fclose(entry.stream) != 0 && entry.mode != FILE_MODE_INPUT) ok = false;
      break;
    case FILE_MODE_SERIAL:
      serial_close(entry);
      break;
    case FILE_MODE_RANDOM:
    case FILE_MODE_OUTPUT_BINARY:
      // A file system that writes back later (NFS, a network share) tells
      // here that records it took were lost. The descriptor is gone either
      // way, so it is never closed twice.
      if (entry.descriptor >= 0 && ::close(entry.descriptor) != 0) ok = false;
      break;
    default:
      if (entry.descriptor >= 0) ::close(entry.descriptor);
      break;
  }
  delete[] entry.line_buffer;
  entry = file_entry{};
  ++table_generation;
  return ok;
}

int file_record_field(int file, std::uint64_t start, std::uint64_t width, char** field) {
  *field = nullptr;
  if (file < 1 || file > number_of_files || file_table == nullptr || file_table[file].handle == 0)
    return err_field_definition_file_number_not;
  const file_entry& entry = file_table[file];
  if (entry.mode != FILE_MODE_RANDOM) return err_field_definition_does_not_refer;
  const std::uint64_t record_length = entry.width > 0 ? static_cast<std::uint64_t>(entry.width) : 0;
  if (start + width > record_length || entry.line_buffer == nullptr || start + width > entry.line_buffer_size)
    return err_attempt_to_read_write_beyond;
  *field = entry.line_buffer + start;
  return 0;
}

void reset_print_channel(int channel) {
  if (!channel_in_range(channel)) return;
  const file_entry& entry = file_table[channel];
  entry.line.line_continues = 0;
  entry.line.column = 0;
  entry.line.tab_target = -1;
  entry.line.buffer_length = 0;
  if (entry.line_buffer != nullptr) entry.line_buffer[0] = 0;
}

int allocate_file_table() {
  if (entries != nullptr) return 0;
  std::uint32_t files = size_settings[SIZE_NUMBER_OF_FILES].current;
  if (files > 10000) files = 10000;  // far above the setting's maximum; bounds the table
  entries = new (std::nothrow) file_entry[files + 2];
  if (entries == nullptr) return report_error(err_unable_to_allocate_storage_for_192);
  table_start = entries;
  files_count = static_cast<std::int32_t>(files);
  string_target_channel = files_count + 1;

  file_entry& screen = entries[0];
  screen.mode = FILE_MODE_OUTPUT;
  screen.width = screen_line_width;
  screen.line.zone_width = default_zone_width;
  screen.line_buffer = screen_line_buffer;
  screen.line_buffer_size = screen_line_buffer_size;
  reset_print_channel(0);

  file_entry& target = entries[print_string_channel];
  target.mode = FILE_MODE_OUTPUT;
  target.width = string_target_width;
  target.line.zone_width = default_zone_width;
  target.line_buffer = string_target_line_buffer;
  target.line_buffer_size = string_target_buffer_size;
  reset_print_channel(print_string_channel);
  return 0;
}

void channels_reset_counts() {
  open_file_count = 0;
  open_file_peak = 0;
}
void channels_close_all() { file_close_all(); }
// The FIELD table is rebuilt by every pre-scan, also the one of a RUN of the
// text already loaded.
void channels_free_fields() { free_field_table(); }
