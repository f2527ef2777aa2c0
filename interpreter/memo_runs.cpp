// The remembered road of statements passed over: a run of them, remembered
// by where it starts, put behind at once (memo_runs.h).
#include "interpreter/memo_runs.h"

#include <cstring>

#include "interpreter/control_flow.h"
#include "interpreter/memo.h"
#include "interpreter/run_state.h"
#include "interpreter/scan_state.h"
#include "interpreter/scanner.h"
#include "interpreter/user_functions.h"
#include "interpreter/variables.h"

bool passed_over_assignment = false;

namespace {

// ------------------------------------------------------------ passed-over runs
//
// A run of statements passed over to the end of a line (the rest of a false
// IF's line, a loop's body after its last pass) is remembered by where it
// starts, once it has been passed over whole with every statement but the
// last an assignment to a variable or an element. Passing over such an
// assignment changes nothing but the scan state and the peak of the
// temporary strings. So when the same run is passed over again under the
// same tables and blocks, the scan state it left before its last statement is
// put back, the peak is raised as the run raised it, and only the last
// statement is passed over anew (it leaves the state it leaves). Not used
// while DEBUG, TRACE or stepping show what happens.

// A run holds under the memo stamp it was passed over under: the tables its
// assignments read unchanged.
struct skipped_run {
  bool replayable = false;  // else the run was watched once and did not qualify
  block_state blocks_at_start{};
  std::uint32_t last_column = 0;  // where the last statement starts in the line
  std::uint32_t peak_rise = 0;    // above the level at the start
  scan_results before_last;  // (what passing over an assignment may change)
};

memo_table<skipped_run, 256> skipped_runs;

bool same_blocks(const block_state& a, const block_state& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The key of a run starting at scan_pointer, or 0 when runs may not be
// remembered here.
memo_key skipped_run_key() {
  if (!no_execute || user_call_chain != nullptr) return 0;
  return memo_key_at(scan_pointer);
}

// What is known of the run at key under the current stamp and blocks.
enum run_memory { RUN_UNKNOWN, RUN_REPLAYED, RUN_NOT_REPLAYABLE };

// Passes over the run at key as remembered: the scan state before its last
// statement, the peak, and the scanner on the last statement (RUN_REPLAYED).
// RUN_NOT_REPLAYABLE when the run was watched under the same stamp and
// blocks and did not qualify (watching it again would find the same);
// RUN_UNKNOWN when nothing holds for it.
run_memory replay_skipped_run(memo_key key) {
  const skipped_run* found = skipped_runs.find(key);
  if (!found || !same_blocks(found->blocks_at_start, blocks)) return RUN_UNKNOWN;
  if (!found->replayable) return RUN_NOT_REPLAYABLE;
  const skipped_run& run = *found;
  const std::uint64_t reach = static_cast<std::uint64_t>(temp_strings_used) + run.peak_rise;
  if (reach > temp_strings_size) return RUN_UNKNOWN;
  run.before_last.restore();
  if (reach > temp_strings_peak) temp_strings_peak = static_cast<std::uint32_t>(reach);
  scan_pointer = line_start + run.last_column;
  return RUN_REPLAYED;
}

// Watches a run being passed over for the first time and remembers it when
// it qualifies.
class skipped_run_recorder {
 public:
  bool active() const { return active_; }

  void abandon() {
    if (active_) stop();
  }

  void start(memo_key key) {
    key_ = key;
    stamp_ = memo_now();
    blocks_at_start_ = blocks;
    base_ = temp_strings_used;
    saved_peak_ = temp_strings_peak;
    temp_strings_peak = temp_strings_used;  // to see how far the run raises it
    statements_ = 0;
    all_assignments_ = true;
    active_ = true;
  }

  // Before each statement: the scan state the statements so far left. False
  // when the run no longer qualifies (the watch then ends).
  bool before_statement() {
    if (!no_execute) {
      stop();
      return false;
    }
    before_last_.take();
    last_column_ = static_cast<std::uint32_t>(scan_pointer - line_start);
    rise_before_last_ = temp_strings_peak - base_;
    return true;
  }

  void after_statement() {
    all_before_last_ = all_assignments_;
    all_assignments_ = all_assignments_ && passed_over_assignment;
    ++statements_;
  }

  // The run reached the end of its line.
  void finish() {
    if (!active_) return;
    if (no_execute && memo_holds(stamp_) && same_blocks(blocks_at_start_, blocks) && temp_strings_used == base_) {
      skipped_run& run = skipped_runs.store(key_, stamp_);
      run.blocks_at_start = blocks_at_start_;
      run.replayable = statements_ >= 2 && all_before_last_;
      if (run.replayable) {
        run.last_column = last_column_;
        run.peak_rise = rise_before_last_;
        run.before_last = before_last_;
      }
    }
    stop();
  }

 private:
  void stop() {
    if (saved_peak_ > temp_strings_peak) temp_strings_peak = saved_peak_;
    active_ = false;
  }

  bool active_ = false;
  memo_key key_ = 0;
  memo_stamp stamp_ = 0;
  block_state blocks_at_start_{};
  std::uint32_t base_ = 0;
  std::uint32_t saved_peak_ = 0;
  std::uint32_t last_column_ = 0;
  std::uint32_t rise_before_last_ = 0;
  int statements_ = 0;
  bool all_assignments_ = true;
  bool all_before_last_ = false;
  scan_results before_last_;
};

// One run is watched at a time (a run nested in it, such as the statements
// of an IF passed over inside it, is not).
skipped_run_recorder run_recorder;

}  // namespace


void passed_over_line::abandon_watch() { run_recorder.abandon(); }

void passed_over_line::watch_before_statement() {
  if (no_execute && !replayed_ && !watching_ && !run_recorder.active() && !memo.off) {
    if (memo_key key = skipped_run_key()) {
      switch (replay_skipped_run(key)) {
        case RUN_REPLAYED:
          replayed_ = true;
          break;
        case RUN_UNKNOWN:
          // Runs are recorded only while no FIELD is defined (a FIELD
          // defined later moves the stamp, so none is replayed then).
          if (tables().field_count > 0) break;
          run_recorder.start(key);
          watching_ = true;
          break;
        case RUN_NOT_REPLAYABLE:
          replayed_ = true;  // passed over statement by statement, unwatched
          break;
      }
    }
  }
  if (watching_ && !run_recorder.before_statement()) watching_ = false;
}

void passed_over_line::watch_after_statement() { run_recorder.after_statement(); }

void passed_over_line::watch_line_ended() {
  run_recorder.finish();
  watching_ = false;
}
