// The waiting states in window mode (INPUT reply, INKEY$ key, stepping pause,
// DELAY): each waits on the front-end port, sees what the host API hands over
// during a wait, and ends on Kill.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "interpreter/host_api.h"
#include "interpreter/input.h"
#include "interpreter/special_names.h"
#include "run_test_support.h"

namespace {

using RunWaitsTest = WindowRunTest;

TEST_F(RunWaitsTest, InputWaitTakesTheReplyHandedOverDuringTheWait) {
  EXPECT_FALSE(host_give_input_reply("too early"));  // nothing waits yet
  port.on_wait = [](int wait) {
    EXPECT_TRUE(host_input_waiting());
    if (wait == 3) {
      EXPECT_TRUE(host_give_input_reply("21"));
    }
  };
  EXPECT_GE(host_run_typed_line("input a : print a * 2"), 0) << port.output;
  EXPECT_EQ(port.waits, 3);
  EXPECT_NE(port.output.find("42"), std::string::npos) << port.output;
  EXPECT_FALSE(host_input_waiting());
}

TEST_F(RunWaitsTest, KeyWaitTakesTheKeyHandedOverDuringTheWait) {
  EXPECT_FALSE(host_give_key('q'));
  port.on_wait = [](int wait) {
    if (wait == 2) {
      EXPECT_TRUE(host_give_key('x'));
    }
  };
  EXPECT_GE(host_run_typed_line("k$ = inkey$"), 0) << port.output;
  EXPECT_EQ(port.waits, 2);
  EXPECT_EQ(eval_string("k$"), "x");
}

// Kill pressed during each kind of wait ends the wait and the run with one
// report of it.
TEST_F(RunWaitsTest, KillEndsEveryWait) {
  const char* const lines[] = {"input a : print 70 + 7", "k$ = inkey$ : print 70 + 7",
                               "print inkey$; 70 + 7", "stop : print 70 + 7"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    port.output.clear();
    port.waits = 0;
    kill_requested = 0;
    step_mode = 0;
    port.on_wait = [](int wait) {
      if (wait == 2) host_request_kill();
    };
    EXPECT_LT(host_run_typed_line(line), 0);
    EXPECT_EQ(port.waits, 2);
    std::size_t kills = 0;
    for (std::size_t at = 0; (at = port.output.find("User interrupted program", at)) != std::string::npos; ++at) ++kills;
    EXPECT_EQ(kills, 1u) << port.output;
    EXPECT_EQ(port.output.find("77"), std::string::npos) << port.output;
    EXPECT_FALSE(host_input_waiting());
    EXPECT_FALSE(host_key_waiting());
  }
}

TEST_F(RunWaitsTest, SteppingPauseWaitsForStepThenContinue) {
  int steps_at_print = -1;
  port.on_wait = [&](int wait) {
    EXPECT_TRUE(host_stepping());
    if (wait == 2) host_request_step();  // runs "print 1", then pauses again
    if (wait == 4) {
      steps_at_print = static_cast<int>(port.output.find("1\n") != std::string::npos);
      host_request_continue();
    }
  };
  EXPECT_GE(host_run_typed_line("stop : print 1 : print 2"), 0) << port.output;
  EXPECT_EQ(port.waits, 4);
  EXPECT_EQ(steps_at_print, 1);
  EXPECT_NE(port.output.find("2\n"), std::string::npos) << port.output;
  EXPECT_FALSE(host_stepping());
}

// LIST typed at a stepping pause shows the program alone: at a pause in the
// program's own lines, and at one inside a GOSUB-form function's body,
// whose line runs appended behind the program while the call lasts.
TEST_F(RunWaitsTest, ListAtAPauseInsideAFunctionBodyShowsTheProgramAlone) {
  const std::string path = testing::TempDir() + "list_in_body.bas";
  std::ofstream(path) << "DEF f(x) = GOSUB 100\r\n"
                         "STOP\r\n"
                         "y = f(1)\r\n"
                         "PRINT \"y =\"; y\r\n"
                         "END\r\n"
                         "100 STOP\r\n"
                         "RETURN x + 1\r\n";
  std::size_t mark = 0;
  std::string outside, inside;
  port.on_wait = [&](int wait) {
    if (wait == 1 || wait == 3) {  // the pause at a STOP: LIST there
      mark = port.output.size();
      EXPECT_TRUE(host_queue_stepping_command("list"));
    } else {
      (wait == 2 ? outside : inside) = port.output.substr(mark);
      host_request_continue();
    }
  };
  EXPECT_EQ(host_run_program_file(path, false), 0) << port.output;
  EXPECT_EQ(port.waits, 4);
  EXPECT_NE(port.output.find("y =            2"), std::string::npos) << port.output;  // the call returned
  EXPECT_NE(outside.find("100 STOP"), std::string::npos) << outside;
  EXPECT_NE(outside.find("RETURN x + 1"), std::string::npos) << outside;
  EXPECT_EQ(outside.find("gosub"), std::string::npos) << outside;
  EXPECT_EQ(inside, outside);
  std::remove(path.c_str());
}

// One Kill while a line typed at a pause waits (INPUT, DELAY) is taken once:
// one report, and the run ends without running the paused statement. At a
// pause inside a GOSUB-form function's body the failed call adds no report
// of its own.
TEST_F(RunWaitsTest, KillDuringALineTypedAtAPauseIsReportedOnce) {
  const std::string path = testing::TempDir() + "kill_typed_at_pause.bas";
  struct Case {
    const char* program;
    const char* typed;
    int call_failures;
  };
  const Case cases[] = {
      {"STOP\r\nPRINT 70 + 7\r\n", "input a", 0},
      {"STOP\r\nPRINT 70 + 7\r\n", "delay 10000", 0},
      {"DEF f(x) = GOSUB 100\r\ny = f(1)\r\nPRINT 80 + 8\r\nEND\r\n"
       "100 STOP\r\nPRINT 70 + 7\r\nRETURN 1\r\n",
       "input a", 0},
      {"DEF f(x) = GOSUB 100\r\ny = f(1)\r\nPRINT 80 + 8\r\nEND\r\n"
       "100 STOP\r\nPRINT 70 + 7\r\nRETURN 1\r\n",
       "k$ = inkey$", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " / " + c.typed);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.program;
    port.output.clear();
    port.waits = 0;
    port.on_wait = [&](int wait) {
      if (wait == 1) {
        EXPECT_TRUE(host_queue_stepping_command(c.typed));
      } else if (wait == 3) {
        host_request_kill();
      }
    };
    host_run_program_file(path, false);
    EXPECT_EQ(port.waits, 3);
    std::size_t kills = 0, call_failures = 0;
    for (std::size_t at = 0; (at = port.output.find("User interrupted program", at)) != std::string::npos; ++at) ++kills;
    for (std::size_t at = 0; (at = port.output.find("Error Return from User-Defined", at)) != std::string::npos; ++at)
      ++call_failures;
    EXPECT_EQ(kills, 1u) << port.output;
    EXPECT_EQ(call_failures, static_cast<std::size_t>(c.call_failures)) << port.output;
    EXPECT_EQ(port.output.find("77"), std::string::npos) << port.output;  // the paused statement
    EXPECT_EQ(port.output.find("88"), std::string::npos) << port.output;  // behind the call
    EXPECT_FALSE(host_is_busy());
    EXPECT_FALSE(host_stepping());
  }
  std::remove(path.c_str());
}

// Kill while INKEY$ waits in a GOSUB-form function's body: the wait's own
// report once, and the failed call adds none of its own; nothing behind the
// call runs.
TEST_F(RunWaitsTest, KillDuringAKeyWaitInsideAFunctionBody) {
  const std::string path = testing::TempDir() + "kill_key_in_body.bas";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      << "DEF f(x) = GOSUB 100\r\ny = f(1)\r\nPRINT 80 + 8\r\nEND\r\n100 k$ = inkey$\r\nPRINT 70 + 7\r\nRETURN 1\r\n";
  port.on_wait = [](int wait) {
    if (wait == 1) host_request_kill();
  };
  host_run_program_file(path, false);
  auto count = [&](const char* text) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = port.output.find(text, at)) != std::string::npos; ++at) ++n;
    return n;
  };
  EXPECT_EQ(count("User interrupted program"), 1u) << port.output;
  EXPECT_EQ(count("Error Return from User-Defined"), 0u) << port.output;
  EXPECT_EQ(port.output.find("77"), std::string::npos) << port.output;
  EXPECT_EQ(port.output.find("88"), std::string::npos) << port.output;
  EXPECT_FALSE(host_is_busy());
  EXPECT_FALSE(host_key_waiting());
  std::remove(path.c_str());
}

