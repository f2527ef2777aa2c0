// Precision and modes, DEBUG TIMER reports and the DEBUG LONG dump.
#include <cmath>
#include <string>

#include "long_test_support.h"

namespace {

using LongModesTest = LongFixture;

// The rows run in order and each row starts from the previous row's state. A rejected value
// returns -154 and leaves the last accepted precision in place, so 10 leaves the fixture's 50 and
// 1000001 leaves 1000000. The accepted values run from 11 to 1000000, and 12.9 is cut to 12.
TEST_F(LongModesTest, FloatPrecisionLimits) {
  struct Case {
    double n;
    int result;
    int precision_after;
  };
  const Case cases[] = {
      {10, -154, 50},       {11, 0, 11},       {1000000, 0, 1000000}, {1000001, -154, 1000000},
      {12.9, 0, 12},        {NAN, -154, 12},   {INFINITY, -154, 12},  {-50, -154, 12},
      {1e300, -154, 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(long_set_float_precision(c.n), c.result) << c.n;
    EXPECT_EQ(long_precision, c.precision_after) << c.n;
    EXPECT_EQ(long_float_precision, c.precision_after) << c.n;
  }
  // Each rejection in the table reports error 154 to the host, so at least one report must be
  // recorded.
  EXPECT_GT(host.reported(154), 0);

  // FLOAT undoes a temporary raise and leaves integer mode.
  long_precision = 30;
  long_set_integer_mode();
  EXPECT_EQ(long_set_float_precision(5), -154);
  EXPECT_EQ(long_precision, 12);
  EXPECT_EQ(number_modes().integer_mode, 0);

  // Starting a run puts both the precision and the float precision back to 50, whatever the
  // earlier cases left.
  long_modes_run_start();
  EXPECT_EQ(long_precision, 50);
  EXPECT_EQ(long_float_precision, 50);
}

TEST_F(LongModesTest, DebugResetAndRoundModeSwitches) {
  // Every option is set away from its reset value first, so each expectation after the reset shows
  // one flag being restored.
  set_long_old_convert(1);
  long_full_multiply = math_error_ok = long_debug_dump_on = long_peekbcd_on = 1;
  long_round_mode = 0;
  long_lnrat_enabled = 0;
  long_set_timer(LONG_TIMER_MOD, 1);
  long_reset_debug_options();
  EXPECT_EQ(long_round_mode, 1);
  EXPECT_EQ(long_lnrat_enabled, 1);
  EXPECT_EQ(long_full_multiply + number_modes().long_old_convert + math_error_ok + long_debug_dump_on + long_peekbcd_on,
            0);
  EXPECT_EQ(long_timer_flag(LONG_TIMER_MOD), 0);

  // The pi cache holds 3 and all three digit counts are set to 30. Switching to round mode 0 must
  // then empty every cache and zero the first pi block.
  ASSERT_EQ(long_from_int(long_pi_cache, 3), 0);
  long_pi_cache_digits = 30;
  long_e_cache_digits = 30;
  long_ln10_cache_digits = 30;
  long_set_round_mode(0);
  EXPECT_EQ(long_round_mode, 0);
  EXPECT_EQ(long_pi_cache_digits + long_e_cache_digits + long_ln10_cache_digits, 0);
  EXPECT_EQ(long_pi_cache->blocks[0], 0u);
}

TEST_F(LongModesTest, TimerNamesAndReports) {
  // The names are listed in timer-index order, so name i must map to index i.
  const char* names[] = {"atn", "sqr", "longpi", "longe", "sin", "exp", "log", "root",
                         "power", "mult", "div", "factorial", "mod", "half", "convert"};
  for (int i = 0; i < LONG_TIMER_COUNT; ++i) EXPECT_EQ(long_timer_find(names[i]), i) << names[i];
  // Lookup ignores case: "MULT" finds the same index as "mult". An unknown name gives -1.
  EXPECT_EQ(long_timer_find("MULT"), LONG_TIMER_MULT);
  EXPECT_EQ(long_timer_find("foo"), -1);
  // The labels differ in form: the power label shows a quoted caret, and the E label uses a
  // different spacing.
  EXPECT_STREQ(long_timer_labels[LONG_TIMER_POWER], "\"^\"   Calc. Time: ");
  EXPECT_STREQ(long_timer_labels[LONG_TIMER_LONGE], "E  Calc. Time: ");

  long_number* a = make("3");
  long_number* b = make("7");
  long_number* c = long_temp_alloc();
  ASSERT_EQ(long_multiply(a, b, c), 0);
  // With every timer off, a multiply prints nothing. Once the timer is on, the report must start
  // the output and end in " ms.".
  EXPECT_EQ(host.output, "");
  long_set_timer(LONG_TIMER_MULT, 1);
  ASSERT_EQ(long_multiply(a, b, c), 0);
  EXPECT_EQ(host.output.rfind("Mult Calc. Time: ", 0), 0u);
  EXPECT_NE(host.output.find(" ms.\n"), std::string::npos);

  host.clear_output();
  long_set_timer(LONG_TIMER_MULT, 0);
  long_set_timer(LONG_TIMER_DIV, 1);
  long_set_timer(LONG_TIMER_MOD, 1);
  // Mod with the Div and Mod timers on prints both reports, so it passes through the timed
  // division. The Mult timer is off, so no multiply report appears.
  ASSERT_EQ(long_mod(a, b), 0);
  EXPECT_NE(host.output.find("Div Calc. Time: "), std::string::npos);
  EXPECT_NE(host.output.find("Mod Calc. Time: "), std::string::npos);
  EXPECT_EQ(host.output.find("Mult"), std::string::npos);

  host.clear_output();
  long_set_timer(LONG_TIMER_CONVERT, 1);
  // The convert timer also times text input inside make. It covers long_to_double as well, under
  // its own label.
  make("12345678901234567890");
  EXPECT_NE(host.output.find("long_convert_in Time:       "), std::string::npos);
  host.clear_output();
  double value = 0.0;
  ASSERT_EQ(long_to_double(a, 1, &value), 2);
  EXPECT_NE(host.output.find("long-to-double Calc. Time: "), std::string::npos);
}

TEST_F(LongModesTest, DebugDumpLayouts) {
  long_number* n = make("-2.5");
  long_debug_dump("x", n, 1);
  // The dump is off, so nothing is printed even when the full layout (1) is asked for.
  EXPECT_EQ(host.output, "");  // off

  long_debug_dump_on = 1;
  long_debug_dump("x", n, 0);
  // -2.5 is held as one block 25000000 with len 2 and exp 1, that is 0.25 x 10^1 with sign -1.
  EXPECT_EQ(host.output, "\nx   : blks=   1 sign= -1 len=   2 exp=   1, norm=1 25000000 \n");

  // 40 blocks in full: header, the first 8, the skip line, the last 8.
  host.clear_output();
  long_number* big = long_temp_alloc();
  // A hand-built number: 40 blocks of 8 digits gives len 320. Each block holds 10000000 + i so
  // every block can be told apart in the output.
  ASSERT_EQ(long_reserve(big, 320), 0);
  for (int i = 0; i < 40; ++i) big->blocks[i] = static_cast<std::uint32_t>(10000000 + i);
  big->blks = 40;
  big->len = 320;
  big->exp = 5;
  big->norm = 1;
  // The full layout prints blocks 0-7 and blocks 32-39 with a dash line between them, so the 24
  // middle blocks are left out.
  long_debug_dump("sum", big, 1);
  std::string first, last;
  for (int i = 0; i < 8; ++i) first += std::to_string(10000000 + i) + " ";
  for (int i = 32; i < 40; ++i) last += std::to_string(10000000 + i) + " ";
  EXPECT_EQ(host.output, "\nsum : blks=  40 sign= +0 len= 320 exp=   5, norm=1 \n" + first + "\n- - - - - - - -\n" +
                             last + "\n");

  // One line: the header leaves room for three blocks, so the first two and
  // the gap marks fill it.
  host.clear_output();
  long_debug_dump("shf", big, 0);
  EXPECT_EQ(host.output, "\nshf : blks=  40 sign= +0 len= 320 exp=   5, norm=1 10000000 10000001 - - - -  \n");

  // A division reports its shape and its guess statistics.
  host.clear_output();
  long_number* x = make("1");
  long_number* y = make("3");
  long_number* q = long_temp_alloc();
  // A division under the dump prints its operands, the quotient length (8 for 1/3) and its guess
  // counts.
  ASSERT_EQ(long_divide(x, y, q), 0);
  EXPECT_NE(host.output.find("\nop1 : "), std::string::npos);
  EXPECT_NE(host.output.find("quotient length = 8\n"), std::string::npos);
  EXPECT_NE(host.output.find("High guesses = "), std::string::npos);
  host.clear_output();
  set_integer_mode(1);
  x = make("100");
  y = make("7");
  // In integer mode, 100/7 reports 2 quotient blocks and 7 shift digits, and it also dumps the
  // remainder.
  ASSERT_EQ(long_divide(x, y, q), 0);
  EXPECT_NE(host.output.find("quotient blocks = 2, shift digits = 7\n"), std::string::npos);
  EXPECT_NE(host.output.find("\nrem : "), std::string::npos);
  set_integer_mode(0);

  // An addition under DEBUG LONG dumps its shifted operand.
  host.clear_output();
  long_number* c = long_temp_alloc();
  // An addition's first output is the dump of its shifted operand.
  ASSERT_GE(long_add(n, n, c), 0);
  EXPECT_EQ(host.output.find("\nshf : "), 0u);
}

}  // namespace
