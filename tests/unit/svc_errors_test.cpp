// The error reporter: line echo, caret placement, quiet messages, channel.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>
#include <string>

#include "interpreter/errors.h"
#include "interpreter/run_state.h"
#include "interpreter/statement_io.h"
#include "ports/frontend_port.h"
#include "tests/support/scripted_port.h"

namespace {

// Records the channel in force whenever text reaches the screen.
class ChannelRecordingPort final : public FrontendPort {
 public:
  // Collects every piece of screen text together with one channel digit for each print call.
  std::string output;
  std::string channels_seen;
  void print_text(std::string_view text) override {
    output.append(text);
    channels_seen += std::to_string(stmt_io.current_channel);
  }
  void set_control_text(int, std::string_view) override {}
  void enable_control(int, bool) override {}
  void focus_control(int) override {}
  void check_control(int, bool) override {}
  // Waiting only pumps, and pumping always reports that the run may go on.
  bool wait_for_event(int) override { return pump_messages(); }
  bool pump_messages() override { return true; }
  void run_finished() override {}
};

// The line pointers and the mode flags are cleared both before and after each test, so a report
// never echoes a line left behind by another test.
class SvcErrorsTest : public ::testing::Test {
 protected:
  ScriptedPort port;
  char line[300] = {};

  void SetUp() override {
    install_frontend_port(&port);
    line_start = line_end = scan_pointer = statement_start = nullptr;
    line_length = 0;
    debug_mode = step_mode = trace_mode = 0;
    error_column = 0;
    stmt_io.current_channel = 0;
  }
  void TearDown() override {
    install_frontend_port(nullptr);
    line_start = line_end = scan_pointer = statement_start = nullptr;
    line_length = 0;
    debug_mode = step_mode = trace_mode = 0;
    stmt_io.current_channel = 0;
  }
  // Makes text the current line with the statement starting at statement_offset.
  void set_line(const char* text, int statement_offset = 0) {
    // The buffer is zero-initialized and strncpy copies at most 299 bytes, so line always ends
    // with a zero.
    std::strncpy(line, text, sizeof line - 1);
    line_start = line;
    line_length = static_cast<std::int32_t>(std::strlen(line));
    line_end = line + line_length;
    statement_start = line + statement_offset;
    scan_pointer = statement_start;
  }
};

// With no line_start there is nothing to echo, and only the message for code 7 is printed.
TEST_F(SvcErrorsTest, ReportBeforeAnyLineShowsOnlyTheMessage) {
  EXPECT_EQ(report_error(7), -7);
  EXPECT_EQ(port.output, "ERROR - Initialization Error.\n");
}

struct caret_case {
  const char* line;
  int statement_offset;
  int column;
  const char* expected_caret_line;
};

// For "x = 1:print   y", statement offset 6 plus column 5 lands on the blank at index 11, so the
// caret moves to the y at 14. In the tab case, index 3 is a tab and the caret moves to the a at 4,
// with the tabs copied so it lines up. A column past the end of the line, or below 0, puts the
// caret just after the last character.
TEST_F(SvcErrorsTest, CaretStandsUnderFirstVisibleCharacterAtOrAfterColumn) {
  const caret_case cases[] = {
      {"print 1+", 0, 8, "        *"},         // column at the end of the line
      {"print 1+", 0, 40, "        *"},        // beyond the end: right after the last character
      {"print 1+", 0, -5, "        *"},        // below 0: the end of the line as well
      {"x = 1:print   y", 6, 5, "              *"},  // on blanks: moves to the next visible character
      {"\tif\ta then", 1, 2, "\t  \t*"},        // tabs stay tabs so the caret lines up
      {"a=1: b=2", 5, 0, "     *"},            // the statement start counts
  };
  for (const caret_case& c : cases) {
    port.output.clear();
    set_line(c.line, c.statement_offset);
    error_column = c.column;
    EXPECT_EQ(report_error(82), -82);
    EXPECT_EQ(port.output, std::string("\n") + c.line + "\n" + c.expected_caret_line +
                               "\nERROR - Missing right parenthesis.\n")
        << "line '" << c.line << "' column " << c.column;
  }
}

TEST_F(SvcErrorsTest, SteppingOrTracingDropsTheEmptyLineInFront) {
  // Either flag on its own removes the leading empty line.
  for (int* flag : {&step_mode, &trace_mode}) {
    port.output.clear();
    *flag = 1;
    set_line("goto 99");
    error_column = 5;
    report_error(9);
    EXPECT_EQ(port.output, "goto 99\n     *\nERROR - Invalid statement number.\n");
    *flag = 0;
  }
}

TEST_F(SvcErrorsTest, EchoStopsAtTheLineEnd) {
  set_line("let a=(\r\n");
  // line_length includes "\r\n", but the echo stops before them, and column 20 comes back to just
  // after "(" at column 7.
  line_length = static_cast<std::int32_t>(std::strlen("let a=(\r\n"));
  error_column = 20;
  report_error(82);
  EXPECT_EQ(port.output, "\nlet a=(\n       *\nERROR - Missing right parenthesis.\n");
}

// The echo of a 290-character line is cut to 256 characters, and a column of 1000 puts the caret
// under the last echoed character, at column 255.
TEST_F(SvcErrorsTest, LongLineEchoIsCappedAndCaretStaysInside) {
  std::string long_line(290, 'x');
  set_line(long_line.c_str());
  error_column = 1000;
  report_error(5);
  std::string expected = "\n" + std::string(256, 'x') + "\n" + std::string(255, ' ') + "*\nERROR - Test Statement Failed\n";
  EXPECT_EQ(port.output, expected);
}

// Codes 11 and 0 print nothing unless debug_mode is on. Code 0 returns -1 rather than 0, and its
// message is a single blank, which gives "ERROR -  ".
TEST_F(SvcErrorsTest, QuietMessagesOnlyUnderDebug) {
  set_line("print (1");
  error_column = 0;
  EXPECT_EQ(report_error(11), -11);
  EXPECT_EQ(port.output, "");
  EXPECT_EQ(report_error(0), -1);
  EXPECT_EQ(port.output, "");

  debug_mode = 1;
  EXPECT_EQ(report_error(11), -11);
  EXPECT_EQ(port.output, "\nprint (1\n*\nERROR - Error return from evaluate_expression.\n");
  port.output.clear();
  EXPECT_EQ(report_error(0), -1);
  EXPECT_EQ(port.output, "\nprint (1\n*\nERROR -  \n");
}

TEST_F(SvcErrorsTest, EchoOnlyCodeHasNoMessageLine) {
  set_line("input a");
  error_column = 6;
  // The line and the caret are printed but no ERROR line, and the return value is still the
  // negated code.
  EXPECT_EQ(report_error(error_code_echo_only), -error_code_echo_only);
  EXPECT_EQ(port.output, "\ninput a\n      *\n");
}

TEST_F(SvcErrorsTest, NoEchoAndHereVariants) {
  set_line("graph scale");
  // Only the message is printed, and error_no_echo is 0 again afterwards.
  EXPECT_EQ(report_error_no_echo(5), -5);
  EXPECT_EQ(error_no_echo, 0);
  EXPECT_EQ(port.output, "ERROR - Test Statement Failed\n");

  port.output.clear();
  error_column = 0;
  scan_pointer = line + 6;
  // The column is taken from scan_pointer's distance from the line start: 6.
  report_error_here(5);
  EXPECT_EQ(error_column, 6);
  EXPECT_EQ(port.output, "\ngraph scale\n      *\nERROR - Test Statement Failed\n");
}

TEST_F(SvcErrorsTest, CustomMessageAndUnknownCodes) {
  // The given text is printed in place of the table's text. Code 338, which lies beyond the table,
  // and a negative code are both reported as unknown, and the negative one returns -1.
  EXPECT_EQ(report_error_message(47, "Graphs are not available in this build."), -47);
  EXPECT_EQ(report_error(338), -338);
  EXPECT_EQ(report_error(-4), -1);
  EXPECT_EQ(port.output,
            "ERROR - Graphs are not available in this build.\n"
            "ERROR - Unknown error code 338.\n"
            "ERROR - Unknown error code -4.\n");
}

// The report is printed on channel 0 even while file channel 2 is current, and channel 2 is
// current again afterwards, also after a quiet code.
TEST_F(SvcErrorsTest, ReportGoesToScreenAndRestoresFileChannel) {
  ChannelRecordingPort recorder;
  install_frontend_port(&recorder);
  set_line("print #2, 1/");
  stmt_io.current_channel = 2;
  error_column = 12;
  report_error(106);
  EXPECT_EQ(stmt_io.current_channel, 2);
  EXPECT_NE(recorder.output.find("ERROR - User interrupted program\n"), std::string::npos);
  // No position in channels_seen holds anything but 0, so every piece of screen text went out with
  // the screen channel.
  EXPECT_EQ(recorder.channels_seen.find_first_not_of('0'), std::string::npos);
  debug_mode = 0;
  report_error(10);  // quiet: nothing printed, channel restored all the same
  EXPECT_EQ(stmt_io.current_channel, 2);
}

TEST(SvcErrorMessages, TableHoldsEveryCodeWithItsExactText) {
  for (int code = 0; code < error_message_count; ++code) {
    ASSERT_NE(error_messages[code], nullptr) << code;
    EXPECT_GT(std::strlen(error_messages[code]), 0u) << code;
  }
  // These entries are compared byte for byte, spelling included.
  const std::pair<int, const char*> samples[] = {
      {0, " "},
      {1, "Unable to Allocate storage for Variable Names."},
      {6, "-Error return from processing statement line."},
      {106, "User interrupted program"},
      {220, "Expect equal (\"=\") sign."},
      {239, "Expecting \"AS\""},
      {323, "Invalid patiry for SERIAL open."},
      {337, "Invalid value for CHANGESHAPE parameter."},
  };
  for (auto [code, text] : samples) EXPECT_STREQ(error_messages[code], text) << code;
}

// The whole table against the list kept beside this test (code, tab, text).
TEST(SvcErrorMessages, WholeTableMatchesTheMessageList) {
  std::filesystem::path list = std::filesystem::path(TOV_UNIT_TEST_DIR) / "svc_error_messages.txt";
  std::ifstream in(list);
  ASSERT_TRUE(in) << list;
  std::vector<bool> seen(error_message_count, false);
  std::string line;
  while (std::getline(in, line)) {
    // Blank lines and lines starting with '#' are skipped.
    if (line.empty() || line[0] == '#') continue;
    std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    // The code is the text before the tab, and it must be a valid index into the table.
    int code = std::stoi(line.substr(0, tab));
    ASSERT_GE(code, 0);
    ASSERT_LT(code, error_message_count);
    seen[static_cast<std::size_t>(code)] = true;
    EXPECT_EQ(std::string(error_messages[code]), line.substr(tab + 1)) << "code " << code;
  }
  // Each code in the table must appear in the list at least once.
  for (int code = 0; code < error_message_count; ++code) EXPECT_TRUE(seen[static_cast<std::size_t>(code)]) << code;
}

}  // namespace
