// The main dialog's button and label states through a run, over a fake
// control layer: idle, running, stepping, waiting for INPUT, killed.
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "frontend/main_dialog.h"
#include "frontend/output_buffer.h"
#include "session/paths.h"
#include "session/recent_lists.h"
#include "frontend/settings.h"
#include "session/size_settings.h"
#include "frontend/startup.h"
#include "platform/settings_store.h"
#include "interpreter/host_api.h"
#include "interpreter/run_state.h"
#include "tests/support/scripted_dialogs.h"

namespace {

class FakeControls final : public DialogControls {
 public:
  std::map<int, std::string> texts;
  std::map<int, bool> enabled;
  std::map<int, bool> checks;
  std::string output;
  std::vector<std::string> messages;
  bool pink = false;
  bool ended = false;
  bool minimized = false;
  int pumps = 0;
  bool waiting = false;           // the pump in progress is a wait's
  std::function<void()> on_pump;  // what the user does while the run pumps
  std::vector<std::function<void()>> posted;

  void set_text(int c, const std::string& t) override { texts[c] = t; }
  std::string text(int c) override { return texts[c]; }
  void enable(int c, bool e) override { enabled[c] = e; }
  void check(int c, bool on) override { checks[c] = on; }
  bool checked(int c) override { return checks[c]; }
  void focus(int) override {}
  std::function<void(int)> on_focus_next;  // the window moving the focus on
  void focus_next(int c) override {
    if (on_focus_next) on_focus_next(c);
  }
  void select_all(int) override {}
  void set_reply_colour(bool waiting) override { pink = waiting; }
  void output_added(const std::string& t) override { output += t; }
  void output_replaced(const std::string& t) override { output = t; }
  void message(const std::string& t, const std::string&) override { messages.push_back(t); }
  bool ask_yes_no(const std::string&, const std::string&) override { return false; }
  bool choose_path(int, const std::string&, const std::string&, std::string&) override { return false; }
  void post(std::function<void()> call) override { posted.push_back(std::move(call)); }
  bool pump() override {
    ++pumps;
    if (on_pump) {
      auto act = on_pump;  // the action may replace itself
      act();
    }
    return !ended;
  }
  bool wait(int) override {
    waiting = true;
    bool open = pump();
    waiting = false;
    return open;
  }
  void open_customize() override {}
  void open_help() override {}
  void minimize() override { minimized = true; }
  void restore_and_raise() override {}
  void end_dialog() override { ended = true; }

  // The states the table compares: captions, enabled flags, label, colour.
  std::string state() {
    auto e = [&](int c) { return enabled[c] ? "E" : "D"; };
    return "run=" + texts[IDC_RUN] + "/" + e(IDC_RUN) + " step=" + texts[IDC_RUN_STEP] + "/" + e(IDC_RUN_STEP) +
           " kill=" + e(IDC_KILL) + " clear=" + e(IDC_CLEAR_SCREEN) + " log=" + e(IDC_VIEW_LOG) +
           " box=" + e(IDC_COMMAND) + " exit=" + e(IDC_EXIT) + " label=" + texts[IDC_COMMAND_LABEL] +
           (pink ? " pink" : "");
  }
};

class DialogStateTest : public ::testing::Test {
 protected:
  FakeControls controls;
  std::unique_ptr<MainDialog> dialog;
  std::string folder;

  std::string start_directory;

