// The item scanner: names, keywords, literals, operators, DATA values and
// the lookup order of tables.
#include <cstring>
#include <string>

#include "core_test_support.h"
#include "interpreter/file_table.h"
#include "interpreter/files.h"
#include "interpreter/keywords.h"
#include "interpreter/scanner.h"

namespace {

// Scanner tests run on an already started interpreter; each case re-points the scan at its own
// text through the fixture's scan().
class CoreScannerTest : public StartedCoreTest {};

// One case of get_item: text scanned from its start with flags, the expected return, the token or
// operator character, and the text the scan must leave unread.
struct token_case {
  const char* text;
  int flags;
  int result;
  long long token;
  const char* rest;
};

// Each case checks where the scan stops as well as what it returns. For example "><" yields only
// ">" and leaves "<", and "=<" yields "=" and leaves "<", so only "<>" and ">=" are taken as
// two-character operators.
TEST_F(CoreScannerTest, KeywordsOperatorsAndComparisons) {
  const token_case cases[] = {
      {"print x", GI_STATEMENT_START, 7, STMT_PRINT, " x"},
      {"PRINT", 0, 7, STMT_PRINT, ""},
      {"?x", 0, 7, STMT_PRINT, "x"},
      {"??x", 0, 7, STMT_DEBUGPRINT, "x"},
      {"// note", 0, 7, STMT_REM, " note"},
      {"input(1)", 0, 5, FUNC_INPUT, "(1)"},  // unevaluated below via flag 0x200
      {"input #1", GI_STATEMENT_START, 7, STMT_INPUT, " #1"},
      {"changeshape", GI_STATEMENT_START, 7, STMT_CHANGESHAPE, ""},
      {"list", 0, 12, CMD_LIST, ""},
      {"AND", 0, 6, LOGICAL_AND, ""},
      {"<>", 0, 10, REL_NOT_EQUAL, ""},
      {"><", 0, 10, REL_GREATER, "<"},
      {"=<", 0, 10, REL_EQUAL, "<"},
      {">=", 0, 10, REL_GREATER_EQUAL, ""},
      {"%", 0, 4, '%', ""},
      {"choosefont$", GI_STATEMENT_START, 15, SPECIAL_CHOOSEFONT_STR, ""},
      {"Pi", GI_STATEMENT_START, 11, PREDEF_PI, ""},
  };
  for (const token_case& c : cases) {
    int flags = c.flags;
    // Cases expecting 5 are scanned with GI_UNEVALUATED added. The function name is then returned
    // as a token, with its argument list left in the rest.
    if (c.result == 5) flags |= GI_UNEVALUATED;
    int result = scan(c.text, flags);
    EXPECT_EQ(result, c.result) << c.text << "\n" << port.output;
    // Result 4 is a single operator character held in value.op; all other results carry a token
    // number.
    if (c.result == 4) {
      EXPECT_EQ(item.value.op, static_cast<char>(c.token)) << c.text;
    } else {
      EXPECT_EQ(item.value.token, c.token) << c.text;
    }
    EXPECT_EQ(rest(), c.rest) << c.text;
  }
}

// GI_NAME_ONLY returns 0 with the bare name in string_accumulator and does not recognise keywords.
// GI_DEF_NAME gives 18 for a free name, 5 for an existing function, and 18 with an empty
// current_name for a non-name. No variable is created either way.
TEST_F(CoreScannerTest, BareNamesAndDefNames) {
  EXPECT_EQ(scan("abc(1)", GI_NAME_ONLY), 0);
  EXPECT_STREQ(string_accumulator, "abc");
  EXPECT_EQ(rest(), "(1)");
  EXPECT_EQ(scan("print", GI_NAME_ONLY), 0);  // no table is searched
  EXPECT_STREQ(string_accumulator, "print");
  EXPECT_EQ(scan("freename(x)", GI_DEF_NAME), 18);
  EXPECT_STREQ(current_name, "freename");
  EXPECT_EQ(scan("sin(x)", GI_DEF_NAME), 5);
  EXPECT_EQ(scan("5(x)", GI_DEF_NAME), 18);
  EXPECT_STREQ(current_name, "");
  EXPECT_EQ(tables().variable_count, 0u);
}

TEST_F(CoreScannerTest, NamesAndTheirLimits) {
  // A "$" inside a name does not end it, so a$b is one numeric name. char_after_name holds the "="
  // past the blank.
  EXPECT_EQ(scan("a$b = 1", GI_STATEMENT_START), 2);  // one name, not a string name
  EXPECT_STREQ(current_name, "a$b");
  EXPECT_EQ(char_after_name, '=');
  EXPECT_EQ(scan("a_1$", 0), 3);
  EXPECT_STREQ(current_name, "a_1$");
  // Sixty characters is the longest name accepted; the sixty-first gives error 84.
  EXPECT_EQ(scan(std::string(60, 'n'), 0), 2);
  EXPECT_LT(scan(std::string(61, 'n'), 0), 0);
  EXPECT_TRUE(reported_code(84));
}

// With GI_LOOKUP_ONLY, a missing plain name gives 18 and a missing array -1. Nothing is printed or
// created; a later ordinary scan of the same name creates it.
TEST_F(CoreScannerTest, LookupOnlyCreatesNothing) {
  std::uint32_t before = tables().variable_count;
  EXPECT_EQ(scan("nosuch", GI_LOOKUP_ONLY), 18);
  EXPECT_STREQ(current_name, "nosuch");
  EXPECT_EQ(scan("nosuch(1)", GI_LOOKUP_ONLY), -1);
  EXPECT_EQ(tables().variable_count, before);
  EXPECT_EQ(port.output, "");
  EXPECT_EQ(scan("nosuch", 0), 2);  // a first mention creates it
  EXPECT_EQ(tables().variable_count, before + 1);
}

// During a pre-scan with execution off, plain, string and subscripted names still report their
// kind, but none is added to the tables.
TEST_F(CoreScannerTest, PrescanCreatesNothing) {
  prescan_mode = no_execute = 1;
  std::uint32_t before = tables().variable_count;
  EXPECT_EQ(scan("undeclared", 0), 2);
  EXPECT_EQ(scan("undeclared$", 0), 3);
  EXPECT_EQ(scan("undeclared(3)", 0), 2);
  EXPECT_EQ(tables().variable_count, before);
  prescan_mode = no_execute = 0;
}

// A literal scan case: text, flags, the expected result (or a negated error code) and the
// accumulator text on success.
struct literal_case {
  std::string text;
  int flags;
  int result;     // positive: result; negative: error code expected
  std::string value;
};

// Number literals stop before the "+", and their text stays in the accumulator as written. At
// statement start numbers and strings give 8 and 9 instead of 16 and 3. The escapes map to a
// quote, a backslash, a newline and the two control bytes shown. A 254-character string fits; 255
// characters is error 101.
TEST_F(CoreScannerTest, Literals) {
  const literal_case cases[] = {
      {"12.5e-3+1", 0, 16, "12.5e-3"},
      {"7", GI_STATEMENT_START, 8, "7"},
      {"\"a\\\"b\\\\c\\n\\+\\-\"", 0, 3, "a\"b\\c\n\x0F\x0E"},
      {"\"x\"", GI_STATEMENT_START, 9, "x"},
      {"\"" + std::string(254, 's') + "\"", 0, 3, std::string(254, 's')},
      {"\"" + std::string(255, 's') + "\"", 0, -101, ""},
      {"\"open", 0, -100, ""},
      {"\"ends with\\", 0, -100, ""},
      {".e5", 0, -179, ""},
      {"1e", 0, -205, ""},
      {"1.2.3", 0, -148, ""},
      {std::string(256, '1'), 0, -98, ""},
  };
  for (const literal_case& c : cases) {
    // Cleared per case so reported_code sees only the message of this case.
    port.output.clear();
    int result = scan(c.text, c.flags);
    if (c.result > 0) {
      EXPECT_EQ(result, c.result) << c.text << "\n" << port.output;
      EXPECT_EQ(std::string(string_accumulator), c.value) << c.text;
    } else {
      EXPECT_LT(result, 0) << c.text;
      EXPECT_TRUE(reported_code(-c.result)) << c.text << "\n" << port.output;
    }
  }
}

// DATA numbers give 16 and stop at a comma or colon. Unquoted text gives 3 with trailing blanks
// dropped, and GI_LIST with GI_WORD also stops it at "=". GI_NUMBER_THEN_TEXT accepts a leading
// number with 22; without it "12abc" is error 119. Blank text gives 0.
TEST_F(CoreScannerTest, DataValues) {
  EXPECT_EQ(scan("12 , 3", GI_DATA_VALUE), 16);
  EXPECT_STREQ(string_accumulator, "12");
  EXPECT_EQ(scan("-4.5:", GI_DATA_VALUE), 16);
  EXPECT_STREQ(string_accumulator, "-4.5");
  EXPECT_EQ(scan("hello world  , 2", GI_DATA_VALUE), 3);
  EXPECT_STREQ(string_accumulator, "hello world");
  EXPECT_EQ(scan("width=5", GI_DATA_VALUE | GI_LIST | GI_WORD), 3);
  EXPECT_STREQ(string_accumulator, "width");
  EXPECT_EQ(scan("12abc", GI_DATA_VALUE | GI_NUMBER_THEN_TEXT), 22);
  EXPECT_STREQ(string_accumulator, "12");
  EXPECT_LT(scan("12abc", GI_DATA_VALUE), 0);
  EXPECT_TRUE(reported_code(119));
  EXPECT_EQ(scan("   ", GI_DATA_VALUE), 0);
}

// Each DIM or LONG target that is not a fresh name is refused with its own error code: operators,
// keywords, commands, constants, numbers, functions and a plain name used where a declaration
// needs parentheses.
TEST_F(CoreScannerTest, DeclarationsRefuseNonNames) {
  const literal_case cases[] = {
      {"+", GI_DIM, -224, ""},      {"=", GI_DIM, -83, ""},   {"and", GI_DIM, -225, ""},
      {"list", GI_DIM, -226, ""},   {"pi", GI_DIM, -227, ""}, {"5", GI_DIM, -227, ""},
      {"abs", GI_LONG, -86, ""},    {"(", GI_DIM, -217, ""},  {"print", GI_DIM, -85, ""},
      {"plain", GI_DIM, -95, ""},
  };
  for (const literal_case& c : cases) {
    port.output.clear();
    EXPECT_LT(scan(c.text, c.flags), 0) << c.text;
    EXPECT_TRUE(reported_code(-c.result)) << c.text << "\n" << port.output;
  }
}

// @( ) evaluates its argument to a name, so "a"+"1" reaches a1 and its 42. An empty name is error
// 217, and @ without parentheses is error 219.
TEST_F(CoreScannerTest, IndirectNamesAndElements) {
  ASSERT_EQ(eval("a1"), 2);  // creates a1
  variable_value(static_cast<std::uint32_t>(find_variable("a1"))).number = 42;
  EXPECT_EQ(scan("@(\"a\" + \"1\")", 0), 2);
  EXPECT_EQ(double_accumulator, 42);
  EXPECT_LT(scan("@(\"\")", 0), 0);
  EXPECT_TRUE(reported_code(217));
  EXPECT_LT(scan("@ x", 0), 0);
  EXPECT_TRUE(reported_code(219));

  ASSERT_GT(scan("x(5)", GI_DIM), 0) << port.output;
  // A fractional subscript is cut to 2, and current_name spells the element with that whole
  // subscript.
  EXPECT_EQ(scan("x(2.9)", 0), 2);
  EXPECT_STREQ(current_name, "x(2)");
  EXPECT_EQ(current_value_slot, &tables().array_table[find_array("x")].data[2]);
  EXPECT_EQ(scan("@(\"x\")(3)", 0), 2);  // the "(" after the indirect name subscripts it
  EXPECT_EQ(current_value_slot, &tables().array_table[find_array("x")].data[3]);
  // Declaring x a second time is error 29.
  EXPECT_LT(scan("x(5)", GI_DIM), 0);
  EXPECT_TRUE(reported_code(29));
}

// A call case: expression text, the no_execute value while it is evaluated, and the expected
// result.
struct call_case {
  const char* text;
  int skipping;
  int result;  // > 0: the result type; < 0: the error code reported
};

// Only FORMATDATETIME$, MAKEDATETIME and user functions may be written without
// an argument list; any other function name alone is error 193, also in a
// statement being skipped.
TEST_F(CoreScannerTest, FunctionsCalledWithoutAnArgumentList) {
  const call_case cases[] = {
      {"formatdatetime$", 0, 3}, {"makedatetime", 0, 2}, {"MakeDateTime + 1", 0, 2},
      {"len", 0, -193},          {"sin + 1", 0, -193},   {"len", 1, -193},
      {"len (\"abc\")", 0, 2},
  };
  // no_execute is restored after every case, so a skipped case cannot leave later cases or the
  // fixture skipping.
  for (const call_case& c : cases) {
    port.output.clear();
    no_execute = c.skipping;
    int result = eval(c.text);
    no_execute = 0;
    if (c.result > 0) {
      EXPECT_EQ(result, c.result) << c.text << "\n" << port.output;
    } else {
      EXPECT_LT(result, 0) << c.text;
      EXPECT_TRUE(reported_code(-c.result)) << c.text << "\n" << port.output;
    }
  }
  ASSERT_EQ(eval("makedatetime"), 2);
  EXPECT_GT(double_accumulator, 1.7e9);  // seconds since 1970: now
}

// Sixty name characters plus "(0,0,0,0,0,0)" make a 73-character element name. current_name must
// hold all of it.
TEST_F(CoreScannerTest, ElementNameHoldsSixLongSubscripts) {
  std::string name(60, 'm');
  ASSERT_GT(scan(name + "(1,1,1,1,1,1)", GI_DIM), 0) << port.output;
  EXPECT_EQ(scan(name + "(0,0,0,0,0,0)", 0), 2);
  EXPECT_EQ(std::string(current_name), name + "(0,0,0,0,0,0)");
}

}  // namespace

