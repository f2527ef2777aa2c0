// Loading into the program buffer, statement numbers, the typed-line road and
// the output channels' file records.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "run_test_support.h"
#include "interpreter/commands.h"
#include "interpreter/file_table.h"
#include "interpreter/output_channels.h"
#include "rizozira/long_number.h"

namespace {

class RunBufferTest : public RunTest {
 protected:
  std::string folder;
  std::uint32_t saved_buffer_size = 0;

  void SetUp() override {
    RunTest::SetUp();
    // mkdtemp rewrites the six X characters in place, so after it succeeds pattern holds the name
    // of the new folder.
    char pattern[] = "/tmp/tov_run_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    // Some tests shrink program_buffer_size, so the value is saved here and put back in TearDown
    // before the next test loads anything.
    saved_buffer_size = program_buffer_size;
  }
  void TearDown() override {
    program_buffer_size = saved_buffer_size;
    // The prescan test lowers statement_number_capacity to 20, so it is reset to the current size
    // setting for later tests.
    statement_number_capacity = size_settings[SIZE_NUMBER_OF_STATEMENT_NUMBERS].current;
    // The path is quoted for the shell; mkdtemp's pattern yields only a plain name under /tmp.
    std::string command = "rm -rf '" + folder + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    RunTest::TearDown();
  }
  std::string write_file(const std::string& name, const std::string& text) {
    std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Gives exactly program_length bytes, so the terminating zero is not part of the compared text.
  std::string text() const { return std::string(program_buffer, program_length); }
  // The tests use mode 0 to replace the program, 1 to append a file behind it, and 2 to insert a
  // file at run_pos.next_line_offset.
  int load(const std::string& path, int mode) {
    source_file_path = path;
    return load_program_file(mode);
  }
};

// A 64-byte buffer takes at most 62 bytes of text, because the terminating zero is stored at
// program_buffer[62] right after the text. A 63-byte file is refused with -120, and program_length
// goes back to 0. A missing file and an empty source path both give -1.
TEST_F(RunBufferTest, RunLoadFitsUpToBufferSizeMinusTwo) {
  program_buffer_size = 64;
  EXPECT_EQ(load(write_file("fits.bas", std::string(62, 'a')), 0), 0);
  EXPECT_EQ(program_length, 62u);
  EXPECT_EQ(program_buffer[62], 0);

  // One byte more does not fit: refused, and the half-read text is dropped
  // rather than left behind as a program.
  EXPECT_EQ(load(write_file("big.bas", std::string(63, 'b')), 0), -120);
  EXPECT_TRUE(reported("Program too large for buffer."));
  EXPECT_EQ(program_length, 0u);
  EXPECT_EQ(load(folder + "/missing.bas", 0), -1);
  source_file_path.clear();
  EXPECT_EQ(load_program_file(0), -1);
}

// A UTF-8 byte-order mark before the text is no part of the program: it
// takes no room, whether the file is loaded or appended.
TEST_F(RunBufferTest, RunByteOrderMarkTakesNoRoom) {
  const std::string mark = "\xEF\xBB\xBF";
  struct Case {
    const char* name;
    // When first is empty, file is loaded on its own in mode 0; otherwise first is loaded and file
    // is appended in mode 1.
    std::string first;  // loaded before (empty: the file itself is loaded)
    std::string file;
    int result;
    std::string text;  // the program after it
  };
  // With a 64-byte buffer the mark counts for nothing, so mark plus 62 bytes fits and mark plus 63
  // does not. When appending, "one\r\n" takes 5 bytes, so 5 + 57 = 62 fits and 5 + 58 = 63 is
  // refused, leaving the first text alone.
  const Case cases[] = {
      {"fits", "", mark + std::string(62, 'a'), 0, std::string(62, 'a')},
      {"one byte more", "", mark + std::string(63, 'a'), -120, ""},
      {"only the mark", "", mark, 0, ""},
      {"two bytes", "", "ab", 0, "ab"},
      {"appended, fits", "one\r\n", mark + std::string(57, 'c'), 0, "one\r\n" + std::string(57, 'c')},
      {"appended, one byte more", "one\r\n", mark + std::string(58, 'c'), -120, "one\r\n"},
  };
  for (const Case& c : cases) {
    program_buffer_size = 64;
    int result = 0;
    if (c.first.empty()) {
      result = load(write_file("marked.bas", c.file), 0);
    } else {
      ASSERT_EQ(load(write_file("first.bas", c.first), 0), 0) << c.name;
      result = load(write_file("marked.bas", c.file), 1);
    }
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(text(), c.text) << c.name;
    // The zero after the text must be in place in every case, including the refused ones.
    EXPECT_EQ(program_buffer[program_length], 0) << c.name;
  }
}

TEST_F(RunBufferTest, RunAppendAndIncludePlaceTheirText) {
  // main.bas ends without a line end, so appending puts "\r\n" before the appended text. The
  // appended file's own bare "\n" endings are kept as they are.
  ASSERT_EQ(load(write_file("main.bas", "one\r\ntwo\r\nlast"), 0), 0);
  std::string part = write_file("part.bas", "p1\np2\n");
  ASSERT_EQ(load(part, 1), 0);
  EXPECT_EQ(text(), "one\r\ntwo\r\nlast\r\np1\np2\n");

  // INCLUDE behind the first line: the rest follows the inserted text.
  ASSERT_EQ(load(write_file("main2.bas", "one\r\ntwo\r\n"), 0), 0);
  // Offset 5 is just past "one\r\n". The inserted "i1\r\ni2" gets a "\r\n" of its own, and
  // "two\r\n" follows it.
  run_pos.next_line_offset = 5;
  ASSERT_EQ(load(write_file("inc.bas", "i1\r\ni2"), 2), 0);
  EXPECT_EQ(text(), "one\r\ni1\r\ni2\r\ntwo\r\n");
}

TEST_F(RunBufferTest, RunFailedIncludeLeavesTheTextAsItWas) {
  ASSERT_EQ(load(write_file("main.bas", "first\r\nsecond line\r\nthird\r\n"), 0), 0);
  std::string before = text();
  // This leaves 12 free bytes, which is too few for the 40-byte file. The include fails with -120,
  // and the text and its terminating zero stay unchanged.
  program_buffer_size = program_length + 12;
  run_pos.next_line_offset = 7;
  EXPECT_EQ(load(write_file("large.bas", std::string(40, 'x')), 2), -120);
  EXPECT_EQ(text(), before);
  EXPECT_EQ(program_buffer[program_length], 0);
}

TEST_F(RunBufferTest, RunStatementNumbersAreCheckedAndEntered) {
  struct Case {
    const char* line;
    int allow_comma;
    int result;
    std::uint32_t number;
  };
  // "0" and 2147483648 are out of range (-9), and eleven digits give -229. A letter right after
  // the digits, or a comma when allow_comma is 0, gives -9. A colon, "//" or a tab ends the
  // number. A line with no number returns 0.
  const Case cases[] = {
      {"print", 0, 0, 0},          {"0 print", 0, -9, 0},      {"2147483647 x", 0, 1, 2147483647u},
      {"2147483648 x", 0, -9, 0},  {"1234567890", 0, 1, 1234567890u}, {"12345678901", 0, -229, 0},
      {"10a", 0, -9, 0},           {"10:x", 0, 1, 10},         {"10//x", 0, 1, 10},
      {"10\tx", 0, 1, 10},         {"10,20", 0, -9, 0},        {"10,20", 1, 1, 10},
  };
  for (const Case& c : cases) {
    point_at(c.line);
    // Cleared before each case so that a value left from an earlier case cannot pass the check.
    statement_number = 0;
    EXPECT_EQ(get_statement_number(c.allow_comma), c.result) << c.line;
    if (c.result == 1) {
      EXPECT_EQ(statement_number, c.number) << c.line;
    }
  }
}

TEST_F(RunBufferTest, RunPrescanEntersNumbersAndRefusesDuplicatesAndOverflow) {
  ASSERT_EQ(load(write_file("ok.bas", "10 print 1\nfor i = 1 to 2\n20 print i\nnext\n30 end\n"), 0), 0);
  ASSERT_EQ(prescan_program(), 0);
  ASSERT_EQ(statement_number_count, 3u);
  EXPECT_EQ(statement_number_table[1].number, 20u);
  EXPECT_EQ(statement_number_table[1].line_offset, 26u);
  EXPECT_EQ(statement_number_table[1].loop_line_offset, 12u);  // 1 + offset of the FOR line
  EXPECT_EQ(statement_number_table[2].loop_line_offset, 0u);

  ASSERT_EQ(load(write_file("dup.bas", "10 rem\n20 rem\n10 rem\n"), 0), 0);
  EXPECT_LT(prescan_program(), 0);
  EXPECT_TRUE(reported("Duplicate statement number."));

  std::string many;
  // 21 numbered lines against a capacity of 20 fill the table one entry too many.
  for (int i = 1; i <= 21; ++i) many += std::to_string(i) + " rem\n";
  ASSERT_EQ(load(write_file("many.bas", many), 0), 0);
  statement_number_capacity = 20;
  EXPECT_LT(prescan_program(), 0);
  EXPECT_TRUE(reported("Statement number table full"));
}

TEST_F(RunBufferTest, RunTypedLineLeavesTheProgramUnchanged) {
  ASSERT_EQ(load(write_file("prog.bas", "100 print \"sub\"\r\nreturn\r\n"), 0), 0);
  ASSERT_EQ(prescan_program(), 0);
  std::string before = text();
  point_at("gosub 100: print \"back\"");
  ASSERT_EQ(classify_command_line(), 1);
  run_typed_line();
  EXPECT_EQ(port.output, "sub\nback\n");
  EXPECT_EQ(text(), before);
  EXPECT_EQ(program_buffer[program_length], 0);

  // Without room for the line plus ten bytes nothing runs.
  port.output.clear();
  point_at("print 1");
  // "print 1" is 7 bytes, and a buffer with exactly 7 + 10 bytes to spare is refused with the
  // message below.
  program_buffer_size = program_length + 7 + 10;
  run_typed_line();
  EXPECT_EQ(port.output, "Insufficient program file buffer space.\n");
  EXPECT_EQ(text(), before);
}

TEST_F(RunBufferTest, RunOffsetFieldsAreHexadecimal) {
  struct Case {
    std::uint32_t offset;
    const char* text;
  };
  // Offsets are printed as uppercase hexadecimal, right-aligned in eight columns.
  const Case cases[] = {{0, "       0"}, {0x1A5, "     1A5"}, {0xFFFF, "    FFFF"}, {0x10000, "   10000"},
                        {0x123ABCD, " 123ABCD"}};
  for (const Case& c : cases) {
    char field[16];
    format_offset_field(c.offset, field, sizeof field);
    EXPECT_STREQ(field, c.text) << c.offset;
  }
}

// A file channel set up by hand: the text a PRINT or WRITE sends to it.
class RunChannelTest : public RunBufferTest {
 protected:
  FILE* stream = nullptr;
  // Channel 1 on a temporary file, put in the table as OPEN puts a file
  // there; a BINARY mode gets a descriptor of the same file.
  void open_channel(std::uint32_t mode, std::int32_t width) {
    stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    file_entry f;
    f.mode = mode;
    if (mode == FILE_MODE_OUTPUT_BINARY) {
      f.descriptor = ::dup(fileno(stream));
    } else {
      f.stream = stream;
    }
    f.width = width;
    f.line_buffer_size = 600;
    f.line_buffer = new char[f.line_buffer_size]();
    ASSERT_TRUE(file_table_install(1, f));
    // Once the table holds the stream, TearDown must leave the closing to file_table_close so the
    // stream is not closed twice.
    if (f.stream != nullptr) stream_owned_by_table = true;
    stmt_io.current_channel = 1;
  }
  bool stream_owned_by_table = false;
  // Flushes and rewinds first, so the text is read back from the start whether it went through the
  // stream or through the duplicate descriptor.
  std::string written() {
    std::fflush(stream);
    std::rewind(stream);
    std::string out;
    int c;
    while ((c = std::fgetc(stream)) != EOF) out += static_cast<char>(c);
    return out;
  }
  void TearDown() override {
    if (stream != nullptr && !stream_owned_by_table) std::fclose(stream);
    file_table_close(1);
    stmt_io.current_channel = 0;
    RunBufferTest::TearDown();
  }
};

TEST_F(RunChannelTest, RunWriteOfALongNumberIsALengthRecordInPieces) {
  open_channel(FILE_MODE_OUTPUT, default_record_length);
  // Raised so that 200 digits fit in the long number; it is put back to the default after the
  // write.
  long_precision = 250;
  std::string digits(200, '7');
  ASSERT_EQ(long_convert_text(digits.c_str(), digits.size(), long_accumulator, 1), 0);
  ASSERT_EQ(print_item(ITEM_LONG, 1), 0);
  ASSERT_EQ(print_end_line(), 0);
  long_precision = long_precision_default;

  // "Length=N" on a line of its own, then pieces of at most 78 characters in
  // quotes, one to a line of the 80 columns a record may use.
  std::istringstream lines(written());
  std::string line;
  std::getline(lines, line);
  unsigned length = 0;
  // The first record line is the quoted "Length=N". N may be more than 200, so only its first 200
  // characters are compared with the digits.
  ASSERT_EQ(std::sscanf(line.c_str(), "\"Length=%u\"", &length), 1) << line;
  EXPECT_GE(length, 200u);
  std::string joined;
  while (std::getline(lines, line)) {
    ASSERT_GE(line.size(), 2u);
    EXPECT_EQ(line.front(), '"');
    EXPECT_EQ(line.back(), '"');
    EXPECT_LE(line.size(), 80u);
    joined += line.substr(1, line.size() - 2);
    // Every piece before the total is reached is a full 80 characters: 78 characters plus the two
    // quotes.
    if (joined.size() < length) {
      EXPECT_EQ(line.size(), 80u) << "only the last piece is short";
    }
  }
  EXPECT_EQ(joined.size(), length);
  EXPECT_EQ(joined.substr(0, 200), digits);
}

TEST_F(RunChannelTest, RunRandomRecordOverflowIsRefused) {
  // With a record width of 10, the first six bytes fit and a second six would make 12, so the
  // second item is refused with -236.
  open_channel(FILE_MODE_RANDOM, 10);
  std::snprintf(string_accumulator, string_accumulator_size, "%s", "abcdef");
  string_accumulator_length = 6;
  file_table[1].line.line_continues = 1;
  ASSERT_EQ(print_item(ITEM_STRING, 0), 0);
  EXPECT_EQ(print_item(ITEM_STRING, 0), -236);
  EXPECT_EQ(std::string(file_table[1].line_buffer, 6), "abcdef");
  EXPECT_EQ(written(), "");  // a RANDOM record is written by PUT only
}

TEST_F(RunChannelTest, RunBinaryPrintTranslatesEscapes) {
  open_channel(FILE_MODE_OUTPUT_BINARY, 8);
  point_at("");
  // As C text this is the nine characters a\0b\n\\\. The escapes become NUL, newline and
  // backslash, and the lone backslash at the end adds nothing, which gives five bytes and stays
  // within width 8. The plain nine-byte "123456789" then exceeds it, giving -330.
  std::snprintf(string_accumulator, string_accumulator_size, "%s", "a\\0b\\n\\\\\\");
  string_accumulator_length = static_cast<std::int32_t>(std::strlen(string_accumulator));
  ASSERT_EQ(file_print_binary(), 0);
  EXPECT_EQ(written(), std::string("a\0b\n\\", 5));
  std::snprintf(string_accumulator, string_accumulator_size, "%s", "123456789");
  string_accumulator_length = 9;
  EXPECT_EQ(file_print_binary(), -330);
}

}  // namespace
