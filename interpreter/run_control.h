// Run control: starting a run, the line and statement loop with its stepping,
// trace and Kill hooks, and the road of a typed command line.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "interpreter/control_flow.h"
#include "interpreter/run_position.h"

// Stepping and interrupt flags shared with the front-end.
extern int step_requested;
// 1 when Run/Step may have been disabled since the statement loop last
// enabled it: only a step request disables it (the button pressed during a
// computation or a key wait), so the loop re-enables it after a statement
// only then, not after every statement.
extern int run_step_needs_enable;
extern int step_banner_pending;
extern int immediate_command_pending;
extern int input_waiting;
extern int command_typed;
// 1 while a line typed in a stepping pause runs: the paused run's text and
// variables stay under it, so RUN and LOAD are refused then.
extern int command_in_pause;
extern int program_running;
extern int messagebox_active;

// Run mode and load state.
enum run_modes : int { RUN_MODE_RUN = 1, RUN_MODE_LOAD_ONLY = 4 };
extern int run_mode;
extern int program_already_loaded;
extern int program_load_failed;

// The line typed while stepping (run by run_immediate_while_stepping).
extern char command_line[256];

// Deepest nesting of FOR, WHILE and GOSUB bodies; deeper nesting ends the run
// with an error instead of exhausting the stack.
constexpr int max_body_nesting = 1000;
extern int body_nesting;

// FOR statements whose passes are running (their control slots and limits
// are in use); CLEAR is refused while any is.
extern int for_loops_running;

union value_slot;

// Reads one console line into buffer (size bytes, at least 2) without its
// LF or CR LF. A line of size - 1 bytes or more is read to its end and
// dropped, so its tail can never run as a line of its own: too_long is set,
// and the buffer keeps its first size - 1 bytes (count of them) for the
// refusal's echo. Returns false at end of input.
bool read_console_command(char* buffer, std::size_t size, std::size_t& count, bool& too_long);

// A program name typed with RUN (or a CHAIN typed at the console): found in
// the working folder (the current directory in console mode), it becomes
// source_file_path and its folder the program folder; the run's start folder
// is the current directory. 0, or a negative code (reported).
int take_typed_program_name(std::string_view text);
// The Run driver: loads (unless program_already_loaded), pre-scans and runs
// source_file_path, following CHAIN. Returns 0 or a negative code.
int run_program();
// A CHAIN typed at the console prompt ended its line with chain_pending set:
// runs the named program (found as RUN finds a typed name) and the programs
// it chains to, as a CHAIN in a program does. 0 when no chain is pending,
// else the run's result.
int run_typed_chain();
// Stepping belongs to a run: once the run is over (or a line typed at the
// idle prompt has run) no pause and no step asked for is left behind, so the
// lines typed next run without waiting, at the console and in the window.
void end_stepping();
// One run of the pre-scanned program; the line loop's result.
int run_loaded_program();
void reset_run_flags();
// Runs lines from program_offset until the text ends; the last line's result
// or a negative code.
int run_program_lines();
// Copies the line at program_offset into buffer (at least 256 bytes) without
// its line end. Returns 0 or the negative code of error 24. An ending signal
// (console mode) is handed over first, and a pending Kill ends the run there
// (error 106, once).
int fetch_program_line(std::uint32_t& length, char* buffer, std::uint32_t& next, std::uint32_t& start);
// The offset behind the line at start (behind its LF, or the text's end).
std::uint32_t line_end_offset(std::uint32_t start);
// The scan state on a line whose text (length bytes) was copied into buffer;
// origin is 1 + the line's offset in the pre-scanned text, or 0 where the
// scanner may not remember its items.
void enter_line_text(char* buffer, std::uint32_t length, std::uint32_t origin);
// A line ends inside an IF while a WHILE opened in it waits for its WEND.
bool while_open_in_if();
int process_statement_line();
int process_statements();
// One statement: 0, 1 (the statement took the rest of the line, or a line
// typed at its pause ended the run) or negative.
int process_statement();
// Runs one line of text given by the caller; failure is the quiet error 6.
int execute_statement_text(const char* text);
// First step for a typed line at line_start..line_end: 1 when the line is to
// run as program text, 0 when it was a command that has run, or negative.
int classify_command_line();
// The typed-line road for statement text at line_start..line_end: appends
// "\r\nend\r\n", the line and "\r\n" to the program, runs it, cuts it off.
// Returns the run's result, or 0 after "Insufficient program file buffer space."
int run_typed_line();
// Offset of the typed line in the program buffer while run_typed_line runs
// it, else no_typed_line; typed_line_end_offset is the offset behind it
// (no_typed_line: up to the buffer's end).
constexpr std::uint32_t no_typed_line = 0xFFFFFFFFu;
extern std::uint32_t typed_line_offset;
extern std::uint32_t typed_line_end_offset;
// True when the statement being executed stands on the typed line (not in the
// program text a typed GOSUB or GOTO reached, nor in the copy of a program
// line a function's GOSUB-form body runs behind it).
bool statement_is_typed();
// A line typed while stepping (in command_line), with the interrupted
// statement's parse state kept. 0, or 1 when the line ended the run (END,
// CHAIN or Kill): the run position is then left at the text's end.
int run_immediate_while_stepping();
