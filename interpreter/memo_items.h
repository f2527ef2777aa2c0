// The item memo: what a name at a place in the program text turned out to
// be, and the road that takes an item from it. Private to the scanner files
// (scanner.cpp, memo_items.cpp).
#pragma once
#include "interpreter/scanner.h"

#include "interpreter/temp_levels.h"
#include "interpreter/folded_names.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "interpreter/errors.h"
#include "interpreter/expression.h"
#include "interpreter/conversions.h"
#include "interpreter/file_table.h"
#include "interpreter/files.h"
#include "interpreter/functions.h"
#include "interpreter/keywords.h"
#include "interpreter/output.h"
#include "interpreter/debugging.h"
#include "interpreter/memo.h"
#include "interpreter/remembered_statements.h"
#include "interpreter/short_copy.h"
#include "interpreter/special_names.h"
#include "interpreter/run_state.h"
#include "interpreter/scan_state.h"
#include "interpreter/temp_levels.h"
#include "interpreter/user_functions.h"
#include "rizozira/long_functions.h"
#include "rizozira/long_number.h"

namespace scan_road {

// What get_item found for a name, kept by its folded text so that a name
// met again costs one hash instead of a search of the keyword tables, the
// arrays and the variables. What an entry knows holds under the memo stamp it
// was found under (memo.h: every change of those tables moves it), so an
// answer is always what a fresh search gives.
struct name_resolution {
  std::uint64_t key[3];   // folded name, zero-padded (0 in key[0]: empty)
  memo_stamp stamp;       // memo_now() when the parts below were found
  name_tokens tokens;
  std::int32_t array;     // first array of the name, -1 none, unknown_index not looked for
  std::int32_t variable;  // first variable of the name, -1 none, unknown_index not looked for
};
constexpr std::int32_t unknown_index = -2;

// The entry for name (found or newly taken), or null for a name too long to
// keep or with the memos off. The entry's tokens are current. The entry of
// the item scanner's remembered road: the memos' off switch is read here.
name_resolution* resolve_name(std::string_view name);
// lookup_name_tokens through a cache of recent names.
name_tokens cached_name_tokens(std::string_view name);
// find_array and find_variable through the entry (null: a search).
int resolved_array(name_resolution* entry, std::string_view name);
int resolved_variable(name_resolution* entry, std::string_view name);

// ---- steps of the general road the remembered road reuses (scanner.cpp)

constexpr int user_function_token = FUNC_USER_FUNCTION;  // "****": never a scanned name
extern int field_resolution_depth;  // > 0 while a FIELD's string variable is being found

// The scan helpers get_item uses on every item (inline in scanner.h).
inline std::uint32_t scan_column_here() { return scan_column(); }
inline char skip_blanks_here() { return skip_blanks(); }
inline char peek_nonblank_here() { return peek_nonblank(); }

int token_item(expr_item& item, std::uint32_t type, std::int64_t token);
int take_result(expr_item& item, int result);
int call_function(expr_item& item, int token, const char* name, int definition = -1);
int fetch_predefined(expr_item& item, int index);
// A value slot of the given type into the item and accumulators.
int fetch_slot(expr_item& item, const value_slot& slot, std::uint32_t type, int flags, bool from_temp,
               bool integer_cut);
void set_element_name(const char* name, int count, const double* subscripts);
int array_element(expr_item& item, int array_index, int flags);

// ------------------------------------------------------------ item memo
//
// What a name at a given offset of the pre-scanned program text turned out to
// be, so that running the same statement again skips the scan of the name and
// the search of the tables. An entry holds only under the memo stamp it was
// made under (memo.h: the keyword tables, the user functions, the arrays and
// the variable table unchanged); FIELD variables are looked for as before,
// and so are user-function parameters, unless the innermost call runs the
// definition a parameter was found in (its position in it is kept) or no
// definition has a parameter named like the variable found. Skip mode uses
// it: none of the answers it keeps depends on skipping (a name that is not
// found, which skipping treats apart, is never kept).

enum memo_kind : std::uint8_t {
  MEMO_EMPTY = 0,
  MEMO_TOKEN,          // a keyword item (token_item)
  MEMO_PREDEFINED,     // a predefined variable's value
  MEMO_FUNCTION,       // a built-in function call
  MEMO_USER_FUNCTION,  // a user-defined function call
  MEMO_VARIABLE,       // a simple variable
  MEMO_ELEMENT,        // an array element
  MEMO_PARAMETER,      // a parameter of the running user-function call
};

struct item_memo {
  // Token, variable, array or user-function index; for a parameter, the
  // index of the definition of the innermost call it belonged to (-1: an
  // outer call's).
  std::int32_t index = 0;
  std::uint32_t item_type = 0;  // for a parameter, its position in the definition
  std::uint16_t flags = 0;
  std::uint8_t length = 0;  // of the name
  std::uint8_t kind = MEMO_EMPTY;
  bool flagged = false;     // the answer holds under these flags only
  char after = 0;           // char_after_name
  bool unhidden = false;    // a variable no definition has a parameter named like
};

// The flags the memo serves: plain evaluation, statement start, lists.
constexpr int memo_flags = GI_IN_PARENS | GI_LIST | GI_STATEMENT_START;

// The key of the item at scan_pointer, or 0 when it may not be remembered.
inline memo_key item_key(int flags) {
  if ((flags & ~memo_flags) || field_resolution_depth) return 0;
  return memo_key_at(scan_pointer);
}

// What the name resolution decided, noted by the steps that decide.
struct memo_note {
  std::uint8_t kind = MEMO_EMPTY;
  bool flagged = false;
  std::int32_t index = 0;
  std::uint32_t item_type = 0;
};

extern memo_table<item_memo, 8192> item_memos;

// Stores what the name at key turned out to be, found under stamp (the
// memo stamp when get_item began: a call made since may have changed it).
void memo_store(memo_key key, memo_stamp stamp, const memo_note& note, int flags, std::size_t length);

// The entry for key when it still holds under these flags, else null.
// (No variable, array or user function was added, erased or reset since the
// entry was made: an index it holds stands where it stood.)
inline const item_memo* memo_find(memo_key key, int flags) {
  const item_memo* entry = item_memos.find(key);
  if (!entry || (entry->flagged && entry->flags != flags)) return nullptr;
  switch (entry->kind) {
    case MEMO_TOKEN:
    case MEMO_PREDEFINED:
    case MEMO_FUNCTION:
    case MEMO_USER_FUNCTION:
    case MEMO_ELEMENT:
    case MEMO_PARAMETER:
    case MEMO_VARIABLE:  // (kept only while no FIELD is defined: memo_store)
      return entry;
    default:
      return nullptr;
  }
}


constexpr int memo_missed = -100000;  // not an error code: the name is scanned again

// The name a memo entry was made for, at scan_pointer, into current_name;
// the scanner behind it.
[[gnu::always_inline]] inline void take_remembered_name(const item_memo& memo) {
  const std::size_t length = memo.length;
  copy_short(current_name, scan_pointer, length);
  current_name[length] = '\0';
  scan_pointer += length;
  char_after_name = memo.after;
}

// The item a memo entry describes, taken as get_item would take it: the name
// is passed over, and the same step that found it first runs again with the
// index it found. memo_missed when the entry is not of a kind kept.
int remembered_item(expr_item& item, const item_memo& memo, int flags, bool name_unused);

}  // namespace scan_road
