// Built-in functions: the double kernels, results and errors through the
// expression evaluator, the random generator, and skip mode.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core_test_support.h"
#include "interpreter/functions.h"
#include "interpreter/keywords.h"
#include "interpreter/output_channels.h"
#include "interpreter/random.h"

namespace {

class FnTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ASSERT_EQ(start(), 0) << port.output;
    random_reset();
    set_degrees_mode(0);
  }
  void TearDown() override {
    set_degrees_mode(0);
    CoreTest::TearDown();
  }
};

// The halfway cases must round away from zero. The nearest double below one half must round to 0.
// A simple floor(x + 0.5) would fail that case, because 0.49999999999999994 + 0.5 rounds up to
// exactly 1.0. At 2^52, doubles are spaced one apart, so adding 0.5 to two52 + 1 would also go
// wrong.
TEST(FnKernels, CintRoundsHalvesAwayFromZeroExactly) {
  const double two52 = 4503599627370496.0;
  const struct { double x, expected; } cases[] = {
      {2.5, 3}, {-2.5, -3}, {0.49999999999999994, 0}, {-0.49999999999999994, -0},
      {1.4, 1}, {-1.6, -2}, {two52 + 1, two52 + 1}, {-(two52 + 3), -(two52 + 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(cint_double(c.x), c.expected) << c.x;
}

// Each expression's result is exactly zero, and the sign bit is also checked, because EXPECT_EQ
// alone treats -0.0 as equal to 0.0.
TEST_F(FnTest, RoundingNeverGivesNegativeZero) {
  for (const char* text : {"fix(-0.5)", "int(-0)", "cint(-0.4)", "fix(-0.999)"}) {
    double v = eval_double(text);
    EXPECT_EQ(v, 0.0) << text;
    EXPECT_FALSE(std::signbit(v)) << text;
  }
}

// The fill argument selects the layout. A fill of -1 gives no padding, 0 pads with zeros to eight
// digits, and 1 pads with spaces to eight. A fill of 2 gives the 64-bit IEEE pattern of the value,
// so 1.0 becomes 3FF0000000000000. Accepted values run from -2^31 to 2^32-1, and fractions are
// truncated, so 255.9 gives FF. Non-integer or unknown fills return 207. Out-of-range values and
// NaN return 180.
TEST(FnKernels, HexText) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct { double n, fill; int code; const char* text; } cases[] = {
      {255, -1, 0, "FF"},        {255, 0, 0, "000000FF"},     {255, 1, 0, "      FF"},
      {-1, -1, 0, "FFFFFFFF"},   {1, 2, 0, "3FF0000000000000"}, {255.9, -1, 0, "FF"},
      {-2147483648.0, -1, 0, "80000000"}, {4294967295.0, 0, 0, "FFFFFFFF"},
      {1, 0.5, 207, ""},         {1, 3, 207, ""},             {4294967296.0, -1, 180, ""},
      {-2147483649.0, -1, 180, ""}, {nan, -1, 180, ""},       {1e300, 0, 180, ""},
  };
  for (const auto& c : cases) {
    char text[32];
    // The text is compared only on success, because a failing call may leave the buffer unset.
    EXPECT_EQ(hex_text(c.n, c.fill, text, sizeof text), c.code) << c.n << " " << c.fill;
    if (c.code == 0) {
      EXPECT_STREQ(text, c.text) << c.n;
    }
  }
}

// The root of n takes the power 1/n, so (16, 0.5) yields 256. A negative base works only with an
// odd integer n. Factorial truncates its argument, so 5.9 acts as 5. It rejects 0 and anything
// from 171 up, because 171! overflows a double. Exponent gives the decimal exponent of the
// magnitude: -250 gives 2, 0.001 gives -3 and 0 gives 0.
TEST(FnKernels, RootFactorialExponent) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct { double x, n; int code; double r; } roots[] = {
      {-8, 3, 0, -2}, {-8, 2, 20, 0}, {0, 0, 0, 1}, {5, 0, 20, 0}, {0, 5, 0, 0},
      {27, 3, 0, 3},  {-8, 2.5, 20, 0}, {16, 0.5, 0, 256}, {-8, nan, 20, 0},
  };
  for (const auto& c : roots) {
    double r = 0;
    EXPECT_EQ(root_double(c.x, c.n, r), c.code) << c.x << " " << c.n;
    if (c.code == 0) {
      EXPECT_NEAR(r, c.r, 1e-12) << c.x << " " << c.n;
    }
  }
  const struct { double n; int code; double r; } factorials[] = {
      {0, 186, 0}, {171, 186, 0}, {nan, 186, 0}, {-1, 186, 0}, {5, 0, 120}, {5.9, 0, 120}, {1, 0, 1},
  };
  for (const auto& c : factorials) {
    double r = 0;
    EXPECT_EQ(factorial_double(c.n, r), c.code) << c.n;
    if (c.code == 0) {
      EXPECT_EQ(r, c.r);
    }
  }
  const struct { double x; int code; double e; } exponents[] = {
      {12345, 0, 4}, {0.001, 0, -3}, {9.999, 0, 1}, {0, 0, 0}, {-250, 0, 2},
      {std::numeric_limits<double>::infinity(), 68, 0}, {nan, 68, 0},
  };
  for (const auto& c : exponents) {
    double e = 0;
    EXPECT_EQ(exponent_of_double(c.x, e), c.code) << c.x;
    if (c.code == 0) {
      EXPECT_EQ(e, c.e) << c.x;
    }
  }
}

// port.output is cleared before each case, so a failure message shows only that case's output.
// setcolor packs its three arguments as 1 + 2*256 + 3*65536. mod keeps the dividend's sign, so
// mod(-5, 3) is -2. For instr, an empty needle matches at the start position only while that start
// is within the text, and a start of 0 gives 0.
TEST_F(FnTest, NumericResults) {
  const struct { const char* text; double value; } cases[] = {
      {"abs(-3 * 1)", 3},     {"int(-2.5)", -3},        {"fix(-2.5)", -2},
      {"cint(2.5)", 3},        {"cint(-2.5)", -3},       {"sgn(-4)", -1},
      {"sgn(0)", 0},           {"len(\"abc\")", 3},      {"asc(\"A\")", 65},
      {"asc(\"\")", 0},        {"mod(-5, 3)", -2},       {"mod(7, 2.5)", 2},
      {"setcolor(1, 2, 3)", 1 + 512 + 196608},          {"exponent(12345)", 4},
      {"root(-8, 3)", -2},     {"half(5)", 2.5},         {"factorial(5)", 120},
      {"exp(0)", 1},           {"exp10(2)", 100},        {"log(1)", 0},
      {"log10(1000)", 3},      {"sqr(16)", 4},           {"atn(0)", 0},
      {"short(2.5)", 2.5},     {"instr(\"abcabc\", \"c\")", 3},
      {"instr(4, \"abcabc\", \"c\")", 6},               {"instr(7, \"abcabc\", \"\")", 0},
      {"instr(2, \"abcabc\", \"\")", 2},                {"instr(0, \"abc\", \"a\")", 0},
      {"instr(\"abc\", \"d\")", 0},                     {"instr(\"\", \"\")", 0},
      {"val(\"12abc\") + 1", 13},                       {"val(\"  -5\") * 2", -10},
      {"acot(0)", 3.141592653589793 / 2},
  };
  for (const auto& c : cases) {
    port.output.clear();
    EXPECT_NEAR(eval_double(c.text), c.value, 1e-12) << c.text;
  }
}

// eval returns 16 here, as val does below, and the result stays in string_accumulator as the digit
// text "3".
TEST_F(FnTest, AbsKeepsNumericTextAsText) {
  EXPECT_EQ(eval("abs(-3)"), 16);
  EXPECT_STREQ(string_accumulator, "3");
}

// Degrees mode is global state. TearDown switches it off again, so a failed expectation here
// cannot leak into later tests.
TEST_F(FnTest, DegreesMode) {
  set_degrees_mode(1);
  EXPECT_NEAR(eval_double("sin(30)"), 0.5, 1e-15);
  EXPECT_NEAR(eval_double("atn(1)"), 45, 1e-12);
  EXPECT_NEAR(eval_double("acot(1)"), 45, 1e-12);
  set_degrees_mode(0);
  EXPECT_NEAR(eval_double("atn(1)"), 3.141592653589793 / 4, 1e-15);
}

TEST_F(FnTest, StringResults) {
  const struct { const char* text; const char* value; } cases[] = {
      {"left$(\"hello\", 2)", "he"},     {"right$(\"hello\", 2)", "lo"},
      {"right$(\"hi\", 9)", "hi"},       {"left$(\"hi\", 0)", ""},
      {"mid$(\"hello\", 2)", "ello"},    {"mid$(\"hello\", 6, 1)", ""},
      {"mid$(\"hello\", 2, 2)", "el"},   {"mid$(\"hello\", 2, 0)", ""},
      {"chr$(65)", "A"},                 {"chr$(0)", ""},
      {"string$(3, \"xy\")", "xxx"},     {"string$(2, 66)", "BB"},
      {"space$(2)", "  "},               {"hex$(255)", "FF"},
      {"hex$(255, 1)", "      FF"},      {"toupper$(\"aB1z\")", "AB1Z"},
      {"tolower$(\"aB1Z\")", "ab1z"},    {"str$(1/3)", "0.3333333333333333"},
      {"str$(5, \"%8.3f\")", "   5.000"},  {"str$(-2)", "-2"},
      // Huge counts are bounded, never cast blindly.
      {"left$(\"ab\", 1e300)", "ab"},    {"mid$(\"hello\", 2, 1e300)", "ello"},
      {"mid$(\"hello\", 1e300)", ""},    {"right$(\"ab\", 1e300)", "ab"},
  };
  for (const auto& c : cases) {
    port.output.clear();
    EXPECT_EQ(eval_string(c.text), c.value) << c.text << "\n" << port.output;
  }
}

// Leading blanks and tabs are skipped, and the longest numeric prefix is kept as written, as with
// "1.5e3". Text with no digits gives "0". A dangling exponent marker, as in "1e", is an error
// rather than being cut back to "1".
TEST_F(FnTest, ValGivesNumericText) {
  const struct { const char* text; const char* digits; } cases[] = {
      {"val(\"12abc\")", "12"}, {"val(\"abc\")", "0"}, {"val(\".\")", "0"},
      {"val(\" \t1.5e3\")", "1.5e3"}, {"val(\"\")", "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(eval(c.text), 16) << c.text << "\n" << port.output;
    EXPECT_STREQ(string_accumulator, c.digits) << c.text;
  }
  EXPECT_LT(eval("val(\"1e\")"), 0);
  EXPECT_TRUE(reported_code(205)) << port.output;
}

// Each case must both fail in eval and print its own code. Missing arguments and an empty argument
// list report 193 for any function. A wrong argument type reports 146, and a wrong argument count
// reports 145.
TEST_F(FnTest, Errors) {
  const struct { const char* text; int code; } cases[] = {
      {"mid$(\"hello\", 0)", 65},   {"mid$(\"hello\", 2, -1)", 66}, {"left$(\"a\", -1)", 181},
      {"right$(\"a\", -0.5)", 181}, {"chr$(256)", 68},              {"chr$(-1)", 68},
      {"string$(256, 65)", 68},     {"string$(2, 300)", 68},        {"space$(-1)", 68},
      {"hex$(1, 0.5)", 207},        {"hex$(2^32)", 180},            {"hex$(1e300)", 180},
      {"factorial(0)", 186},        {"factorial(171)", 186},        {"root(-8, 2)", 20},
      {"log(0)", 210},              {"log(-1)", 209},               {"sqr(-1)", 199},
      {"mod(1, 0)", 78},            {"rnd(-0.5)", 194},             {"rnd(-4294967296)", 194},
      {"len(5)", 146},              {"left$(5, 1)", 146},           {"instr(1, 2, \"a\")", 146},
      {"setcolor(256, 0, 0)", 252}, {"setcolor(1, 2)", 145},        {"mid$(\"a\")", 145},
      {"tab(3)", 130},              {"expanddatetime(0)", 295},      {"exp(1000)", 165},
      {"cot(0)", 165},              {"exp10(400)", 165},            {"asc(1)", 146},
      {"len()", 193},               {"chr$()", 193},                {"rnd()", 193},
  };
  for (const auto& c : cases) {
    port.output.clear();
    EXPECT_LT(eval(c.text), 0) << c.text;
    EXPECT_TRUE(reported_code(c.code)) << c.text << "\n" << port.output;
  }
}

// After random_reset, rnd(0) repeats the last value, which starts at 0. rnd(1) draws a new value,
// and a negative argument reseeds.
TEST_F(FnTest, RndFollowsTheLanguageGenerator) {
  EXPECT_EQ(eval_double("rnd(0)"), 0.0);
  // Seed 1 draws 41, 18467, 6334 first.
  double first = (6334.0 + (18467.0 + 41.0 / 32768.0) / 32768.0) / 32768.0;
  EXPECT_EQ(eval_double("rnd(1)"), first);
  EXPECT_EQ(eval_double("rnd(0)"), first);
  double second = eval_double("rnd(1)");
  EXPECT_NE(second, first);
  EXPECT_GE(second, 0.0);
  EXPECT_LT(second, 1.0);

  // Reseeding with the same negative value must restart the same sequence, both for the reseed's
  // own value and for the draw after it. -4294967295 is still accepted, whereas -4294967296 fails
  // with 194.
  double reseeded = eval_double("rnd(-5)");
  double next = eval_double("rnd(1)");
  EXPECT_EQ(eval_double("rnd(-5)"), reseeded);
  EXPECT_EQ(eval_double("rnd(1)"), next);
  EXPECT_EQ(eval_double("rnd(-4294967295)"), eval_double("rnd(-4294967295)"));
}

// The active PRINT USING format is filled with a marker, so the test can show that str$ with an
// explicit format uses that format only for its own result.
TEST_F(FnTest, StrLeavesThePrintStateAlone) {
  std::snprintf(stmt_io.format.text, print_format_size, "%s", "##.##");
  stmt_io.format.using_active = 1;
  stmt_io.format.is_default = 0;
  EXPECT_EQ(eval_string("str$(2, \"%5.1f\")"), "  2.0");
  EXPECT_STREQ(stmt_io.format.text, "##.##");
  EXPECT_EQ(stmt_io.format.using_active, 1);
  EXPECT_EQ(stmt_io.format.is_default, 0);
}

// With no_execute set, the arguments are never read. A lone operator item, which is not a valid
// argument, still gives ITEM_DOUBLE with both accumulators cleared. A missing or empty argument
// list is still rejected, because the parse must see a list even when nothing runs.
TEST_F(FnTest, SkipModeEvaluatesNothingButNeedsTheList) {
  expr_item bogus[1]{};
  bogus[0].type = ITEM_OPERATOR;
  no_execute = 1;
  EXPECT_EQ(do_function(FUNC_MID_STR, bogus, 1), ITEM_DOUBLE);
  EXPECT_EQ(double_accumulator, 0.0);
  EXPECT_STREQ(string_accumulator, "");
  EXPECT_LT(do_function(FUNC_ABS, nullptr, FUNCTION_NO_ARGUMENT_LIST), 0);
  EXPECT_TRUE(reported_code(193)) << port.output;
  port.output.clear();
  // The error comes back as the negated code.
  EXPECT_EQ(do_function(FUNC_LEFT_STR, nullptr, 0), -193);  // an empty "()" too
  EXPECT_TRUE(reported_code(193)) << port.output;
  no_execute = 0;
}

}  // namespace
