// The statement loop's window-mode hooks: pumping before every statement,
// Kill, and the enabling of the Step button.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

#include "platform/console.h"
#include "run_test_support.h"
#include "tests/support/test_files.h"

namespace {

class RunControlTest : public WindowRunTest {
 protected:
  void load_text(const std::string& text) {
    std::string path = test_temp_path("run_control_test", "run.bas");
    std::ofstream(path, std::ios::binary) << text;
    source_file_path = path;
    ASSERT_EQ(load_program_file(0), 0);
    ASSERT_EQ(prescan_program(), 0);
  }
  int run_typed(const std::string& line) {
    point_at(line);
    int kind = classify_command_line();
    return kind == 1 ? run_typed_line() : kind;
  }
};

TEST_F(RunControlTest, RunQuitWhilePumpingEndsTheRunAsKill) {
  load_text("10 x = x + 1\r\ngoto 10\r\n");
  port.pumps = 0;  // the pre-scan pumped too
  port.quit_after_pumps = 25;
  EXPECT_LT(run_typed("goto 10"), 0);
  EXPECT_TRUE(reported("User interrupted program"));
  EXPECT_EQ(port.pumps, 25);
  EXPECT_EQ(program_ended, 1);
  EXPECT_EQ(step_mode, 0);
  // One pump before each statement: 24 statements ran, the 12th "x = x + 1" last.
  EXPECT_EQ(eval_double("x"), 12.0);
}

TEST_F(RunControlTest, RunPumpsAndEnablesStepOnceAfterARequest) {
  load_text("print 1: print 2\r\n");
  EXPECT_LT(run_typed("gosub 5"), 0);  // no such number: nothing of the program ran
  EXPECT_TRUE(reported("Statement number not found."));
  port.events.clear();
  port.pumps = 0;
  port.output.clear();
  run_pos.program_offset = 0;
  run_step_needs_enable = 1;  // as after a step request, which may disable Run/Step
  EXPECT_GE(run_program_lines(), 0);
  EXPECT_EQ(port.output, "1\n2\n");
  EXPECT_EQ(port.pumps, 2);
  // Enabled again after the first statement; not again while nothing asked
  // for a step.
  int step_enables = 0;
  for (const std::string& event : port.events) step_enables += event == "enable 1049 1";
  EXPECT_EQ(step_enables, 1);
  EXPECT_EQ(run_step_needs_enable, 0);
}

TEST_F(RunControlTest, RunLeavesNoLineOfItsOwnForLaterReports) {
  load_text("print 1\r\nx = 2\r\n");
  run_pos.program_offset = 0;
  EXPECT_GE(run_program_lines(), 0);
  EXPECT_EQ(line_start, nullptr);
  EXPECT_EQ(scan_pointer, nullptr);
  // A report made after the run, as the desktop's folder checks make one,
  // shows no line: the run's line buffer is gone.
  port.output.clear();
  report_error(err_invalid_statement);
  EXPECT_TRUE(reported_code(err_invalid_statement));
  EXPECT_EQ(port.output.find("x = 2"), std::string::npos) << port.output;
  EXPECT_EQ(port.output.find('*'), std::string::npos) << port.output;
}

// An ending signal in console mode is handed over on every pass of the line
// loop, also on passes that run no statement (blank lines here).
int faults_handed_over = 0;
void count_fault(console_fault) { ++faults_handed_over; }

TEST_F(RunControlTest, RunPassWithoutStatementHandsOverAnEndingSignal) {
  load_text("\r\n\r\n\r\n");
  // The test process's own signal handling is put back afterwards.
  const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
  struct sigaction saved[4] = {};
  for (int i = 0; i < 4; ++i) sigaction(signals[i], nullptr, &saved[i]);
  console_catch_faults(count_fault);
  faults_handed_over = 0;
  console_interrupt_flag = SIGTERM;
  run_pos.program_offset = 0;
  run_program_lines();
  console_interrupt_flag = 0;
  console_catch_faults(nullptr);
  for (int i = 0; i < 4; ++i) sigaction(signals[i], &saved[i], nullptr);
  EXPECT_GE(faults_handed_over, 1);
}

}  // namespace