  void SetUp() override {
    start_directory = path_current_directory();  // the dialog changes to its working folder
    console_mode = 0;
    size_settings_reset_current();
    output_buffer = output_buffer_state{};
    create_log_file = 0;
    use_working_dir = 0;
    folder = ::testing::TempDir();
    path_trim_trailing(folder);
    working_folder = folder;
    dialog = std::make_unique<MainDialog>(controls);
    dialog->init(false);
  }
  void TearDown() override {
    controls.on_pump = nullptr;
    dialog.reset();
    if (::chdir(start_directory.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << start_directory;
  }
  void use_program(const std::string& name, const std::string& text) {
    std::ofstream(folder + "/" + name) << text;
    src_pgm_path = folder;
    src_pgm_name = name;
  }
};

const char* const idle_state =
    "run=Run/E step=Run/Step/E kill=D clear=E log=E box=E exit=E label=Command:";

TEST_F(DialogStateTest, StatesThroughRuns) {
  struct row {
    const char* name;
    const char* program;
    int button;                           // pressed to start
    std::function<bool()> at;             // the moment to look at the controls
    const char* expected;                 // the state then
    std::function<void(MainDialog&)> go;  // what the user does next
    const char* output;                   // expected in the output box at the end
  };
  const row rows[] = {
      {"running", "i = 0\nwhile 1\ni = i + 1\nwend\n", IDC_RUN, [] { return host_is_busy(); },
       "run=Run/D step=Step/E kill=E clear=D log=D box=D exit=E label=Command:",
       [](MainDialog& d) { d.command(IDC_KILL); }, "User interrupted program"},
      {"stepping pause", "print \"one\"\nprint \"two\"\n", IDC_RUN_STEP, [] { return host_stepping(); },
       "run=Continue/E step=Step/E kill=E clear=E log=D box=E exit=E label=Stepping -- Command:",
       [](MainDialog& d) { d.command(IDC_RUN); }, "two"},
      {"waiting for INPUT", "input \"n\"; n\nprint n * 2\n", IDC_RUN, [] { return host_input_waiting(); },
       "run=Run/D step=Step/E kill=E clear=D log=D box=E exit=D label=Data: pink",
       [](MainDialog& d) {
         d.controls().set_text(IDC_COMMAND, "21");
         d.typed_line();
       },
       "42"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    use_program(std::string("state_") + std::to_string(&r - rows) + ".bas", r.program);
    controls.output.clear();
    std::string seen;
    bool acted = false;
    controls.on_pump = [&] {
      if (acted || !r.at()) return;
      acted = true;
      seen = controls.state();
      r.go(*dialog);
    };
    dialog->command(r.button);
    controls.on_pump = nullptr;
    EXPECT_TRUE(acted);
    EXPECT_EQ(seen, r.expected);
    EXPECT_EQ(controls.state(), idle_state);  // back to idle after every run
    EXPECT_NE(controls.output.find(r.output), std::string::npos) << controls.output;
    EXPECT_FALSE(host_is_busy());
  }
}

TEST_F(DialogStateTest, IdleAfterStartAndAfterTypedLines) {
  EXPECT_EQ(controls.state(), idle_state);
  EXPECT_NE(controls.output.find("Tovarelle BASIC for Linux"), std::string::npos);
  controls.output.clear();
  for (const char* line : {"print 6 * 7", "list", "10 print 1", ""}) {
    controls.texts[IDC_COMMAND] = line;
    dialog->typed_line();
    EXPECT_EQ(controls.state(), idle_state) << line;
    EXPECT_EQ(controls.texts[IDC_COMMAND], "") << line;
  }
  // Each line is echoed, then its output; a statement number is refused.
  EXPECT_EQ(controls.output.rfind("print 6 * 7\n", 0), 0u) << controls.output;
  EXPECT_LT(controls.output.find("42"), controls.output.find("\nlist\n"));
  EXPECT_NE(controls.output.find("Statement number invalid in command line."), std::string::npos);
  // Every line went into the history, the empty one too; Up shows the newest.
  EXPECT_EQ(*recent_list_newest(command_history), "");
  EXPECT_TRUE(dialog->browse_recent(IDC_COMMAND, -1));
  EXPECT_TRUE(dialog->browse_recent(IDC_COMMAND, -1));
  EXPECT_EQ(controls.texts[IDC_COMMAND], "10 print 1");
  EXPECT_TRUE(dialog->browse_recent(IDC_COMMAND, +1));
  EXPECT_TRUE(dialog->browse_recent(IDC_COMMAND, +1));
  EXPECT_EQ(controls.texts[IDC_COMMAND], "");
}

TEST_F(DialogStateTest, LineTypedWhileSteppingRunsBeforeTheNextStatement) {
  use_program("stepping_line.bas", "a = 5\nprint \"after\"; a\n");
  int stage = 0;
  controls.on_pump = [&] {
    if (!host_stepping() || host_input_waiting()) return;
    if (stage == 0) {
      stage = 1;
      controls.texts[IDC_COMMAND] = "print \"typed\"; a + 1";
      dialog->typed_line();
    } else if (stage == 1 && controls.output.find("typed") != std::string::npos) {
      stage = 2;
      dialog->command(IDC_RUN);  // Continue
    }
  };
  dialog->command(IDC_RUN_STEP);
  controls.on_pump = nullptr;
  EXPECT_EQ(stage, 2);
  std::size_t typed = controls.output.find("typed");
  ASSERT_NE(typed, std::string::npos) << controls.output;
  EXPECT_LT(typed, controls.output.find("after"));
  EXPECT_EQ(controls.state(), idle_state);
}

// Whatever line is typed in a stepping pause (a command word, a refused
// line, a statement), the pause stays at the statement it was at: only Step
// runs it.
TEST_F(DialogStateTest, TypedLinesLeaveTheSteppingPauseWhereItIs) {
  use_program("pause_stays.bas", "a = 1\nprint \"second\"\n");
  const char* const lines[] = {"list", "houseclean", "clear", "load \"pause_stays.bas\"", "run \"pause_stays.bas\"",
                               "run", "10 print 1", "list x", "print 99"};
  std::size_t typed = 0;
  bool stepped = false;
  controls.on_pump = [&] {
    // A wait of the pause: the line typed before it has been taken.
    if (!controls.waiting || !host_stepping()) return;
    if (typed < std::size(lines)) {
      if (typed > 0) {
        EXPECT_EQ(controls.output.find("Result: a"), std::string::npos) << "after " << lines[typed - 1];
      }
      controls.texts[IDC_COMMAND] = lines[typed++];
      dialog->typed_line();
    } else if (!stepped) {
      EXPECT_EQ(controls.output.find("Result: a"), std::string::npos) << controls.output;
      EXPECT_NE(controls.output.find("99"), std::string::npos);
      stepped = true;
      dialog->command(IDC_RUN_STEP);  // Step: now a = 1 runs
    } else if (controls.output.find("Result: a") != std::string::npos) {
      dialog->command(IDC_RUN);  // Continue
    }
  };
  dialog->command(IDC_RUN_STEP);
  controls.on_pump = nullptr;
  EXPECT_EQ(typed, std::size(lines));
  EXPECT_TRUE(stepped);
  EXPECT_NE(controls.output.find("second"), std::string::npos) << controls.output;
  EXPECT_EQ(controls.state(), idle_state);
}

TEST_F(DialogStateTest, ExitDuringARunKillsItAndEndsTheDialog) {
  use_program("exit_loop.bas", "while 1\nwend\n");
  controls.on_pump = [&] {
    if (host_is_busy()) dialog->command(IDC_EXIT);
  };
  dialog->command(IDC_RUN);
  EXPECT_TRUE(controls.ended);
  EXPECT_TRUE(dialog->exiting());
  EXPECT_FALSE(host_is_busy());
}

TEST_F(DialogStateTest, EmptySourceNameIsRefilledAndDeferredCheckSwallowsTheClick) {
  recent_list_clear(recent_source_programs);
  controls.texts[IDC_SOURCE_PROGRAM] = "";
  dialog->edit_left(IDC_SOURCE_PROGRAM);
  EXPECT_TRUE(controls.messages.empty());
  dialog->command(IDC_RUN);  // the pending check runs instead of Run
  ASSERT_EQ(controls.messages.size(), 1u);
  EXPECT_EQ(controls.messages[0], "Please specify a name for the BASIC Program File");
  EXPECT_EQ(src_pgm_name, "program.txt");
  EXPECT_EQ(controls.output.find("Beginning Program Execution"), std::string::npos);
  // The field's own Browse button does not trigger the check.
  controls.texts[IDC_LOG_FILE] = "";
  dialog->edit_left(IDC_LOG_FILE);
  dialog->command(IDC_BROWSE_LOG);
  EXPECT_EQ(controls.messages.size(), 1u);
}

}  // namespace

namespace {

// Kill during one long statement: the computation's own polls see it.
TEST_F(DialogStateTest, KillStopsAMillionDigitComputationWithinASecond) {
  struct row {
    const char* name;
    const char* program;
  };
  const row rows[] = {
      {"pi to a million digits", "float 1000000\nlong x\nx = longpi\nprint \"finished\"\n"},
      {"e to a million digits", "float 1000000\nlong x\nx = longe\nprint \"finished\"\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    use_program("kill_long.bas", r.program);
    controls.output.clear();
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now(), killed{};
    controls.on_pump = [&] {
      if (killed != std::chrono::steady_clock::time_point{}) return;
      if (!host_computing() || std::chrono::steady_clock::now() - started < std::chrono::milliseconds(300)) return;
      killed = std::chrono::steady_clock::now();
      dialog->command(IDC_KILL);
    };
    dialog->command(IDC_RUN);
    auto ended = std::chrono::steady_clock::now();
    controls.on_pump = nullptr;
    ASSERT_NE(killed, std::chrono::steady_clock::time_point{}) << "the computation never pumped";
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(ended - killed).count(), 1000);
    EXPECT_NE(controls.output.find("User interrupted program"), std::string::npos) << controls.output;
    EXPECT_EQ(controls.output.find("finished"), std::string::npos);
    EXPECT_EQ(controls.state(), idle_state);
  }
}

}  // namespace

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// Edit Source reuses an editor still open on the file; View Log always starts
// a new one; an editor that cannot start is error 215 in the output box.
TEST_F(DialogStateTest, EditorForSourceAndLog) {
  std::string record = folder + "/editor_calls.txt";
  std::string editor = folder + "/fake_editor.sh";
  std::ofstream(editor) << "#!/bin/sh\necho \"$2 $1\" >> " << record << "\nsleep 3\n";
  ASSERT_EQ(::chmod(editor.c_str(), 0755), 0);
  std::remove(record.c_str());
  ::setenv("VISUAL", (editor + " --wait").c_str(), 1);
  use_program("edited.bas", "print 1\n");
  log_file_path = folder;
  log_file_name = "viewed.log";
  std::ofstream(folder + "/viewed.log") << "logged\n";
  dialog->command(IDC_EDIT_SOURCE);
  dialog->command(IDC_VIEW_LOG);
  dialog->command(IDC_VIEW_LOG);
  dialog->command(IDC_EDIT_SOURCE);  // the first editor still runs: no second one
  dialog->command(IDC_VIEW_LOG);     // one more, started after it
  auto count = [&](const std::string& what) {
    std::string text = slurp(record);
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  // The editors write their lines as they start: until the four have.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (count("\n") < 4 && std::chrono::steady_clock::now() < limit) ::usleep(10000);
  std::string calls = slurp(record);
  EXPECT_EQ(count("\n"), 4) << calls;
  EXPECT_EQ(count(folder + "/edited.bas --wait\n"), 1) << calls;
  EXPECT_EQ(count(folder + "/viewed.log --wait\n"), 3) << calls;
  EXPECT_EQ(controls.output.find("Unable to Launch"), std::string::npos);

  ::setenv("VISUAL", "/nonexistent/editor", 1);
  use_program("other.bas", "print 1\n");
  dialog->command(IDC_EDIT_SOURCE);
  // Error 215, naming the editor that was tried and the file.
  EXPECT_NE(controls.output.find("ERROR - Unable to Launch /nonexistent/editor (No such file or directory)\n" +
                                 folder + "/other.bas\n"),
            std::string::npos)
      << controls.output;
  ::unsetenv("VISUAL");
  std::remove((folder + "/viewed.log").c_str());
}

// Edit Source on a program that does not exist yet makes it empty where its
// folder may be written, and never touches a file that exists; an editor
// that ends with a failure is error 215 with its name and the file, told
// when it ends. View Log before there is a log says so, with its path.
TEST_F(DialogStateTest, EditSourceOnANewProgramAndFailingEditors) {
  std::string record = folder + "/opener_calls.txt";
  std::string opener = folder + "/failing_opener.sh";
  std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> " << record << "\nexit 2\n";
  ASSERT_EQ(::chmod(opener.c_str(), 0755), 0);
  std::remove(record.c_str());
  ::setenv("VISUAL", opener.c_str(), 1);
  const std::string fresh = folder + "/fresh_program.txt";
  const std::string kept = folder + "/kept_program.txt";
  std::remove(fresh.c_str());
  std::ofstream(kept) << "print 1\n";
  struct row {
    std::string folder, name;
    bool made;  // the file exists and is empty afterwards
  };
  const row rows[] = {{folder, "fresh_program.txt", true},
                      {folder, "kept_program.txt", false},
                      {folder + "/no_such_folder", "new.bas", false}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    src_pgm_path = r.folder;
    src_pgm_name = r.name;
    controls.output.clear();
    dialog->command(IDC_EDIT_SOURCE);
    const std::string path = r.folder + "/" + r.name;
    const std::string report = "ERROR - Unable to Launch " + opener + " (exit status 2)\n" + path + "\n";
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (controls.output.find(report) == std::string::npos && std::chrono::steady_clock::now() < limit) {
      ::usleep(10000);
      dialog->check_editors();
    }
    EXPECT_NE(controls.output.find(report), std::string::npos) << controls.output;
    struct stat st {};
    if (r.made) {
      ASSERT_EQ(::stat(path.c_str(), &st), 0);
      EXPECT_EQ(st.st_size, 0);
    }
  }
  EXPECT_EQ(slurp(kept), "print 1\n");
  EXPECT_NE(::access((folder + "/no_such_folder").c_str(), F_OK), 0);
  EXPECT_EQ(slurp(record), fresh + "\n" + kept + "\n" + folder + "/no_such_folder/new.bas\n");
  // One report each, however often the editors are looked at.
  dialog->check_editors();
  std::size_t reports = 0;
  for (std::size_t at = 0; (at = controls.output.find("Unable to Launch", at)) != std::string::npos; ++at) ++reports;
  EXPECT_EQ(reports, 1u) << controls.output;

  log_file_path = folder;
  log_file_name = "not_yet.log";
  std::remove((folder + "/not_yet.log").c_str());
  controls.output.clear();
  dialog->command(IDC_VIEW_LOG);
  EXPECT_NE(controls.output.find("There is no log file yet: " + folder + "/not_yet.log\n"), std::string::npos)
      << controls.output;
  EXPECT_EQ(slurp(record).find("not_yet.log"), std::string::npos);
  ::unsetenv("VISUAL");
  std::remove(fresh.c_str());
  std::remove(kept.c_str());
}

}  // namespace

namespace {

// DEBUG TESTROUTINE 1 minimises the window; 7 takes the texts of the
// dialog's controls 10 and 11, which this dialog does not have.
TEST_F(DialogStateTest, DebugTestRoutinesThatActOnTheWindow) {
  controls.texts[IDC_COMMAND] = "test_routine_desired = 1 : debug testroutine";
  dialog->typed_line();
  EXPECT_TRUE(controls.minimized);
  controls.output.clear();
  controls.texts[IDC_COMMAND] = "dummy$ = \"x\" : test_routine_desired = 7 : debug testroutine : print \"[\"; dummy$; dummy2$; \"]\"";
  dialog->typed_line();
  EXPECT_NE(controls.output.find("[]"), std::string::npos) << controls.output;
  EXPECT_EQ(controls.output.find("ERROR"), std::string::npos) << controls.output;
}

// Settings failures reach the user in message boxes: those told at start,
// before the window existed, once it is up, and a failed save on Exit.
TEST_F(DialogStateTest, SettingsFailuresAreShownInMessageBoxes) {
  dialog.reset();
  settings_tell("The settings file was not read (test).");
  dialog = std::make_unique<MainDialog>(controls);
  dialog->init(false);
  EXPECT_EQ(controls.messages, std::vector<std::string>{"The settings file was not read (test)."});

  controls.messages.clear();
  int saved_key = settings_key;
  settings_key = 0;  // no store: nothing can be saved
  dialog->exit_road();
  settings_key = saved_key;
  ASSERT_EQ(controls.messages.size(), 1u);
  EXPECT_NE(controls.messages[0].find("settings"), std::string::npos) << controls.messages[0];
  EXPECT_TRUE(controls.ended);
}

}  // namespace

namespace {

void type_into(FakeControls& controls, MainDialog& dialog, const std::string& line) {
  controls.texts[IDC_COMMAND] = line;
  dialog.typed_line();
}

// RUN and LOAD typed into the command box start runs; typed in a stepping
// pause they would replace the paused program and are refused.
TEST_F(DialogStateTest, TypedRunAndLoad) {
  use_program("typed_run.bas", "a$ = \"ran42\"\nprint a$\n");
  src_pgm_name = "program.txt";  // the source field names another file
  controls.output.clear();
  type_into(controls, *dialog, "load \"typed_run.bas\"");
  EXPECT_NE(controls.output.find("Program successfully loaded. No errors"), std::string::npos) << controls.output;
  EXPECT_EQ(controls.output.find("ran"), std::string::npos) << controls.output;
  type_into(controls, *dialog, "run");
  EXPECT_NE(controls.output.find("ran42"), std::string::npos) << controls.output;
  controls.output.clear();
  type_into(controls, *dialog, "run \"typed_run.bas\"");
  EXPECT_NE(controls.output.find("ran42"), std::string::npos) << controls.output;
  EXPECT_EQ(controls.output.find("ERROR"), std::string::npos) << controls.output;
  EXPECT_EQ(controls.state(), idle_state);

  use_program("paused.bas", "print \"one\"\nprint \"two\"\n");
  controls.output.clear();
  bool typed = false;
  controls.on_pump = [&] {
    if (!host_stepping()) return;
    if (!typed) {
      typed = true;
      type_into(controls, *dialog, "run \"typed_run.bas\"");
    } else if (controls.output.find("RUN or LOAD") != std::string::npos) {
      dialog->command(IDC_RUN);  // Continue
    }
  };
  dialog->command(IDC_RUN_STEP);
  controls.on_pump = nullptr;
  EXPECT_NE(controls.output.find("RUN or LOAD only valid from the command line."), std::string::npos) << controls.output;
  EXPECT_NE(controls.output.find("two"), std::string::npos) << controls.output;
  EXPECT_EQ(controls.output.find("ran"), std::string::npos) << controls.output;
}

// DATA and FIELD typed into the command box are refused; the program lines
// a typed GOSUB reaches keep theirs.
TEST_F(DialogStateTest, TypedDataAndFieldAreRefused) {
  for (const char* line : {"data 1, 2", "field #1, 5 as q$"}) {
    controls.output.clear();
    type_into(controls, *dialog, line);
    EXPECT_NE(controls.output.find("Statement not valid from the command line."), std::string::npos)
        << line << ": " << controls.output;
  }
  use_program("with_data.bas", "end\n100 data 7\nread n\nprint \"read\"; n\nreturn\n");
  type_into(controls, *dialog, "load \"with_data.bas\"");
  controls.output.clear();
  type_into(controls, *dialog, "gosub 100");
  EXPECT_NE(controls.output.find("read            7"), std::string::npos) << controls.output;
  EXPECT_EQ(controls.output.find("ERROR"), std::string::npos) << controls.output;
}

// Kill stops a typed endless loop, and a typed line's stepping pause.
TEST_F(DialogStateTest, KillEndsTypedLines) {
  struct row {
    const char* line;
    std::function<bool()> at;
  };
  const row rows[] = {
      {"while 1 : wend", [] { return host_is_busy(); }},
      {"stop : print \"not reached\"", [] { return host_stepping(); }},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.line);
    controls.output.clear();
    bool killed = false;
    controls.on_pump = [&] {
      if (killed || !r.at()) return;
      killed = true;
      EXPECT_TRUE(controls.enabled[IDC_KILL]);
      dialog->command(IDC_KILL);
    };
    type_into(controls, *dialog, r.line);
    controls.on_pump = nullptr;
    EXPECT_TRUE(killed);
    EXPECT_NE(controls.output.find("User interrupted program"), std::string::npos) << controls.output;
    EXPECT_EQ(controls.output.find("\nnot reached"), std::string::npos) << controls.output;
    EXPECT_EQ(controls.state(), idle_state);
  }
}

// Run/Step pressed during a long computation: the pause that follows has
// the stepping pause's captions and states.
TEST_F(DialogStateTest, PauseAfterRunStepDuringAComputation) {
  use_program("computing.bas", "float 50000\nlong x\nx = longpi\nprint \"next\"\n");
  bool pressed = false;
  std::string seen;
  controls.on_pump = [&] {
    if (!pressed && host_computing()) {
      pressed = true;
      dialog->command(IDC_RUN_STEP);
    } else if (pressed && seen.empty() && host_stepping() && !host_computing()) {
      seen = controls.state();
      dialog->command(IDC_RUN);  // Continue
    }
  };
  dialog->command(IDC_RUN);
  controls.on_pump = nullptr;
  ASSERT_TRUE(pressed) << "the computation never pumped";
  EXPECT_EQ(seen, "run=Continue/E step=Step/E kill=E clear=E log=D box=E exit=E label=Stepping -- Command:");
  EXPECT_NE(controls.output.find("next"), std::string::npos);
}

// A pending check of the folder field left for another control: going into
// another edit carries it out, so the next click is handled; Enter checks
// the field and moves on without leaving a check behind. A click straight
// from the field is used up by the check.
TEST_F(DialogStateTest, RunAfterLeavingTheFolderField) {
  use_program("after_folder.bas", "print \"ran\"\n");
  controls.on_focus_next = [&](int control) { dialog->edit_left(control); };
  struct row {
    const char* name;
    std::function<void()> leave;
    bool runs;
  };
  const row rows[] = {
      {"into the command box",
       [&] {
         dialog->edit_left(IDC_WORKING_DIR);
         dialog->edit_focused(IDC_COMMAND);
       },
       true},
      {"by Enter", [&] { dialog->edit_entered(IDC_WORKING_DIR); }, true},
      {"straight to Run", [&] { dialog->edit_left(IDC_WORKING_DIR); }, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    controls.texts[IDC_WORKING_DIR] = folder;
    r.leave();
    controls.output.clear();
    dialog->command(IDC_RUN);
    EXPECT_EQ(controls.output.find("ran") != std::string::npos, r.runs) << controls.output;
    EXPECT_TRUE(controls.messages.empty());
    EXPECT_EQ(working_folder, folder);
  }
}

// A CHDIR in a program started by Run lasts for that run only, and the
// folder it left goes into no recent list; a typed CHDIR stays, and its
// folder becomes the newest recent one.
TEST_F(DialogStateTest, ChdirLastsForTheRun) {
  ASSERT_EQ(::mkdir((folder + "/sub").c_str(), 0755) == 0 || errno == EEXIST, true);
  recent_list_clear(recent_working_dirs);
  recent_list_push(recent_working_dirs, folder);
  use_program("chdir.bas", "chdir \"sub\"\nprint \"in \"; workingdir$\n");
  dialog->command(IDC_RUN);
  EXPECT_NE(controls.output.find("in " + folder + "/sub"), std::string::npos) << controls.output;
  EXPECT_EQ(working_folder, folder);
  EXPECT_EQ(path_current_directory(), folder);
  EXPECT_EQ(controls.texts[IDC_WORKING_DIR], folder);
  EXPECT_EQ(*recent_list_newest(recent_working_dirs), folder);
  // A typed RUN of it: the same.
  controls.texts[IDC_COMMAND] = "run \"chdir.bas\"";
  dialog->typed_line();
  EXPECT_EQ(working_folder, folder);
  EXPECT_EQ(*recent_list_newest(recent_working_dirs), folder);
  controls.texts[IDC_COMMAND] = "chdir \"sub\"";
  dialog->typed_line();
  EXPECT_EQ(working_folder, folder + "/sub");
  EXPECT_EQ(*recent_list_newest(recent_working_dirs), folder + "/sub");
}

// Root enters any folder: while one of these lives, the process lacks the
// effective capabilities that let it, as a user who is not root would.
class WithoutFolderOverride {
 public:
  WithoutFolderOverride() { ok_ = ::geteuid() != 0 || set_effective(false); }
  ~WithoutFolderOverride() {
    if (::geteuid() == 0 && ok_) set_effective(true);
  }
  bool ok() const { return ok_; }

 private:
  static bool set_effective(bool on) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
      const std::uint32_t bit = 1u << (cap % 32);
      if (on) data[cap / 32].effective |= bit;
      else data[cap / 32].effective &= ~bit;
    }
    return ::syscall(SYS_capset, &header, data) == 0;
  }
  bool ok_;
};

// The folder field takes any form of a folder as its full path, which is
// what the settings keep; a folder that may not be entered is refused with
// its path, and the working folder and the current directory stay together.
TEST_F(DialogStateTest, FolderFieldKeepsFullPathsAndRefusesALockedFolder) {
  const std::string sub = folder + "/field_sub", locked = folder + "/field_locked";
  ASSERT_EQ(::mkdir(sub.c_str(), 0755) == 0 || errno == EEXIST, true);
  ASSERT_EQ(::mkdir(locked.c_str(), 0755) == 0 || errno == EEXIST, true);
  controls.texts[IDC_WORKING_DIR] = "field_sub/";
  dialog->edit_entered(IDC_WORKING_DIR);
  EXPECT_EQ(working_folder, sub);
  EXPECT_EQ(controls.texts[IDC_WORKING_DIR], sub);
  EXPECT_EQ(path_current_directory(), sub);
  controls.texts[IDC_WORKING_DIR] = "..";
  dialog->edit_entered(IDC_WORKING_DIR);
  EXPECT_EQ(working_folder, folder);
  EXPECT_TRUE(controls.messages.empty()) << controls.messages.front();

  // What the exit road saves.
  const std::string settings = folder + "/field_settings";
  ::unlink(settings.c_str());
  ASSERT_TRUE(settings_store_open(settings));
  const int saved_key = settings_key;
  settings_key = 1;
  controls.texts[IDC_WORKING_DIR] = "field_sub//";
  dialog->edit_entered(IDC_WORKING_DIR);
  EXPECT_EQ(reg_save_settings(), 1);
  settings_key = saved_key;
  settings_store_close();
  std::ifstream in(settings);
  std::stringstream saved;
  saved << in.rdbuf();
  EXPECT_NE(saved.str().find("\nWorkPath=s:" + sub + "\n"), std::string::npos) << saved.str();

  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  {
    WithoutFolderOverride user;
    if (!user.ok()) {
      ::chmod(locked.c_str(), 0755);
      GTEST_SKIP() << "the locked folder needs a user who may not enter it (the capabilities could not be dropped)";
    }
    for (const std::string& typed : {std::string("../field_locked/"), locked}) {
      SCOPED_TRACE(typed);
      controls.messages.clear();
      controls.texts[IDC_WORKING_DIR] = typed;
      dialog->edit_entered(IDC_WORKING_DIR);
      EXPECT_EQ(controls.messages,
                std::vector<std::string>{"Path " + locked +
                                         " cannot be used as the working directory (Permission denied)."});
      EXPECT_EQ(working_folder, sub);
      EXPECT_EQ(controls.texts[IDC_WORKING_DIR], sub);
      EXPECT_EQ(path_current_directory(), sub);
    }
    // A program's CHDIR to it: refused the same way, and the run ends there.
    controls.messages.clear();
    controls.output.clear();
    controls.texts[IDC_COMMAND] = "chdir \"" + locked + "\" : print \"after\"";
    dialog->typed_line();
    EXPECT_EQ(controls.messages.size(), 1u);
    EXPECT_EQ(controls.output.find("\nafter\n"), std::string::npos) << controls.output;
    controls.texts[IDC_COMMAND] = "debug dir";
    dialog->typed_line();
    EXPECT_NE(controls.output.find("Working Dir = " + sub + "\nCWD         = " + sub + "\n"), std::string::npos)
        << controls.output;
  }
  ASSERT_EQ(::chmod(locked.c_str(), 0755), 0);
}

// A program the window cannot find or name says which file it tried.
TEST_F(DialogStateTest, ProgramNotFoundNamesThePathTried) {
  src_pgm_path = folder;
  src_pgm_name = "missing.bas";
  controls.output.clear();
  dialog->command(IDC_RUN);
  EXPECT_NE(controls.output.find("ERROR - Unable to load program.\n" + folder + "/missing.bas\n"), std::string::npos)
      << controls.output;

  apply_command_line_program(std::string(254, 'p') + ".bas");  // too long a path with the working folder
  EXPECT_EQ(autorun_pending, 0u);
  dialog = std::make_unique<MainDialog>(controls);
  controls.output.clear();
  dialog->init(false);
  EXPECT_NE(controls.output.find("ERROR - Invalid Path.\n" + folder + "/ppp"), std::string::npos) << controls.output;
  command_line_program_refused.clear();
}

// A clock that moves 20 microseconds at every reading: the statement loop
// reads it about once a statement, so time passes as the program runs.
std::uint64_t fake_now = 0;
std::uint64_t fake_clock() { return fake_now += 20; }

// The statement loop's pumps come once a slice, never more often, and every
// wait pumps at once with the text printed before it already in the box.
TEST_F(DialogStateTest, PumpsOncePerTimeSliceAndBeforeEveryWait) {
  dialog->pump_slice().set_clock(fake_clock);
  const std::uint64_t slice = dialog->pump_slice().slice_us();
  use_program("slices.bas",
              "for i = 1 to 20000\nnext\nprint \"before the wait\"\ninput \"n\"; n\n"
              "for i = 1 to 20000\nnext\nprint \"after\"; n\n");
  std::vector<std::uint64_t> free_pumps;  // the fake time of each pump that was not a wait
  int waits = 0;
  bool shown_before_wait = false;
  controls.on_pump = [&] {
    if (!controls.waiting) {
      free_pumps.push_back(fake_now);
      return;
    }
    ++waits;
    shown_before_wait = controls.output.find("before the wait") != std::string::npos;
    controls.texts[IDC_COMMAND] = "21";
    dialog->typed_line();
  };
  dialog->command(IDC_RUN);
  controls.on_pump = nullptr;
  EXPECT_EQ(waits, 1);
  EXPECT_TRUE(shown_before_wait) << controls.output;
  EXPECT_NE(controls.output.find("n21\nafter"), std::string::npos) << controls.output;
  // 80,000 statements or so: several slices, each with exactly one pump.
  ASSERT_GE(free_pumps.size(), 10u);
  for (std::size_t k = 1; k < free_pumps.size(); ++k)
    EXPECT_GE(free_pumps[k] - free_pumps[k - 1], slice) << "pump " << k;
  EXPECT_LE(free_pumps.size(), fake_now / slice + 1);
}

}  // namespace

namespace {

// Before anything has run or loaded, programdir$ (CHAIN's, APPEND's and
// INCLUDE's base) is the interpreter's folder, as in console mode.
TEST_F(DialogStateTest, ProgramFolderIsTheInterpreterFolderUntilAProgramRuns) {
  const std::string saved = interpreter_folder;
  dialog.reset();
  interpreter_folder = "/opt/tovarelle/bin/";
  program_folder.clear();
  dialog = std::make_unique<MainDialog>(controls);
  dialog->init(false);
  interpreter_folder = saved;
  controls.output.clear();
  type_into(controls, *dialog, "print \"[\" + programdir$ + \"]\"");
  EXPECT_NE(controls.output.find("[/opt/tovarelle/bin]\n"), std::string::npos) << controls.output;
  use_program("where.bas", "print \"<\" + programdir$ + \">\"\n");
  controls.output.clear();
  dialog->command(IDC_RUN);
  EXPECT_NE(controls.output.find("<" + folder + ">"), std::string::npos) << controls.output;
}

// INKEY$ gives back the controls it took as they were: the log file's field
// and its Browse button stay disabled while "Create Log File:" is unticked.
TEST_F(DialogStateTest, InkeyLeavesTheLogFieldAsTheTickHasIt) {
  use_program("key.bas", "k$ = inkey$\nprint \"key \"; k$\n");
  for (const bool ticked : {false, true}) {
    SCOPED_TRACE(ticked ? "ticked" : "unticked");
    controls.checks[IDC_CREATE_LOG] = ticked;
    log_file_path = folder;
    log_file_name = "inkey.log";
    dialog->command(IDC_CREATE_LOG);
    EXPECT_EQ(controls.enabled[IDC_LOG_FILE], ticked);
    bool seen_wait = false;
    controls.on_pump = [&] {
      if (!host_key_waiting() || seen_wait) return;
      seen_wait = true;
      EXPECT_FALSE(controls.enabled[IDC_LOG_FILE]);
      EXPECT_FALSE(controls.enabled[IDC_BROWSE_LOG]);
      EXPECT_FALSE(controls.enabled[IDC_CREATE_LOG]);
      dialog->key_typed('x');
    };
    controls.output.clear();
    dialog->command(IDC_RUN);
    controls.on_pump = nullptr;
    EXPECT_TRUE(seen_wait);
    EXPECT_NE(controls.output.find("key x"), std::string::npos) << controls.output;
    EXPECT_EQ(controls.enabled[IDC_LOG_FILE], ticked);
    EXPECT_EQ(controls.enabled[IDC_BROWSE_LOG], ticked);
    EXPECT_TRUE(controls.enabled[IDC_CREATE_LOG]);
    EXPECT_TRUE(controls.enabled[IDC_WORKING_DIR]);
  }
  controls.checks[IDC_CREATE_LOG] = false;
  dialog->command(IDC_CREATE_LOG);
  log_close();
  std::remove((folder + "/inkey.log").c_str());
}

// Run/Step while a program's message box waits: the command box stays
// disabled until the pause that follows the answer, so no line is typed
// that nothing would run; a line entered while a run has no place for it
// stays in the box, untaken, and runs when Enter is pressed in the pause.
TEST_F(DialogStateTest, RunStepDuringAMessageBoxKeepsTheCommandBoxShut) {
  ScriptedDialogs dialogs;
  install_dialog_port(&dialogs);
  dialogs.modeless_answer = 1;
  dialogs.modeless_polls = 1000000;  // open until the test answers it
  use_program("box.bas", "r = messagebox(\"Kill me\", \"A\", \"B\")\nprint \"answer\"; r\n");
  int stage = 0;
  bool box_opened_in_wait = false;
  controls.on_pump = [&] {
    if (stage == 0 && host_dialog_waiting()) {
      stage = 1;
      dialog->command(IDC_RUN_STEP);
      EXPECT_FALSE(controls.enabled[IDC_COMMAND]);
      EXPECT_EQ(controls.texts[IDC_COMMAND_LABEL], "Stepping -- Command:");
      controls.texts[IDC_COMMAND] = "print \"typed line ran\"";
      dialog->typed_line();  // Enter, were the box open
      EXPECT_EQ(controls.texts[IDC_COMMAND], "print \"typed line ran\"");
      EXPECT_EQ(controls.output.find("typed line ran"), std::string::npos) << controls.output;
    } else if (stage == 1 && host_dialog_waiting()) {
      if (controls.enabled[IDC_COMMAND]) box_opened_in_wait = true;
      stage = 2;
      dialogs.modeless_polls = 0;  // A is clicked
      dialogs.polls = 0;
    } else if (stage == 2 && host_stepping() && controls.enabled[IDC_COMMAND]) {
      stage = 3;
      dialog->typed_line();  // Enter in the pause: the line in the box runs
    } else if (stage == 3 && controls.output.find("typed line ran") != std::string::npos) {
      stage = 4;
      dialog->command(IDC_RUN);  // Continue
    }
  };
  dialog->command(IDC_RUN);
  controls.on_pump = nullptr;
  install_dialog_port(nullptr);
  EXPECT_EQ(stage, 4) << controls.output;
  EXPECT_FALSE(box_opened_in_wait);
  const std::size_t ran = controls.output.find("typed line ran");
  ASSERT_NE(ran, std::string::npos) << controls.output;
  EXPECT_LT(ran, controls.output.find("\nanswer"));  // the printed line, not the paused statement shown
  EXPECT_EQ(controls.state(), idle_state);
}

}  // namespace

namespace {

// The program's own CHAIN, reached from a line typed in the command box after
// the program ran, finds its file in the program folder, not in the working
// folder; a CHAIN typed in the command box is refused.
TEST_F(DialogStateTest, ProgramChainFromATypedLineLoadsFromTheProgramFolder) {
  const std::string sub = folder + "/chain_sub";
  ASSERT_TRUE(::mkdir(sub.c_str(), 0755) == 0 || errno == EEXIST);
  std::ofstream(sub + "/p.bas") << "def f(x) = gosub 200\nprint \"in p\"\nend\n100 chain \"s.bas\"\n200 chain \"s.bas\"\n";
  std::ofstream(sub + "/s.bas") << "print \"loaded the program folder's s.bas\"\n";
  std::ofstream(folder + "/s.bas") << "print \"loaded the working folder's s.bas\"\n";
  src_pgm_path = sub;
  src_pgm_name = "p.bas";
  for (const char* line : {"gosub 100", "print f(1)"}) {
    SCOPED_TRACE(line);
    dialog->command(IDC_RUN);
    controls.output.clear();
    type_into(controls, *dialog, line);
    EXPECT_NE(controls.output.find("loaded the program folder's s.bas"), std::string::npos) << controls.output;
    EXPECT_EQ(controls.output.find("working folder's"), std::string::npos) << controls.output;
    EXPECT_EQ(controls.state(), idle_state);
  }
  controls.output.clear();
  type_into(controls, *dialog, "chain \"s.bas\"");
  EXPECT_NE(controls.output.find("Statement not valid from the command line."), std::string::npos) << controls.output;
  EXPECT_EQ(controls.output.find("loaded"), std::string::npos) << controls.output;
}

// A CHAIN whose program cannot be loaded, stepped to or reached from a line
// typed at the pause, ends the run as an error does: its file is written out
// and closed, and stepping is over, so the line typed next runs at once.
TEST_F(DialogStateTest, FailedChainEndsTheRunAndItsStepping) {
  ASSERT_TRUE(::mkdir((folder + "/chain_folder").c_str(), 0755) == 0 || errno == EEXIST);
  std::ofstream(folder + "/chain_bad.bas") << "IF 1 = 2 ELSE PRINT \"x\" ELSE PRINT \"y\"\n";
  {
    std::ofstream big(folder + "/chain_big.bas");
    for (int i = 0; i < 1000; ++i) big << "rem " << std::string(70, 'x') << "\n";  // beyond the program buffer
  }
  struct row {
    const char* target;
    const char* message;
  };
  const row rows[] = {
      {"chain_missing.bas", "Unable to load program."},
      {"chain_folder", "Unable to load program."},
      {"chain_big.bas", "Program too large for buffer."},
      {"chain_bad.bas", "ELSE without IF."},
  };
  for (const row& r : rows) {
    for (const char* road : {"stepped", "gosub 100"}) {
      SCOPED_TRACE(std::string(r.target) + ", " + road);
      std::remove((folder + "/chained_out.txt").c_str());
      use_program("chainer.bas", std::string("open \"output\", 1, \"chained_out.txt\"\nprint #1, \"kept\"\nstop\n") +
                                     "chain \"" + r.target + "\"\nend\n100 chain \"" + r.target + "\"\n");
      bool typed = false;
      controls.on_pump = [&] {
        if (!controls.waiting || !host_stepping() || !host_is_busy()) return;
        if (std::string(road) == "stepped" || typed) {
          dialog->command(IDC_RUN_STEP);
        } else {
          typed = true;
          type_into(controls, *dialog, road);
        }
      };
      controls.output.clear();
      dialog->command(IDC_RUN);
      EXPECT_NE(controls.output.find(r.message), std::string::npos) << controls.output;
      EXPECT_FALSE(host_stepping());
      EXPECT_EQ(controls.state(), idle_state);
      std::ifstream written(folder + "/chained_out.txt");
      std::string text;
      std::getline(written, text);
      EXPECT_EQ(text, "kept");
      // A line typed now runs without a pause: a pause would wait here, so
      // the test's pump ends it with Kill and records it.
      bool paused = false;
      controls.on_pump = [&] {
        if (!controls.waiting || !host_stepping()) return;
        paused = true;
        dialog->command(IDC_KILL);
      };
      controls.output.clear();
      type_into(controls, *dialog, "open \"input\", 1, \"chained_out.txt\" : line input #1, a$ : print \"read \"; a$");
      controls.on_pump = nullptr;
      EXPECT_FALSE(paused);
      EXPECT_NE(controls.output.find("read kept"), std::string::npos) << controls.output;
      type_into(controls, *dialog, "close");
    }
  }
}

}  // namespace
