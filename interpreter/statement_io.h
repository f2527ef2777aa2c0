// The working state of the statement that reads or writes a channel (PRINT,
// WRITE, PRINT USING, INPUT, LINE INPUT, GET, PUT, DEBUGPRINT), in one record.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "interpreter/element_ref.h"
#include "interpreter/file_table.h"

constexpr std::uint32_t print_format_size = 256;
constexpr std::uint32_t input_source_size = 256;

// The number format in effect: PRINT's default or PRINTFORMAT$$, a USING
// format, or WRITE's. STR$ and FORMAT$ set it for their own work and put the
// whole of it back.
struct print_format_state {
  char text[print_format_size] = "%13.6g";
  int using_active = 0;  // a USING format is in effect
  int is_default = 0;    // load_printformat fell back to the default
};

// Everything a channel statement works with besides the channel's own line.
// A statement run inside another (from a function in one of its operands)
// saves this record and puts it back whole (channel_statement_frame), so a
// new field needs no second list anywhere.
struct statement_io_state {
  int current_channel = 0;  // 0 the screen, 1..number_of_files, or the string target
  int tab_allowed = 0;      // a TAB item is being evaluated
  print_format_state format;
  // PRINT % target$: the variable's value slot and, for an element, the
  // reference that finds it again after user code moved the tables.
  int print_to_string = 0;
  void* print_string_target = nullptr;
  element_ref print_string_element;
  int print_string_assigned = 0;  // the target already took part of an overflowing line
  // INPUT % source$: the text the values come from.
  int input_source_is_string = 0;
  char input_source_string[input_source_size] = {};
};

extern statement_io_state stmt_io;

// Works on another channel for the life of the scope (CLOSE writing out a
// file's last line, EOF probing, an error message going to the screen); the
// statement's own channel comes back when the scope ends.
class current_channel_scope {
 public:
  explicit current_channel_scope(int channel) : saved_(stmt_io.current_channel) { stmt_io.current_channel = channel; }
  ~current_channel_scope() { stmt_io.current_channel = saved_; }
  current_channel_scope(const current_channel_scope&) = delete;
  current_channel_scope& operator=(const current_channel_scope&) = delete;

 private:
  int saved_;
};

// How a statement uses the channel it took.
enum class channel_use : std::uint8_t {
  writes,   // PRINT, WRITE, DEBUGPRINT: builds the channel's output line
  reads,    // INPUT #, LINE INPUT #: reads the channel's pending line
  records,  // GET, PUT: moves a RANDOM record
};

// One frame per channel statement. The common case, no channel statement
// around, saves nothing. A frame opened while another statement runs saves
// that statement's record whole and, when the outer statement writes a
// line, gives the statement inside that channel's line as it stood when the
// outer one took it; closing puts both back, the outer line going on behind
// what the inner statement wrote. The column of the line on the screen or in
// the file is the channel's, not the statement's: when the outer statement
// has already sent its line out (a TAB to the left, an item that did not
// fit), the statement inside starts from the line as it is now, after what
// was sent, and a PRINT to a string starts a line of its own that its
// target takes whole. A reading statement's line and read
// position are the channel's own and are never touched: a statement inside
// that reads the same channel reads on from where the outer one stands.
//
// A run of whole statements inside an expression (a GOSUB-form function
// body) opens a frame of the nested_run kind around all of them. It sets
// the record of the statement it stands in aside and puts it back whole when
// the run ends (a PRINT item's TAB permission, which every statement of the
// run clears), and leaves that statement's line as it is: a CLOSE in the
// body still writes out the text printed so far. A channel statement of the
// run works against the statement outside the run, as if no run stood
// between them, except on a RANDOM record that statement writes: the run
// sets that aside once, its statements (GET, PUT, INPUT #, PRINT #) work on
// it one after the other, and the outer record comes back when the run
// ends. A run inside a run that no channel statement separates
// opens no frame (nested_run_sets_aside): the outer run puts the record
// back anyway.
class channel_statement_frame {
 public:
  enum kind : std::uint8_t { statement, nested_run };
  explicit channel_statement_frame(kind k = statement) : outer_(running_), nested_run_(k == nested_run) {
    running_ = this;
    if (outer_ != nullptr) set_outer_aside();
  }
  ~channel_statement_frame() {
    running_ = outer_;
    if (saved_) restore_outer();
  }
  channel_statement_frame(const channel_statement_frame&) = delete;
  channel_statement_frame& operator=(const channel_statement_frame&) = delete;

  // Whether a nested run starting now has a record to set aside: a channel
  // statement runs directly around it. A run with only another run (or
  // nothing) around it needs no frame of its own.
  static bool nested_run_sets_aside() { return running_ != nullptr && !running_->nested_run_; }

  // The statement now works on channel (its prefix has been read) in the
  // given way: becomes the record's current channel; for a writing
  // statement the channel's line is noted as it stands.
  void take_channel(int channel, channel_use use);
  // The channel reference taken: check it (channel_ref_valid) before each
  // use of the channel after anything that may have run user code.
  channel_ref& channel() { return ref_; }
  // The statement's own TAB item set a column for its next item: a statement
  // inside that prints leaves that column to the next item.
  void note_tab() { tab_set_ = true; }

 private:
  // Where an output line stood: when the statement took it, or as the outer
  // statement had built it when a statement inside began.
  struct line_mark {
    std::uint32_t line_continues = 0;
    std::int32_t column = 0;
    std::int32_t tab_target = -1;
    std::int32_t buffer_length = 0;
    std::uint32_t sends = 0;           // the channel's count of lines sent
    int string_assigned = 0;           // the string target's line: its first part already assigned
  };
  // The outer writing statement's line on its channel, while that channel
  // still holds the same file.
  struct outer_line {
    channel_ref channel;
    line_mark mark;
    std::int32_t zone_width = 0;
    std::string bytes;  // the buffer's bytes (a RANDOM record: the whole record)
  };
  void set_outer_aside();
  void save_outer_line();
  void restore_outer();
  bool writes_line() const { return has_channel_ && use_ == channel_use::writes; }
  bool writes_record() const;  // writes_line, into a RANDOM file's record

  static channel_statement_frame* running_;  // the innermost statement running
  channel_statement_frame* outer_;
  // The channel statement whose record (and line) this frame set aside.
  channel_statement_frame* around_ = nullptr;
  bool nested_run_;
  bool has_channel_ = false;
  bool tab_set_ = false;  // a TAB item of this statement has run
  channel_use use_ = channel_use::writes;
  channel_ref ref_;
  line_mark start_;                             // the line when this statement took it
  std::unique_ptr<statement_io_state> saved_;   // the outer statement's record
  std::unique_ptr<outer_line> saved_line_;      // the outer statement's line, when it writes one
};
