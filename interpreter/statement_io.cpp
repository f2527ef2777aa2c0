// The channel statements' working record and the frame that sets it aside
// for a statement run inside another.
#include "interpreter/statement_io.h"

#include <cstring>
#include <string>

#include "interpreter/file_table.h"

statement_io_state stmt_io;

channel_statement_frame* channel_statement_frame::running_ = nullptr;

namespace {

bool is_random_file(const file_entry& f, int channel) {
  return f.mode == FILE_MODE_RANDOM && channel >= 1 && channel <= number_of_files;
}

bool line_channel_is_string(int channel) { return channel == print_string_channel; }

}  // namespace

// Finds the channel statement this frame stands in and sets it aside: a
// run of statements sets aside the statement directly around it, its record
// and the RANDOM record it writes; a statement looks past the runs around
// it.
void channel_statement_frame::set_outer_aside() {
  if (nested_run_) {
    if (outer_->nested_run_) return;
    around_ = outer_;
    saved_ = std::make_unique<statement_io_state>(stmt_io);
    // A RANDOM record that the statement around writes is set aside once for
    // the whole run: the run's statements work on it one after the other.
    if (around_->writes_record()) save_outer_line();
    return;
  }
  around_ = outer_;
  bool in_run = false;
  while (around_ != nullptr && around_->nested_run_) {
    around_ = around_->outer_;
    in_run = true;
  }
  if (around_ == nullptr) return;
  saved_ = std::make_unique<statement_io_state>(stmt_io);
  // A record the run around this statement set aside stays as this
  // statement leaves it, for the run's next statement.
  if (!(in_run && around_->writes_record())) save_outer_line();
}

bool channel_statement_frame::writes_record() const {
  return writes_line() && channel_in_range(ref_.channel) && is_random_file(file_table[ref_.channel], ref_.channel);
}

// When the statement set aside writes a line, that line is saved whole; a
// text line goes back to where it stood when that statement took the
// channel.
void channel_statement_frame::save_outer_line() {
  if (!around_->writes_line() || !channel_in_range(around_->ref_.channel) || !channel_ref_valid(around_->ref_)) return;
  const file_entry& f = file_table[around_->ref_.channel];
  saved_line_ = std::make_unique<outer_line>();
  outer_line& s = *saved_line_;
  s.channel = around_->ref_;
  s.mark = {f.line.line_continues, f.line.column, f.line.tab_target, f.line.buffer_length, f.line.sends,
            stmt_io.print_string_assigned};
  s.zone_width = f.line.zone_width;
  const bool random = is_random_file(f, around_->ref_.channel);
  if (f.line_buffer != nullptr) {
    const std::uint32_t room = line_buffer_room(f);
    std::uint32_t bytes = static_cast<std::uint32_t>(random ? f.width : f.line.buffer_length);
    if (bytes >= room) bytes = room - 1;
    s.bytes.assign(f.line_buffer, bytes);
  }
  // A RANDOM record is one buffer with fixed places: the statement inside
  // finds it as the outer statement has built it so far, so a PUT closes the
  // text printed into it (blanks to the record's end) and writes a whole
  // record, as it would had the two statements run one after the other. The
  // outer record comes back whole afterwards (after a run of statements,
  // once, when the run ends).
  if (random) return;
  // The statement inside starts from the line as the outer one found it, or,
  // when the outer one has sent its line out since, from the line as that
  // left it: what stays in the buffer is the outer statement's own text
  // placed since, and the line stands where that text begins.
  line_mark& start = around_->start_;
  if (f.line.sends != start.sends) {
    std::int32_t sent_to = f.line.column - f.line.buffer_length;
    start = {0, sent_to > 0 ? sent_to : 0, -1, 0, f.line.sends, 0};
  }
  if (line_channel_is_string(around_->ref_.channel)) stmt_io.print_string_assigned = start.string_assigned;
  f.line.line_continues = start.line_continues;
  f.line.column = start.column;
  f.line.tab_target = start.tab_target;
  if (f.line.buffer_length > start.buffer_length) {
    f.line.buffer_length = start.buffer_length;
    if (f.line_buffer != nullptr) f.line_buffer[f.line.buffer_length] = 0;
  }
}

// The outer statement's record back, and its line going on after what the
// statement inside wrote.
void channel_statement_frame::restore_outer() {
  stmt_io = *saved_;
  saved_.reset();
  if (!saved_line_) return;
  const std::unique_ptr<outer_line> owned = std::move(saved_line_);
  const outer_line& s = *owned;
  channel_ref line_channel = s.channel;
  // A channel closed or opened again meanwhile is not written to: the outer
  // statement finds its reference stale and reports it.
  if (!channel_ref_valid(line_channel)) return;
  const file_entry& f = file_table[line_channel.channel];
  line_mark& start = around_->start_;
  line_mark now = s.mark;
  const bool stream = line_channel.channel != print_string_channel && !is_random_file(f, line_channel.channel);
  if (stream) {
    // What the statement inside wrote is on the screen or in the file before
    // the outer statement's line, which goes on from where it left the line;
    // an outer statement that has placed nothing yet goes on as if it had
    // begun there. A TAB of its own still to place is something placed: it
    // moves neither the column nor the buffer, and its target stays.
    if (s.mark.column == start.column && s.mark.buffer_length == start.buffer_length && !around_->tab_set_) {
      now.line_continues = f.line.line_continues;
      now.tab_target = f.line.tab_target;
    }
    now.column = f.line.column + (s.mark.column - start.column);
    if (now.column < 0) now.column = 0;
    if (f.width > 0 && now.column > f.width) now.column = f.width;
    start.column = f.line.column;
    start.line_continues = f.line.line_continues;
    start.tab_target = f.line.tab_target;
  }
  // What the statement inside sent is not the outer statement's.
  start.sends = f.line.sends;
  f.line.line_continues = now.line_continues;
  f.line.column = now.column;
  f.line.tab_target = now.tab_target;
  f.line.buffer_length = now.buffer_length;
  f.line.zone_width = s.zone_width;
  if (f.line_buffer != nullptr && s.bytes.size() < line_buffer_room(f)) {
    std::memcpy(f.line_buffer, s.bytes.data(), s.bytes.size());
    f.line_buffer[s.bytes.size()] = 0;
  }
}

void channel_statement_frame::take_channel(int channel, channel_use use) {
  stmt_io.current_channel = channel;
  has_channel_ = true;
  use_ = use;
  ref_ = channel_ref_take(channel);
  if (!channel_in_range(channel)) return;
  const file_entry& f = file_table[channel];
  start_ = {f.line.line_continues, f.line.column, f.line.tab_target, f.line.buffer_length, f.line.sends,
            stmt_io.print_string_assigned};
}
