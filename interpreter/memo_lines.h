// The line memo: what is known of a line of the pre-scanned text (where it
// ends, its length, its statement number, where its first statement starts),
// and the road of the line loop that enters such a line's first statement
// directly. Entries depend on the text alone; lines of other texts (typed
// lines, function bodies) are not kept.
#pragma once
#include <cstdint>

struct line_record {
  std::uint32_t end = 0;           // offset behind the line's LF
  std::int32_t length = -1;        // its text without the line end; -1 not known yet
  std::int32_t number_found = -1;  // get_statement_number's 0 or 1; -1 not known yet
  std::uint32_t number = 0;
  std::uint32_t number_end = 0;  // column behind the number
  // Where the line's first statement is read from (behind the number and a
  // ":" when it has a number), for a line that holds a statement; -1
  // otherwise or not known yet.
  std::int32_t statement_column = -1;
};

// What the line loop does with the line at program_offset.
enum class remembered_line : std::uint8_t {
  general,  // nothing remembered serves: fetch and run the line the long way
  ran,      // the line ran from its record; its result is given
  passed,   // a loop body resumes on the next line: this line has nothing left to run
};

// Entry of the remembered road of the line loop, for the line at
// program_offset: runs it from its record (its text into buffer, the scan
// state on it, its number, its statements from the first) when it is next to
// run from its start with nothing passed over and nothing watching, or passes
// over a loop's own line when its body starts on the next line. next is the
// offset behind the line; result is what process_statement_line would give.
remembered_line run_remembered_line(char* buffer, int& result, std::uint32_t& next);

// Entry of the general road: the record of the line at offset of the
// pre-scanned text, found or made (end known; its other parts are filled by
// the general road as it reads them), or null where the line may not be
// remembered. A fetched line's record is found without a second search.
line_record* line_record_at(std::uint32_t offset);