namespace {

// A FIELD over a string variable, built as the FIELD statement would.
class CoreFieldTest : public CoreScannerTest {
 protected:
  // Field table entry under test; SetUp gives it rec$ at offset 0 of names and part$ at offset 5.
  // The entry {5, ITEM_FIELD, 2, 6} names part$ and covers six characters from position 2 of its
  // source. file_number -1 takes the source from a variable, not a file.
  field_definition* definition = nullptr;
  void SetUp() override {
    CoreScannerTest::SetUp();
    definition = new field_definition{};
    definition->file_number = -1;
    std::snprintf(definition->names, sizeof definition->names, "rec$");
    std::snprintf(definition->names + 5, sizeof definition->names - 5, "part$");
    definition->entries[0] = field_entry{5, ITEM_FIELD, 2, 6};
    definition->entry_count = 1;
    tables_add_field(definition);
  }
  void TearDown() override {
    free_field_table();
    CoreScannerTest::TearDown();
  }
};

// rec$ holds "abcd", so part$ gets "cd" from position 2, padded with four blanks to its width of
// 6.
TEST_F(CoreFieldTest, ReadStopsAtTheEndOfAShortStringAndPads) {
  ASSERT_EQ(scan("rec$", GI_STATEMENT_START), 3);
  std::snprintf(string_accumulator, string_accumulator_size, "abcd");
  ASSERT_EQ(assign_string_variable(current_value_slot, 0), 3);
  EXPECT_EQ(eval_string("part$ + \"|\""), "cd    |");
  EXPECT_EQ(scan("part$", GI_STATEMENT_START), ITEM_FIELD);
  EXPECT_EQ(field_target_start, 2u);
  EXPECT_EQ(field_target_width, 6u);
  EXPECT_EQ(field_target_file, -1);
  EXPECT_EQ(current_value_slot, definition->string_slot);
  // Clearing the variables drops the field's cached slot. The next read of part$ looks rec$ up
  // again, now empty, which gives six blanks.
  clear_all_variables();
  EXPECT_EQ(definition->string_slot, nullptr);
  EXPECT_EQ(eval_string("part$"), "      ");  // resolves the (new, empty) variable again
  EXPECT_NE(definition->string_slot, nullptr);
}

}  // namespace

