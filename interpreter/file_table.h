// The channel table: channel 0 the screen, 1..number_of_files the numbered
// files a program opens, number_of_files + 1 the PRINT-to-string target.
#pragma once
#include <cstdint>
#include <cstdio>

// Open modes. The numbers are stored in file_entry::mode and tested by the
// statements, so their values are part of the interface.
enum file_mode : std::uint32_t {
  FILE_MODE_INPUT = 0,          // text stream, read
  FILE_MODE_OUTPUT = 1,         // text stream, write (replaces the file)
  FILE_MODE_RANDOM = 2,         // descriptor, fixed-length records
  FILE_MODE_APPEND = 3,         // text stream, "a+"
  FILE_MODE_SERIAL = 4,         // serial port
  FILE_MODE_INPUT_BINARY = 5,   // descriptor, raw bytes in
  FILE_MODE_OUTPUT_BINARY = 6,  // descriptor, raw bytes out
};

constexpr std::int32_t screen_line_width = 80;
constexpr std::int32_t string_target_width = 255;
constexpr std::int32_t default_zone_width = 14;
constexpr std::int32_t default_record_length = 517;  // text files without a given length
constexpr std::uint32_t screen_line_buffer_size = 256;
constexpr std::uint32_t string_target_buffer_size = 300;
constexpr std::uint32_t line_buffer_margin = 300;  // a file's buffer is record length + this

struct serial_port_settings;  // owned by the serial-port code

// What the statements change on an open channel while it stays open: the
// output line being built, the read position of the line being read, the
// records last moved, a serial byte kept by a probe. The rest of an entry
// (what is open, how, its buffer) changes only through this file's
// functions, so the statements see entries read-only, with this part
// writable.
struct channel_line_state {
  std::uint32_t line_continues = 0;  // PRINT: the line stays open after the statement
  std::int32_t column = 0;           // output column (RANDOM: bytes in the record)
  std::int32_t tab_target = -1;      // column the next item is padded to; -1 none
  std::int32_t buffer_length = 0;    // bytes of the output line held in the buffer
  // Counts each time PRINT sent the line's text out (to the screen, the file,
  // the port, or the string target's variable): a statement that began
  // before a send knows its line has moved on since.
  std::uint32_t sends = 0;
  std::int32_t zone_width = default_zone_width;
  const char* position = nullptr;    // next value for INPUT #
  std::uint32_t line_pending = 0;    // INPUT #: a line is in the buffer
  std::int32_t last_get_record = 0;
  std::int32_t last_put_record = 0;
  unsigned char pending_byte = 0;    // serial byte kept by a probe
  std::uint32_t has_pending_byte = 0;
};

// A text file a channel writes (OUTPUT, APPEND): how far a failed write may
// cut it back, so that what the file held before stays whole.
struct written_text_extent {
  std::int64_t whole_lines_end = 0;  // behind the last whole line known in the file (APPEND: its size at OPEN)
  std::uint32_t line_by_line = 0;    // the file cannot be read back: each line end is written out at once
};

// One channel.
struct file_entry {
  std::uint32_t handle = 0;        // 0 = closed; non-zero while open (the object is below)
  FILE* stream = nullptr;          // modes 0, 1, 3
  int descriptor = -1;             // modes 2, 5, 6 and the serial port (4)
  std::uint32_t mode = FILE_MODE_OUTPUT;
  std::int32_t width = 0;            // line width / record length
  char* line_buffer = nullptr;       // the line being built or read, or the RANDOM record
  std::uint32_t line_buffer_size = 0;  // bytes line_buffer holds (room for bounds checks)
  double file_size = 0;              // bytes when opened; 0 for a port or unknown
  serial_port_settings* port_settings = nullptr;
  void* read_overlapped = nullptr;   // serial read state
  void* write_overlapped = nullptr;  // serial write state
  std::uint64_t opened_at = 0;       // file_table_generation when this file was opened
  mutable channel_line_state line;   // the statements' working part (above)
  mutable written_text_extent written;  // text files written: set at OPEN, moved by text_file_cut.cpp
};

// The table, read-only: number_of_files + 2 entries. Only file_table.cpp
// opens, closes and replaces entries; the statements change an entry's
// line (channel_line_state) and the bytes of its buffer. The table's start
// and size are read-only names for values only file_table.cpp sets.
extern const file_entry* const& file_table;
extern const std::int32_t& number_of_files;
extern const std::int32_t& print_string_channel;  // number_of_files + 1

// The file table's generation: every open and every close of a numbered
// channel moves it (file_table_install and file_table_close, the only
// writers). A statement that took a channel and then evaluates something
// that may run user code (a GOSUB-form function can CLOSE and OPEN) holds a
// channel_ref and checks it before each use of the channel.
extern const std::uint64_t& file_table_generation;

struct channel_ref {
  int channel = 0;
  std::uint64_t opened_at = 0;   // the file the channel held when taken
  std::uint64_t generation = 0;  // file_table_generation when last found valid
};

// A reference to channel as it is now (the screen, the string target or a
// numbered file, open or not).
channel_ref channel_ref_take(int channel);
// True while the channel still holds the file it held when the reference
// was taken: the screen and the string target always; a numbered file while
// it has been neither closed nor opened again since.
bool channel_ref_recheck(channel_ref& ref);  // the slow half, after the generation moved
inline bool channel_ref_valid(channel_ref& ref) {
  return ref.generation == file_table_generation || channel_ref_recheck(ref);
}

// Puts opened (a file or port just opened, its buffer allocated with new[])
// in place of the closed entry n and moves the generation. The table owns
// the entry's objects from then on. false (nothing changed) when n is no
// numbered channel or still open.
bool file_table_install(int n, const file_entry& opened);

// Closes entry n's file or port, frees its buffer, leaves the entry closed
// and moves the generation. Returns false when closing a file written as
// text, RANDOM records or OUTPUT BINARY failed (what it wrote last may be
// lost; the caller reports it), else true.
bool file_table_close(int n);

// Allocates the channel table from the NumberOfFiles size setting and sets up
// the screen and string-target channels. Returns 0, or the negative result of
// report_error(err_unable_to_allocate_storage_for_192) when the table cannot be allocated. A second call keeps
// the table it already has.
int allocate_file_table();

// Puts a screen-like channel (0 or the string target) back to its idle state:
// empty line, column 0, no tab target, line closed.
void reset_print_channel(int channel);

// Room of a channel's line buffer (OPEN gives record length + 300 bytes).
inline std::uint32_t line_buffer_room(const file_entry& f) {
  if (f.line_buffer_size != 0) return f.line_buffer_size;
  return static_cast<std::uint32_t>(f.width > 0 ? f.width : 0) + line_buffer_margin;
}

// The bytes of a FIELD starting at start, width long, in the RANDOM record of
// file as the file stands now: 0 and *field set, or the code of the error to
// report (err_field_definition_file_number_not: not open;
// err_field_definition_does_not_refer: not RANDOM;
// err_attempt_to_read_write_beyond: the field ends beyond the record).
int file_record_field(int file, std::uint64_t start, std::uint64_t width, char** field);

// True when channel is a valid index into file_table.
bool channel_in_range(int channel);

// Run housekeeping of the numbered files, for the run driver (OPEN, CLOSE and
// FIELD themselves live in files.cpp): the open-file counts back to 0; every
// file closed; every FIELD definition freed.
void channels_reset_counts();
void channels_close_all();
void channels_free_fields();
