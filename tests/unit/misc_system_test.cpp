// Child processes, the sound player, console colours, parameter ranges and
// SPAWN's argument splitting.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <unistd.h>

#include "core_test_support.h"
#include "session/paths.h"
#include "session/working_folder.h"
#include "interpreter/run_control.h"
#include "interpreter/run_state.h"
#include "interpreter/system_statements.h"
#include "ports/frontend_port.h"
#include "tests/support/scripted_port.h"
#include "platform/process.h"

namespace {

// mkdtemp replaces the XXXXXX in the pattern in place with a new, unique folder; on failure the
// result is empty, and every caller checks that with ASSERT_FALSE before using it.
std::string make_temp_folder() {
  char pattern[] = "/tmp/misc_system_XXXXXX";
  const char* made = mkdtemp(pattern);
  return made ? made : "";
}

// Limit of the waits for a child's work: generous, for a loaded machine.
constexpr int child_limit_ms = 30000;

// Checks for the path every 20 ms and returns true as soon as it exists. The count adds the
// nominal sleep, not measured time, so on a loaded machine the real wait can run past timeout_ms
// before false comes back.
bool wait_for_file(const std::string& path, int timeout_ms) {
  for (int waited = 0; waited < timeout_ms; waited += 20) {
    if (access(path.c_str(), F_OK) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace

// The cases show the splitting rules: blanks separate words, and runs of blanks give no empty
// words. A quoted part keeps its blanks, and "" gives an empty argument. An unclosed quote runs to
// the end. Shell characters such as ; and $ stay literal in their words.
TEST(MiscSystem, SpawnParametersSplitAtBlanksKeepingQuotedParts) {
  struct Case {
    const char* text;
    std::vector<std::string> args;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"a b  c", {"a", "b", "c"}},
      {"\"two words\" x", {"two words", "x"}},
      {"-n \"\" end", {"-n", "", "end"}},
      {"\"unclosed quote", {"unclosed quote"}},
      {"a;rm -rf $HOME", {"a;rm", "-rf", "$HOME"}},  // no shell ever sees it
  };
  for (const Case& c : cases) EXPECT_EQ(split_spawn_parameters(c.text), c.args) << c.text;
}

// process_spawn returns 0 and fills pid when the program starts. It returns -1 when the program is
// missing or the folder does not exist, and the missing program leaves a text in
// process_last_error.
TEST(MiscSystem, SpawnRunsProgramInFolderWithArgumentArray) {
  std::string folder = make_temp_folder();
  ASSERT_FALSE(folder.empty());
  // The argument with blanks and a semicolon stays one file name.
  long pid = 0;
  ASSERT_EQ(process_spawn({"touch", "made; here.txt"}, folder, &pid), 0);
  EXPECT_TRUE(wait_for_file(folder + "/made; here.txt", child_limit_ms));
  EXPECT_EQ(process_spawn({"no-such-program-for-sure"}, folder), -1);
  EXPECT_FALSE(process_last_error().empty());
  EXPECT_EQ(process_spawn({"touch", "x"}, folder + "/missing-folder"), -1);
  // The child that ran is collected once it has ended.
  bool reaped = false;
  // WNOWAIT makes waitid only look, so the test never collects the child itself. ECHILD therefore
  // means process_reap_children has already collected it. Without WNOWAIT the test would reap the
  // child and the check would prove nothing.
  for (int waited = 0; !reaped && waited < child_limit_ms; waited += 10) {
    process_reap_children();
    siginfo_t info{};
    reaped = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) < 0 && errno == ECHILD;
    if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(reaped);
  std::remove((folder + "/made; here.txt").c_str());
  rmdir(folder.c_str());
}

// The player is a script that only sleeps, so a sound counts as playing for five seconds unless
// sound_stop ends it.
TEST(MiscSystem, SoundPlaysOneAtATimeAndStops) {
  std::string folder = make_temp_folder();
  ASSERT_FALSE(folder.empty());
  std::string player = folder + "/player.sh";
  std::string sound = folder + "/beep.wav";
  {
    std::ofstream(player) << "#!/bin/sh\nexec sleep 5\n";
    std::ofstream(sound) << "RIFF";
  }
  ASSERT_EQ(chmod(player.c_str(), 0755), 0);
  sound_set_player(player);

  // The results seen here are: 0 when playing starts, 1 when a sound is already playing (it is
  // left alone), and 2 when the file or player is missing and the bell is used.
  EXPECT_EQ(sound_play_file(folder + "/missing.wav"), 2);  // the bell instead
  EXPECT_FALSE(sound_is_playing());
  EXPECT_EQ(sound_play_file(sound), 0);
  EXPECT_TRUE(sound_is_playing());
  EXPECT_EQ(sound_play_file(sound), 1);  // a playing sound is not interrupted
  sound_stop();
  EXPECT_FALSE(sound_is_playing());
  EXPECT_EQ(sound_play_file(sound), 0);  // free again after the stop
  sound_stop();

  // A player that ignores the polite request is still ended.
  const std::string trapped = folder + "/trapped";
  // This player ignores TERM and touches the marker once the trap is set. Waiting for the marker
  // ensures the stop is timed against a player that really refuses TERM. Ending in under 2 s, well
  // short of the 5 s sleep, shows the player was ended rather than waited out.
  std::ofstream(player) << "#!/bin/sh\ntrap '' TERM\ntouch '" << trapped << "'\nexec sleep 5\n";
  EXPECT_EQ(sound_play_file(sound), 0);
  EXPECT_TRUE(wait_for_file(trapped, child_limit_ms));  // the trap is in place
  auto start = std::chrono::steady_clock::now();
  sound_stop();
  EXPECT_FALSE(sound_is_playing());
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);

  // The player setting is shared state: it is reset to "" here so that later tests do not pick up
  // this folder's script.
  sound_set_player(folder + "/no-player");
  EXPECT_EQ(sound_play_file(sound), 2);
  sound_set_player("");
  std::remove(player.c_str());
  std::remove(sound.c_str());
  rmdir(folder.c_str());
}

// Read from the cases: -1 resets the colours. The low four bits pick the foreground (7 gives 37,
// 14 gives 93) and the next four pick the background (0x1F gives 97 on 44). Higher bits are
// dropped, so 0x12C acts as 0x2C and gives 91 on 42.
TEST(MiscSystem, ConsoleColourSequences) {
  struct Case {
    int attribute;
    const char* sequence;
  } cases[] = {
      {-1, "\x1b[0m"},          {7, "\x1b[0;37;40m"},   {14, "\x1b[0;93;40m"},
      {0x1F, "\x1b[0;97;44m"},  {0x4E, "\x1b[0;93;41m"}, {0x12C, "\x1b[0;91;42m"},  // higher bits ignored
  };
  for (const Case& c : cases) EXPECT_EQ(console_color_sequence(c.attribute), c.sequence) << c.attribute;
}

// check_param_range tests the value in double_accumulator, not an argument. Both bounds are
// allowed, and NaN and -infinity fail with -297. The error text goes to the installed port, which
// is why the port is installed before the calls and read after it is removed.
TEST(MiscSystem, CheckParamRangeIsInclusiveAndRefusesNaN) {
  ScriptedPort port;
  install_frontend_port(&port);
  struct Case {
    double value;
    int result;
  } cases[] = {{1.0, 0}, {10000.0, 0}, {500.5, 0}, {0.0, -297}, {0.999, -297}, {20000.0, -297},
               {std::nan(""), -297}, {-INFINITY, -297}};
  for (const Case& c : cases) {
    double_accumulator = c.value;
    EXPECT_EQ(check_param_range(1.0, 10000.0), c.result) << c.value;
  }
  install_frontend_port(nullptr);
  EXPECT_NE(port.output.find("ERROR - Invalid value for parameter."), std::string::npos);
}

// Topic 0 and topic 16 have no document and give an empty string, while topics 1 and 15 give
// different ones.
TEST(MiscSystem, HelpTopicsHaveOneDocumentEach) {
  EXPECT_STREQ(help_topic_titles[0], "Introduction to BASIC");
  EXPECT_STREQ(help_topic_titles[8], "User-Defined Funtions");
  EXPECT_STREQ(help_topic_titles[14], "Quick Reference Booklet");
  EXPECT_EQ(help_topic_document(0), "");
  EXPECT_EQ(help_topic_document(16), "");
  EXPECT_NE(help_topic_document(1), help_topic_document(15));
}

// ---------------------------------------------------------------- the statements

namespace {

// BEEP, CHDIR, DELAY and SPAWN run as statements in a scratch folder.
class MiscSystemStatements : public CoreTest {
 protected:
  std::string folder, previous;
  std::uint32_t saved_console_mode = 0;

  // Each test starts the interpreter and runs inside its own scratch folder. console_mode 1 keeps
  // dialogs out unless a test chooses window mode.
  void SetUp() override {
    CoreTest::SetUp();
    ASSERT_EQ(start(), 0) << port.output;
    previous = path_current_directory();
    folder = make_temp_folder();
    ASSERT_FALSE(folder.empty());
    ASSERT_EQ(chdir(folder.c_str()), 0);
    saved_console_mode = console_mode;
    console_mode = 1;
  }
  // Sound is stopped and the player cleared first, so no child keeps running into the next test.
  // The test returns to the previous folder before the scratch folder is removed, so it is never
  // removed while it is the current directory.
  void TearDown() override {
    sound_stop();
    sound_set_player("");
    console_mode = saved_console_mode;
    ASSERT_EQ(chdir(previous.c_str()), 0);
    // The folder name is single-quoted because mkdtemp names carry no quote characters.
    std::string command = "rm -rf '" + folder + "'";
    (void)std::system(command.c_str());
    CoreTest::TearDown();
  }
  int run(const std::string& text) {
    port.output.clear();
    return execute_statement_text(text.c_str());
  }
};

// Measures how long work takes, in seconds, on the steady clock.
double seconds_of(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// DELAY 300 must take at least 0.29 s, allowing for clock granularity. A DELAY in a false IF
// branch must not run at all, so it stays well under its 3 s.
TEST_F(MiscSystemStatements, DelayPausesForTheGivenMilliseconds) {
  double waited = seconds_of([&] { EXPECT_GE(run("DELAY 300"), 0) << port.output; });
  EXPECT_GE(waited, 0.29);
  EXPECT_LT(waited, 1.0);
  waited = seconds_of([&] { EXPECT_GE(run("IF 1 = 2 THEN DELAY 3000"), 0); });
  EXPECT_LT(waited, 0.5);
}

// BEEP with no argument looks for beep.wav in the current folder. Without that file it rings the
// bell and nothing plays. BEEP "" stops the playing sound, and BEEP with a name plays that file.
TEST_F(MiscSystemStatements, BeepPlaysTheDefaultSoundAndAnEmptyNameStopsIt) {
  std::string player = folder + "/player.sh";
  std::ofstream(player) << "#!/bin/sh\nexec sleep 5\n";
  ASSERT_EQ(chmod(player.c_str(), 0755), 0);
  sound_set_player(player);
  EXPECT_GE(run("BEEP"), 0);
  EXPECT_FALSE(sound_is_playing());  // no beep.wav here: the bell instead
  std::ofstream(folder + "/beep.wav") << "RIFF";
  std::ofstream(folder + "/other.wav") << "RIFF";
  EXPECT_GE(run("IF 1 = 2 THEN BEEP"), 0);
  EXPECT_FALSE(sound_is_playing());
  EXPECT_GE(run("BEEP"), 0);
  EXPECT_TRUE(sound_is_playing());
  EXPECT_GE(run("BEEP \"\""), 0);
  EXPECT_FALSE(sound_is_playing());
  EXPECT_GE(run("s$ = \"other.wav\": BEEP s$"), 0);
  EXPECT_TRUE(sound_is_playing());
}

// A successful CHDIR changes both the process folder and working_folder and prints the new folder.
// A missing folder reports 291, still prints the current folder, and leaves both unchanged.
TEST_F(MiscSystemStatements, ChdirChangesTheFolderAndReportsAMissingOne) {
  ASSERT_EQ(mkdir((folder + "/sub dir").c_str(), 0755), 0);
  EXPECT_GE(run("CHDIR \"sub dir\""), 0) << port.output;
  EXPECT_EQ(path_current_directory(), folder + "/sub dir");
  EXPECT_EQ(working_folder, folder + "/sub dir");
  EXPECT_EQ(port.output, "Current directory is: " + folder + "/sub dir\n");

  EXPECT_LT(run("CHDIR \"no such\""), 0);
  EXPECT_TRUE(reported_code(291));
  EXPECT_NE(port.output.find("Current directory is: " + folder + "/sub dir\n"), std::string::npos);
  EXPECT_EQ(path_current_directory(), folder + "/sub dir");
}

namespace {
// Says Yes to creating a folder; the rest of the dialog is not looked at.
class YesFolderUi final : public WorkingFolderUi {
 public:
  // Every text shown or asked is kept, so the test can check which questions were put.
  std::vector<std::string> asked;
  void message(const std::string& text, const char*) override { asked.push_back(text); }
  bool ask_yes_no(const std::string& text, const char*) override {
    asked.push_back(text);
    return true;
  }
  void show_working_folder(const std::string&, bool) override {}
  bool use_working_dir_ticked() override { return true; }
  void show_source_program(const std::string&) override {}
  void show_log_file(const std::string&) override {}
};
}  // namespace

// Blanks after the folder's name: in both modes the folder looked for, made
// and changed to is the one without them, unless a folder has them.
TEST_F(MiscSystemStatements, ChdirDropsBlanksAfterTheNameUnlessAFolderHasThem) {
  // d1 exists without trailing blanks and "sp " exists with one. d3 does not exist: the console
  // refuses it, while window mode asks and creates d3 under its trimmed name.
  ASSERT_EQ(mkdir((folder + "/d1").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((folder + "/sp ").c_str(), 0755), 0);
  struct Case {
    bool window;
    const char* statement;
    const char* ends_in;  // the folder changed to, under the scratch folder; empty: refused
    const char* absent;   // no folder of this name is made
  } cases[] = {
      {false, "CHDIR \"d1  \"", "d1", "d1  "},
      {false, "CHDIR \"sp \"", "sp ", "sp"},
      {false, "CHDIR \"d3 \"", "", "d3 "},
      {true, "CHDIR \"d1  \"", "d1", "d1  "},
      {true, "CHDIR \"sp \"", "sp ", "sp"},
      {true, "CHDIR \"d3 \"", "d3", "d3 "},
  };
  YesFolderUi ui;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window ? "window: " : "console: ") + c.statement);
    // Each case starts from the scratch folder, because an earlier case may have changed to a
    // subfolder.
    ASSERT_EQ(chdir(folder.c_str()), 0);
    working_folder = folder;
    console_mode = c.window ? 0 : 1;
    // The dialog object is installed only for window cases and removed right after the statement
    // runs, before any check.
    install_working_folder_ui(c.window ? &ui : nullptr);
    ui.asked.clear();
    const int result = run(c.statement);
    install_working_folder_ui(nullptr);
    console_mode = 1;
    // No folder is ever made under the untrimmed name.
    EXPECT_FALSE(path_exists(folder + "/" + c.absent));
    if (*c.ends_in == 0) {
      EXPECT_LT(result, 0);
      EXPECT_TRUE(reported_code(291)) << port.output;
      EXPECT_EQ(path_current_directory(), folder);
      continue;
    }
    EXPECT_GE(result, 0) << port.output;
    const std::string target = folder + "/" + c.ends_in;
    EXPECT_TRUE(path_is_folder(target));
    EXPECT_EQ(path_current_directory(), target);
    EXPECT_EQ(working_folder, target);
    // Only the missing folder is offered for creation, under its trimmed name.
    if (c.window && std::string(c.ends_in) == "d3")
      EXPECT_EQ(ui.asked, std::vector<std::string>{"Path " + target + " does not exist.  Do you wish to create it?"});
    else
      EXPECT_TRUE(ui.asked.empty());
  }
}

// SPAWN takes a program, one parameter string and a folder. The CHR$(34) quotes keep "second one"
// as one argument, and both files appear in out. A program that cannot start reports 301 at once.
TEST_F(MiscSystemStatements, SpawnStartsAProgramWithItsParametersInItsFolder) {
  ASSERT_EQ(mkdir((folder + "/out").c_str(), 0755), 0);
  EXPECT_GE(run("SPAWN \"touch\", \"first \" + CHR$(34) + \"second one\" + CHR$(34), \"" + folder + "/out\""), 0) << port.output;
  EXPECT_TRUE(wait_for_file(folder + "/out/first", child_limit_ms));
  EXPECT_TRUE(wait_for_file(folder + "/out/second one", child_limit_ms));
  EXPECT_LT(run("SPAWN \"surely-no-such-program\""), 0);
  EXPECT_TRUE(reported_code(301));
  // Skipped: nothing is started (a program that cannot start would say so
  // at once, as above).
  EXPECT_GE(run("IF 1 = 2 THEN SPAWN \"surely-no-such-program\""), 0);
  EXPECT_FALSE(reported_code(301)) << port.output;
  // Collects the touch children so they are not left behind for later tests.
  process_reap_children();
}

// Taken from the cases: a bare name is looked up in a relative folder that is given, and the
// program runs there. A relative path is taken from the current folder, and the program runs in
// the given folder if there is one.
TEST_F(MiscSystemStatements, SpawnFindsProgramsInARelativeFolderOrByRelativePath) {
  ASSERT_EQ(mkdir((folder + "/tools").c_str(), 0755), 0);
  std::string tool = folder + "/tools/mark.sh";
  std::ofstream(tool) << "#!/bin/sh\ntouch \"$1\"\n";
  ASSERT_EQ(chmod(tool.c_str(), 0755), 0);
  struct Case {
    const char* statement;
    const char* made;  // the file the tool leaves behind, relative to folder
  } cases[] = {
      {"SPAWN \"mark.sh\", \"in_tools\", \"tools\"", "tools/in_tools"},  // found in the relative folder, runs there
      {"SPAWN \"tools/mark.sh\", \"here\"", "here"},                    // relative path, runs in the current folder
      {"SPAWN \"tools/mark.sh\", \"again\", \"tools\"", "tools/again"},  // relative path from here, runs in the folder
  };
  for (const Case& c : cases) {
    EXPECT_GE(run(c.statement), 0) << c.statement << port.output;
    EXPECT_TRUE(wait_for_file(folder + "/" + c.made, child_limit_ms)) << c.statement;
  }
  // Collects the children of the three runs.
  process_reap_children();
}
