// Memory of work already done on the loaded program text: what a name, an
// expression, a jump's number, a line or a passed-over run at a given offset
// of the text turned out to be. The text stays the source of truth; every
// memo is only a shortcut that must give what scanning the text again gives.
//
// The rules all memos share live here:
// - a memo entry is keyed by the whole text offset and the text's epoch
//   (memo_key), and a hit compares the whole key;
// - remembered work holds while the text's epoch, the tables' generation
//   (interpreter/tables.h: variables, arrays, user functions, FIELDs, name
//   tables) and the modes' generation (rizozira/number_modes.h) are those it
//   was made under, and nothing else is checked when it is used; the
//   generations move only in the writers of what they stand for, and
//   memo_now() is their sum (the stamp);
// - two checks stay at the moment of use, for what no generation can stand
//   for: which user-function call runs (an expression that names a
//   parameter reads the innermost call's, and the same text is evaluated
//   under many calls: calls_agree), and the blocks a passed-over run was
//   recorded among (they depend on the path the run took there);
// - work is remembered under the stamp it began under, and only when the stamp
//   still holds at its end; remembered work that makes calls (a function in
//   a remembered expression) checks the stamp after each call and takes the
//   general road for the rest once it moved;
// - nothing is remembered or recalled while anything watches statements as
//   they run (DEBUG, TRACE, stepping) or during the pre-scan;
// - TOV_NO_MEMO=1 in the environment at start switches every memo off, so
//   that the interpreter takes the general road everywhere. The switch is
//   read only where remembered work begins: here (memo_program_scanned: no
//   text is remembered; memo_body_origin; memo_shortcuts_on) and at the
//   entries of the remembered roads (resolve_name in memo_items.cpp,
//   run_remembered_line and line_record_at in memo_lines.cpp, the
//   remembered statement and condition in remembered_statements.h/.cpp, the
//   watch of passed-over runs in memo_runs.cpp);
// - a user-function body, scanned from a copy of its own (an expression body)
//   or from the line appended behind the program (a GOSUB body), is
//   remembered under offsets of its own: body_text_base plus the body's offset
//   in the pre-scanned text, its first character at column 0. The DEF line's
//   memos, whose columns differ, never meet them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "interpreter/run_position.h"
#include "interpreter/run_state.h"
#include "interpreter/tables.h"
#include "rizozira/number_modes.h"

// The validity stamp: 64 bits, so that it never comes round again.
using memo_stamp = std::uint64_t;

struct memo_state {
  std::uint32_t epoch = 1;       // changes whenever the program text may have changed
  std::uint32_t text_limit = 0;  // offsets below this are the pre-scanned program
  bool off = false;              // every memo switched off (TOV_NO_MEMO=1)
};
extern memo_state memo;

// Switches every memo off or on (start-up reads TOV_NO_MEMO; tests may set it).
void memo_switch_off(bool off);

// The stamp remembered work is made under and checked against: it moves
// whenever the tables' generation or the modes move (both only grow, so
// their sum never comes back to an earlier value).
inline memo_stamp memo_now() { return tables().generation + number_modes().generation; }

// The program text was loaded, replaced or emptied: nothing remembered holds,
// and nothing is remembered again until the next pre-scan has finished.
inline void memo_program_changed() {
  ++memo.epoch;
  memo.text_limit = 0;
}

// The pre-scan has finished over the first length bytes of the text; typed
// lines appended behind them are never remembered (a function body appended
// there is, under the body's own offsets).
inline void memo_program_scanned(std::uint32_t length) { memo.text_limit = memo.off ? 0 : length; }

// Offsets from here up stand for function bodies (no program text is as long).
constexpr std::uint32_t body_text_base = 0x80000000u;

// The origin a user-function body read by the pre-scan is remembered under
// (body_text_base + 1 + its offset in the text), when the text there is the
// body up to the line's end (the copy every call scans); 0 when it is not
// remembered (elsewhere than in the pre-scan, or with the memos off).
std::uint32_t memo_body_origin(const char* body_start, std::size_t length);

// The origin of a line fetched at start behind the pre-scanned text: the
// appended body's when it is that line, else 0 (typed lines are not
// remembered).
inline std::uint32_t appended_line_origin(std::uint32_t start) {
  return start == run_pos.appended_body_line.offset ? run_pos.appended_body_line.origin : 0;
}

// Whether something watches statements as they run, so that every step must
// be taken (and shown) as the text says.
inline bool memo_watched() { return debug_mode || trace_mode || step_mode || prescan_mode; }

// Whether a shortcut that remembers nothing but is switched off with the
// memos (a NEXT that starts its loop's next pass in place) may be taken: the
// memos are on and nothing watches. The off switch turns it off with them,
// so that every program test compares it with the road it shortens.
inline bool memo_shortcuts_on() { return !memo.off && !memo_watched(); }

// A memo key: the text's epoch and 1 + the offset in the text. 0 is no key.
using memo_key = std::uint64_t;

inline memo_key make_memo_key(std::uint32_t epoch, std::uint32_t offset) {
  return (static_cast<memo_key>(epoch) << 32) | (static_cast<memo_key>(offset) + 1);
}

// The key of the text at p in the current line, or 0 when work there may not
// be remembered: the line is not a copy of the pre-scanned text of this
// epoch, or something watches.
inline memo_key memo_key_at(const char* p) {
  if (line_text_origin == 0 || line_text_epoch != memo.epoch || memo_watched()) return 0;
  return make_memo_key(line_text_epoch, line_text_origin - 1 + static_cast<std::uint32_t>(p - line_start));
}

// Whether work remembered under stamp may still be used: nothing changed
// since and nothing watches.
inline bool memo_holds(memo_stamp stamp) { return memo_now() == stamp && !memo_watched(); }

// A table of N (a power of two) memo entries of type T. Entries of nearby
// text offsets sit in nearby slots; a slot answers only for the whole key it
// was stored under. Entries that depend on more than the text carry the stamp
// they were made under and are found only while it holds.
template <class T, std::size_t N>
class memo_table {
  static_assert((N & (N - 1)) == 0, "memo tables have a power-of-two size");

 public:
  // The entry stored under key (with any stamp), or null.
  T* find_text(memo_key key) {
    slot& s = slot_of(key);
    return s.key == key ? &s.value : nullptr;
  }
  // The entry stored under key while the stamp it was made under holds, or null.
  T* find(memo_key key) {
    slot& s = slot_of(key);
    return s.key == key && s.stamp == memo_now() ? &s.value : nullptr;
  }
  // The entry for key, made under stamp (the stamp when the work it records
  // began), to be filled in.
  T& store(memo_key key, memo_stamp stamp) {
    slot& s = slot_of(key);
    s.key = key;
    s.stamp = stamp;
    return s.value;
  }

 private:
  struct slot {
    memo_key key = 0;
    memo_stamp stamp = 0;
    T value{};
  };
  slot& slot_of(memo_key key) { return slots_[static_cast<std::uint32_t>(key) & (N - 1)]; }
  slot slots_[N]{};
};
