// The named-variable channel.
#include <cmath>
#include <cstring>
#include <string>

#include "core_test_support.h"
#include "interpreter/long_bridge.h"
#include "interpreter/named_vars.h"
#include "interpreter/scanner.h"
#include "rizozira/long_number.h"

namespace {

// Fixture on an already started interpreter; the helper below gives each test a numeric variable
// holding a chosen value without going through the channel under test.
class CoreNamedVarsTest : public StartedCoreTest {
 protected:
  // Evaluates the bare name first, since a first mention creates the variable, and a result of 2
  // shows it is numeric. The value is then written straight into the slot that find_variable
  // indexes.
  void set(const std::string& name, double value) {
    ASSERT_EQ(eval(name), 2);
    variable_value(static_cast<std::uint32_t>(find_variable(name))).number = value;
  }
};

// A name with no variable yet gives 18 and a zeroed output, and the lookup creates nothing. Once
// the variable holds 12.9, the call succeeds with 12, the fraction dropped.
TEST_F(CoreNamedVarsTest, GetIntReadsExistingDoublesOnly) {
  std::int32_t value = 7;
  EXPECT_EQ(get_named_var_int("sincrossover1", &value), 18);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(tables().variable_count, 0u);  // the lookup creates nothing
  set("sincrossover1", 12.9);
  EXPECT_EQ(get_named_var_int("sincrossover1", &value), 0);
  EXPECT_EQ(value, 12);

  // Each value is refused with 2, and the output is zeroed rather than left at 5. That includes
  // -2147483648.0, which fits an int32, while 2147483647.0 below is accepted.
  const double out_of_range[] = {3e9, -2147483648.0, NAN};
  for (double v : out_of_range) {
    set("big", v);
    value = 5;
    EXPECT_EQ(get_named_var_int("big", &value), 2) << v;
    EXPECT_EQ(value, 0);
  }
  set("edge", 2147483647.0);
  EXPECT_EQ(get_named_var_int("edge", &value), 0);
  EXPECT_EQ(value, 2147483647);
  // Nothing printed: the failures above report through their return codes only, with no error
  // message on the port.
  EXPECT_EQ(get_named_var_int("longpi", &value), 15);  // a special name is not a variable
  EXPECT_EQ(port.output, "");
}

// The channel writes only numeric variables and numeric array elements. A string name gives 3, and
// a numeric name that has no variable yet gives 18 until something creates it.
TEST_F(CoreNamedVarsTest, SetWritesNumericVariablesAndElementsOnly) {
  EXPECT_EQ(eval_string("s$"), "");
  EXPECT_EQ(set_named_var_int("s$", 4), 3);
  EXPECT_EQ(set_named_var_int("sincalctime(3)", 25), -1);  // no DIM: nothing written, nothing created
  // The one variable is s$, created by the eval_string above. The refused element write created no
  // array and no variable.
  EXPECT_EQ(tables().variable_count, 1u);
  ASSERT_EQ(scan("sincalctime(4)", GI_DIM), 2);
  EXPECT_EQ(set_named_var_int("sincalctime(3)", 25), 0);
  // The subscript in the name selects element 3 of the four declared by DIM sincalctime(4).
  EXPECT_EQ(tables().array_table[find_array("sincalctime")].data[3].number, 25.0);
  double d = 0;
  EXPECT_EQ(set_named_var_double("tick_incr", 0.5), 18);
  set("tick_incr", 0);
  EXPECT_EQ(set_named_var_double("tick_incr", 0.5), 0);
  EXPECT_EQ(get_named_var_double("tick_incr", &d), 0);
  EXPECT_EQ(d, 0.5);
}

// Every piece of global evaluator state gets a distinctive value before the lookup. Each is
// checked afterwards to be unchanged by a successful get.
TEST_F(CoreNamedVarsTest, ChannelPreservesTheCallersState) {
  set("killbuttontimercheck", 3);
  std::snprintf(string_accumulator, string_accumulator_size, "caller text");
  double_accumulator = 9.25;
  error_column = 17;
  value_slot dummy{};
  current_value_slot = &dummy;
  std::int32_t value = 0;
  EXPECT_EQ(get_named_var_int("killbuttontimercheck", &value), 0);
  EXPECT_EQ(value, 3);
  EXPECT_STREQ(string_accumulator, "caller text");
  EXPECT_EQ(double_accumulator, 9.25);
  EXPECT_EQ(error_column, 17);
  EXPECT_EQ(current_value_slot, &dummy);
}

// With long-all mode on, the first mention of lv makes it a long variable (14). The mode is
// switched off again at once so the lookups below are not affected.
TEST_F(CoreNamedVarsTest, ChannelPreservesTheLongAccumulator) {
  set_long_all_mode(1);
  ASSERT_EQ(eval("lv"), 14);  // a long variable
  set_long_all_mode(0);
  ASSERT_EQ(long_from_int(long_accumulator, 777), 0);
  // Stores 777 in lv, then loads 1234 into the long accumulator so any clobbering by the channel
  // would show.
  ASSERT_EQ(assign_long_variable(&variable_value(static_cast<std::uint32_t>(find_variable("lv")))), 14);
  ASSERT_EQ(long_from_int(long_accumulator, 1234), 0);
  std::int32_t value = 0;
  // A long variable is not read through the int channel: 14, like a string name gives 3. The long
  // accumulator must still convert to 1234.
  EXPECT_EQ(get_named_var_int("lv", &value), 14);  // not a double variable
  EXPECT_EQ(long_to_double(long_accumulator, 1), 2);
  EXPECT_EQ(double_accumulator, 1234.0);
}

// named_string_var_exists returns nonzero while the variable is missing and 0 once it exists.
// set_named_var_string takes its value from string_accumulator, creates the variable and leaves
// the accumulator as it was.
TEST_F(CoreNamedVarsTest, SetStringCreatesTheVariableAndKeepsTheAccumulator) {
  std::snprintf(string_accumulator, string_accumulator_size, "translated");
  EXPECT_NE(named_string_var_exists("translated_string$"), 0);
  EXPECT_EQ(set_named_var_string("translated_string$"), 0);
  EXPECT_STREQ(string_accumulator, "translated");
  EXPECT_EQ(named_string_var_exists("translated_string$"), 0);
  EXPECT_EQ(eval_string("translated_string$"), "translated");
  EXPECT_EQ(set_named_var_string("plainnumber"), 2);
}

// A string that does not fit even after houseclean is not delivered: the
// channel returns the store's error instead of 0.
TEST_F(CoreNamedVarsTest, SetStringReportsAFullStringSpace) {
  // The string space is shrunk to 1000 bytes before a fresh start(). Four 200-byte strings take
  // about 800 of it, so the 250-byte string cannot fit even after compaction.
  size_settings[SIZE_STRING_SPACE].current = 1000;
  ASSERT_EQ(start(), 0);
  for (int i = 0; i < 4; ++i) {
    std::string name = "fill" + std::to_string(i) + "$";
    std::snprintf(string_accumulator, string_accumulator_size, "%s", std::string(200, 'f').c_str());
    ASSERT_EQ(set_named_var_string(name.c_str()), 0) << port.output;
  }
  std::snprintf(string_accumulator, string_accumulator_size, "%s", std::string(250, 't').c_str());
  // The store's error comes back negated, -109, while the message for code 109 is printed.
  EXPECT_EQ(set_named_var_string("translated_string$"), -109);
  EXPECT_TRUE(reported_code(109));
  EXPECT_EQ(std::string(string_accumulator), std::string(250, 't'));
  EXPECT_EQ(eval_string("translated_string$"), "");  // created, but nothing stored
}

// Scanning target leaves current_name and item_is_parameter as a caller's statement would have
// them. The channel must hand both back unchanged.
TEST_F(CoreNamedVarsTest, ChannelKeepsTheCallersCurrentName) {
  set("expcrossover1", 4);
  ASSERT_EQ(scan("target", GI_STATEMENT_START), 2);
  item_is_parameter = 1;
  std::int32_t value = 0;
  EXPECT_EQ(get_named_var_int("expcrossover1", &value), 0);
  EXPECT_EQ(value, 4);
  EXPECT_STREQ(current_name, "target");
  EXPECT_EQ(item_is_parameter, 1);

  ASSERT_EQ(scan("sincalctime(4)", GI_DIM), 2);
  const array_entry* entry = &tables().array_table[find_array("sincalctime")];
  // The subscript 3 is evaluated as an expression inside the channel. last_array_entry must still
  // point at the entry set here afterwards.
  last_array_entry = entry;  // as a one-item expression of an array leaves it
  EXPECT_EQ(set_named_var_int("sincalctime(3)", 25), 0);  // its subscript is an expression
  EXPECT_EQ(entry->data[3].number, 25.0);
  EXPECT_EQ(last_array_entry, entry);
}

}  // namespace
