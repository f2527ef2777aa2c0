// A text file whose write failed (a full disk, a file-size limit) is cut back
// to its last whole line, so that a reader never takes a piece of a line for
// a record.
#pragma once
#include <cstdio>

// Drops what stream still holds unwritten, cuts its file after the last line
// end that reached the file (to nothing when none did) and leaves the stream
// writing at the new end, its error state cleared. false when the file could
// not be read back or cut (it is then left as it is).
bool cut_text_file_to_last_line(std::FILE* stream);