TEST_F(RunWaitsTest, StepDuringInputWaitTurnsSteppingOn) {
  port.on_wait = [](int wait) {
    if (wait == 1) host_request_step();
    if (wait == 2) host_give_input_reply("5");
    if (wait == 3) host_request_continue();  // the pause before "print"
  };
  EXPECT_GE(host_run_typed_line("input a : print a"), 0) << port.output;
  EXPECT_EQ(port.waits, 3);
  EXPECT_NE(port.output.find("User interrupted program at offset"), std::string::npos) << port.output;
}

TEST_F(RunWaitsTest, DelayWaitsWithTheRemainingTimeAndEndsOnKill) {
  port.on_wait = [](int wait) {
    if (wait == 3) host_request_kill();
  };
  auto start = std::chrono::steady_clock::now();
  EXPECT_LT(host_run_typed_line("delay 10000 : print 7"), 0);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::seconds(5));
  EXPECT_EQ(port.waits, 3);
  EXPECT_GT(port.last_wait_timeout_ms, 0);
  EXPECT_LE(port.last_wait_timeout_ms, 10000);
  EXPECT_TRUE(reported("User interrupted program")) << port.output;
}

TEST_F(RunWaitsTest, DelayEndsWhenItsTimeHasPassed) {
  auto start = std::chrono::steady_clock::now();
  EXPECT_GE(host_run_typed_line("delay 30 : print 7"), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
  EXPECT_NE(port.output.find("7\n"), std::string::npos) << port.output;
}

}  // namespace
