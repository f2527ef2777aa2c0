// A text file whose write failed (a full disk, a file-size limit) is cut back
// to its last whole line, so that a reader never takes a piece of a line for
// a record. The cut takes back only what the channel wrote: the text a file
// held when the channel opened it (APPEND) stays as it was, whole or not.
#pragma once
#include <string_view>

struct file_entry;

// For a text file just opened for OUTPUT or APPEND (entry.stream set): where
// its whole lines end so far (its size for APPEND, 0 for OUTPUT), and
// whether its stream's descriptor reads it back, to find the last line end
// after a failure (OUTPUT opens a file it may read "w+", APPEND "a+"). One
// that cannot be read (no read permission at OPEN) has each line end written
// out at once, so that the end of its last whole line is always known.
void text_file_opened(const file_entry& entry);

// Writes text to the text file of entry. true when it was taken; false when
// the write failed: the file has then been cut back to its last whole line
// (cut_text_file_to_last_line) and the caller reports the failure.
bool write_text_file(const file_entry& entry, std::string_view text);

// Drops what entry's stream still holds unwritten, cuts its file after the
// last line end that reached it, never below entry.written.whole_lines_end
// (to that offset when no line end came behind it), and leaves the stream
// writing at the new end, its error state cleared. false when the file could
// not be read back or cut (it is then left as it is).
bool cut_text_file_to_last_line(const file_entry& entry);