namespace {

// Here the source name, at offset 0, and the entry name, at offset 6, are both part$. The 12
// copied bytes include the closing NUL. Reading part$ goes through the field but takes the plain
// variable as its source rather than the field itself, giving six blanks and that variable's slot.
TEST_F(CoreFieldTest, FieldNamedLikeItsOwnVariableResolvesThePlainVariable) {
  std::memcpy(definition->names, "part$\0part$", 12);  // variable, then the entry
  definition->entries[0].name_position = 6;
  EXPECT_EQ(eval_string("part$"), "      ");
  EXPECT_EQ(current_value_slot, &tables().variable_table[find_variable("part$")].value);
}

// A file field case: handle 0 installs no file; otherwise the file gets mode and record_length.
// code is the error expected.
struct file_field_case {
  std::uint32_t handle;
  std::uint32_t mode;
  std::int32_t record_length;
  int code;  // 0: reads "456789"
};

// The field now covers six characters from position 4 of file 1's record "0123456789". No open
// file is error 244 and a non-random file 245. A record length of 8 is error 236, because the
// field needs 4 + 6 = 10.
TEST_F(CoreFieldTest, FileFieldNeedsAnOpenRandomFileAndARecordThatHoldsIt) {
  definition->file_number = 1;
  definition->entries[0] = field_entry{5, ITEM_FIELD, 4, 6};
  ASSERT_EQ(file_table[1].handle, 0u);
  const file_field_case cases[] = {
      {0, FILE_MODE_RANDOM, 10, 244}, {1, FILE_MODE_OUTPUT, 10, 245}, {1, FILE_MODE_RANDOM, 8, 236},
      {1, FILE_MODE_RANDOM, 10, 0},
  };
  for (const file_field_case& c : cases) {
    port.output.clear();
    if (c.handle != 0) {
      // A file as OPEN leaves it, with the record read.
      file_entry f;
      f.mode = c.mode;
      f.width = c.record_length;
      f.line_buffer_size = 16;
      f.line_buffer = new char[f.line_buffer_size];
      std::snprintf(f.line_buffer, f.line_buffer_size, "%s", "0123456789");
      ASSERT_TRUE(file_table_install(1, f));
    }
    int result = eval("part$");
    // Closed after every case so file 1 starts empty for the next case, as the check before the
    // loop requires.
    file_table_close(1);
    if (c.code == 0) {
      EXPECT_EQ(result, 3) << port.output;
      EXPECT_STREQ(string_accumulator, "456789");
    } else {
      EXPECT_LT(result, 0);
      EXPECT_TRUE(reported_code(c.code)) << c.code << "\n" << port.output;
    }
  }
}

}  // namespace
