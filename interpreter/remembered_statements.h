// Whole statements the statement loop knows: an assignment of a double
// variable or element whose right side and target are made only of remembered
// plain parts (double variables, double elements with plain subscripts,
// numeric literals, parenthesised groups of such parts, + - * / and
// comparisons, ABS, FIX, INT, CINT and SGN,
// LEN, ASC and INSTR of texts and of one CHR$, LEFT$, RIGHT$ or MID$ call)
// runs from what is remembered of it, without reading its items again, once
// it has run on the general road under the same memo stamp. So does the
// assignment of a string variable from a join of string variables, string
// literals and CHR$, LEFT$, RIGHT$ and MID$ calls of such parts, and so is
// the condition of an IF made of plain parts taken (the IF's statements
// behind it then run as before).
//
// Nothing reads the scan state such an assignment leaves (its accumulators,
// the name read last, the slot it names, the error column) before another
// statement replaces it; what the assignment does change besides the target
// is kept: the math error flag cleared, the expression depth reset, the peak
// of the temporary strings raised as reading its items raises it. It runs
// only where nothing could tell the difference: outside any user-function
// call (a GOSUB-form function's caller reads the value its RETURN left in
// the accumulators), not skipping, nothing watching, the memos on. Anything
// the remembered form cannot do exactly (an element out of range, a division
// by zero, a result that is not finite, room short in the temporary strings)
// is left to the general road, which reports it.
#pragma once
#include "interpreter/expression.h"
#include "interpreter/memo.h"
#include "interpreter/scanner.h"
#include "interpreter/user_functions.h"

namespace remembered_detail {

enum statement_kind : std::uint8_t {
  STATEMENT_OTHER,            // runs on the general road
  STATEMENT_DOUBLE_VARIABLE,  // name = plain right side
  STATEMENT_DOUBLE_ELEMENT,   // name(plain subscripts) = plain right side
  STATEMENT_STRING_VARIABLE,  // name$ = join of strings
  STATEMENT_CONDITION,        // IF plain condition THEN, ELSE or GOTO
};

// What is known of the assignment whose target's name starts at a text
// offset, or of the IF condition that starts there, under the stamp it ran
// under. Columns are in the statement's line.
struct statement_memo {
  statement_kind kind = STATEMENT_OTHER;
  std::int32_t variable = 0;         // the target variable's index
  std::int32_t keyword = 0;          // a condition: the token of the keyword that ends it
  std::uint16_t behind_keyword = 0;  // a condition: where that keyword ends
  compiled_item element{};           // the target element (its subscripts in value's)
  // The right side or the condition; the statement ends where it does (at
  // ":" or the line's end behind blanks, or at the condition's keyword).
  compiled_value value;
};

extern memo_table<statement_memo, 4096> statement_memos;

// Runs the assignment known at the statement's start (run_remembered_statement).
bool run_known_statement(const statement_memo& known, int& result);

}  // namespace remembered_detail

// Runs the statement at scan_pointer (an assignment) from what is remembered
// of it, where that may be done: true when it ran, the scanner then standing
// behind it and result its result (0, or the negative code of an error it
// reported, as storing a string may). False, with nothing changed but the
// blanks before the statement passed, otherwise.
// The key run_remembered_statement last found nothing remembered for (0
// when it found something); the statement loop clears it before each
// statement.
extern memo_key unremembered_assignment;

// (Inline: the statement loop tries it before every statement.)
inline bool run_remembered_statement(int& result) {
  // Passed over or inside a call, an assignment is neither run from memory
  // nor remembered; with the memos off nothing is.
  if (memo.off || no_execute || user_call_chain != nullptr) return false;
  const char* p = scan_pointer;
  if (p < line_end && *p == ' ') scan_pointer = p = blanks_passed(p);
  if (p >= line_end) return false;
  const memo_key key = memo_key_at(p);
  if (key == 0) return false;
  const remembered_detail::statement_memo* known = remembered_detail::statement_memos.find(key);
  if (!known) {
    unremembered_assignment = key;
    return false;
  }
  return remembered_detail::run_known_statement(*known, result);
}

// The assignment of a double variable or element whose target's name starts
// at name_at, begun under stamp, ran on the general road to its end: where
// nothing is remembered of it (unremembered_assignment), it is remembered as
// one that may run from memory when it has that form, and otherwise as one
// that may not.
void remember_assignment(const char* name_at, memo_stamp stamp);

// What run_remembered_condition did with the condition at scan_pointer.
enum condition_road {
  CONDITION_TAKEN,    // its truth and keyword were taken from memory
  CONDITION_GENERAL,  // the general road evaluates it; nothing is to be noted
  CONDITION_UNKNOWN,  // the general road evaluates it; note it (remember_condition)
};

// The condition of a running IF, starting at scan_pointer (behind the IF),
// taken from what is remembered of it where that may be done: its truth
// (1 or 0), the token of the keyword that ends it (THEN, ELSE or GOTO) and
// where that keyword ends; the scanner then stands on the keyword.
condition_road run_remembered_condition(int& truth, std::int32_t& keyword, const char*& behind_keyword);

// The condition of a running IF that started at start under stamp, with
// nothing remembered of it, was evaluated on the general road and ended on
// the keyword keyword (its token), which starts at keyword_at and ends at
// behind_keyword: it is remembered as one that may be taken from memory when
// it has that form, and otherwise as one that may not.
void remember_condition(const char* start, memo_stamp stamp, std::int32_t keyword, const char* keyword_at,
                        const char* behind_keyword);
