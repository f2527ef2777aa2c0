// File paths: split, combine, display form, and setting the working folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "session/paths.h"
#include "frontend/settings.h"
#include "session/working_folder.h"
#include "interpreter/run_state.h"
#include "ports/frontend_port.h"
#include "tests/support/scripted_port.h"

namespace {

// Every test starts from known globals: graphical mode (console_mode 0), working folder "/w/work",
// program folder "/progs/main" and use_working_dir on. TearDown removes the port and folder UI,
// clears kill_requested and changes back to the directory saved here, so a chdir in one test
// cannot leak into the next.
class SvcPathsTest : public ::testing::Test {
 protected:
  // Collects what the path code prints; tests compare port.output against the expected error
  // lines.
  ScriptedPort port;
  // Recorded before any test changes directory; an empty value means TearDown leaves the directory
  // as it is.
  std::string saved_cwd;
  void SetUp() override {
    install_frontend_port(&port);
    saved_cwd = path_current_directory();
    console_mode = 0;
    working_folder = "/w/work";
    program_folder = "/progs/main";
    use_working_dir = 1;
  }
  void TearDown() override {
    install_frontend_port(nullptr);
    install_working_folder_ui(nullptr);
    console_mode = 0;
    kill_requested = 0;
    if (!saved_cwd.empty()) (void)::chdir(saved_cwd.c_str());
  }
};

// Relative specs are joined to the base the mode picks: the working folder or the program folder.
// A leading slash or backslash makes the spec absolute, and backslashes inside it count as
// separators. A trailing separator gives an empty name, and an empty spec gives the base folder
// with an empty name.
TEST_F(SvcPathsTest, SplitTakesRelativeNamesAgainstTheRightBase) {
  struct split_case {
    const char* spec;
    int mode;
    const char* folder;
    const char* name;
  };
  const split_case cases[] = {
      {"prog.bas", PATH_BASE_WORKING, "/w/work", "prog.bas"},
      {"sub/prog.bas", PATH_BASE_WORKING, "/w/work/sub", "prog.bas"},
      {"sub\\deeper\\prog.bas", PATH_BASE_WORKING, "/w/work/sub/deeper", "prog.bas"},
      {"/other/prog.bas", PATH_BASE_WORKING, "/other", "prog.bas"},
      {"\\other\\prog.bas", PATH_BASE_WORKING, "/other", "prog.bas"},
      {"/prog.bas", PATH_BASE_WORKING, "/", "prog.bas"},
      {"/other/", PATH_BASE_WORKING, "/other", ""},
      {"lib.bas", PATH_BASE_PROGRAM, "/progs/main", "lib.bas"},
      {"inc/lib.bas", PATH_BASE_PROGRAM, "/progs/main/inc", "lib.bas"},
      {"", PATH_BASE_WORKING, "/w/work", ""},
  };
  for (const split_case& c : cases) {
    // Preset to "old" so that every case proves both outputs are overwritten, including with an
    // empty name.
    std::string folder = "old", name = "old";
    EXPECT_EQ(path_split(c.spec, folder, name, c.mode), 0) << c.spec;
    EXPECT_EQ(folder, c.folder) << c.spec;
    EXPECT_EQ(name, c.name) << c.spec;
  }
}

// In console mode the working base is the process directory, not working_folder. For example,
// after chdir("/tmp"), "a/b.bas" splits into "/tmp/a" and "b.bas".
TEST_F(SvcPathsTest, ConsoleModeSplitsAgainstTheCurrentDirectory) {
  console_mode = 1;
  ASSERT_EQ(::chdir("/tmp"), 0);
  std::string folder, name;
  ASSERT_EQ(path_split("a/b.bas", folder, name, PATH_BASE_WORKING), 0);
  EXPECT_EQ(folder, "/tmp/a");
  EXPECT_EQ(name, "b.bas");
  ASSERT_EQ(path_split("c.bas", folder, name, PATH_BASE_PROGRAM), 0);  // program folder in both modes
  EXPECT_EQ(folder, "/progs/main");
}

TEST_F(SvcPathsTest, OverLongPathsAreRefusedNeverCut) {
  std::string folder = "keep", name = "keep";
  // One slash plus path_max_chars - 1 letters is exactly path_max_chars characters, which is still
  // accepted whole.
  std::string limit = "/" + std::string(path_max_chars - 1, 'a');
  EXPECT_EQ(path_split(limit, folder, name, PATH_BASE_WORKING), 0);
  EXPECT_EQ(name.size(), path_max_chars - 1);

  folder = name = "keep";
  // A single character more is refused with -290, and folder and name keep their old values
  // instead of being cut.
  EXPECT_EQ(path_split(limit + "b", folder, name, PATH_BASE_WORKING), -290);
  EXPECT_EQ(folder, "keep");
  EXPECT_EQ(name, "keep");
  // Short on its own, too long once joined to the base folder.
  working_folder = "/" + std::string(250, 'w');
  EXPECT_EQ(path_split("sub/name.bas", folder, name, PATH_BASE_WORKING), -290);
  std::string out = "unchanged";
  // path_combine refuses an over-long join the same way and leaves out untouched.
  EXPECT_EQ(path_combine(out, working_folder, "0123456789.bas"), -290);
  EXPECT_EQ(out, "unchanged");
  // Each of the three refusals above prints the error line once.
  EXPECT_EQ(port.output, "ERROR - Invalid Path.\nERROR - Invalid Path.\nERROR - Invalid Path.\n");
}

// A trailing slash on the folder is not doubled, and an empty folder yields a rooted path. An
// empty name returns 0 but leaves out as it was.
TEST_F(SvcPathsTest, CombineJoinsWithOneSeparator) {
  struct combine_case {
    const char* folder;
    const char* name;
    const char* expected;
  };
  const combine_case cases[] = {
      {"/a", "b.txt", "/a/b.txt"},
      {"/a/", "b.txt", "/a/b.txt"},
      {"/", "b.txt", "/b.txt"},
      {"", "b.txt", "/b.txt"},
      {"/a", "", "before"},  // an empty name changes nothing
  };
  for (const combine_case& c : cases) {
    std::string out = "before";
    EXPECT_EQ(path_combine(out, c.folder, c.name), 0);
    EXPECT_EQ(out, c.expected) << c.folder << " + " << c.name;
  }
  std::string same = "/x/y";
  // out and folder are the same string here, so the join must still be correct when its output
  // aliases its input.
  EXPECT_EQ(path_combine(same, same, "z"), 0);  // out may be an input
  EXPECT_EQ(same, "/x/y/z");
}

// Trailing blanks, slashes and backslashes are stripped in any mix, but a path made only of
// separators keeps its root "/". Empty text stays empty.
TEST_F(SvcPathsTest, TrimTrailingKeepsTheRoot) {
  const std::pair<const char*, const char*> cases[] = {
      {"/a/b/ / ", "/a/b"}, {"/a\\ \\", "/a"}, {"/", "/"}, {"///  ", "/"}, {"abc", "abc"}, {"", ""},
  };
  for (auto [in, expected] : cases) {
    std::string text = in;
    path_trim_trailing(text);
    EXPECT_EQ(text, expected) << in;
  }
}

// path_resolve_split returns 1 on success where path_split returns 0. It joins relative text to
// the working folder even in console mode.
TEST_F(SvcPathsTest, ResolveSplitAndNormalize) {
  console_mode = 1;  // path_split would take the current directory, resolve uses the working folder
  std::string folder, name;
  EXPECT_EQ(path_resolve_split("sub/x.bas", folder, name), 1);
  EXPECT_EQ(folder, "/w/work/sub");
  EXPECT_EQ(name, "x.bas");
  EXPECT_EQ(path_resolve_split("/abs/y.bas", folder, name), 1);
  EXPECT_EQ(folder, "/abs");

  console_mode = 0;
  std::string text = "run\\me.bas";
  EXPECT_EQ(path_normalize(text), 0);
  EXPECT_EQ(text, "/w/work/run/me.bas");
  text = "chained.bas";
  EXPECT_EQ(path_normalize_in_program_folder(text), 0);
  EXPECT_EQ(text, "/progs/main/chained.bas");
}

// The form is relative only when the folder is the working folder itself or lies under it after a
// separator. "/w/workshop" shares the prefix but is not under it. The match is case-sensitive, and
// with use_working_dir off the form is always the full path.
TEST_F(SvcPathsTest, DisplayFormIsRelativeInsideTheWorkingFolder) {
  struct display_case {
    unsigned use;
    const char* folder;
    const char* name;
    const char* expected;
  };
  const display_case cases[] = {
      {1, "/w/work/sub", "a.txt", "sub/a.txt"},
      {1, "/w/work", "a.txt", "a.txt"},
      {1, "/w/workshop", "a.txt", "/w/workshop/a.txt"},  // no separator after the prefix
      {1, "/W/WORK/sub", "a.txt", "/W/WORK/sub/a.txt"},  // names differ in case on this system
      {0, "/w/work/sub", "a.txt", "/w/work/sub/a.txt"},
  };
  for (const display_case& c : cases) {
    use_working_dir = c.use;
    std::string out;
    path_display_form(c.folder, c.name, out);
    EXPECT_EQ(out, c.expected) << c.folder;
  }
}

// Answers the working-folder questions from a script and records what it was told.
class ScriptedFolderUi final : public WorkingFolderUi {
 public:
  // Returned by ask_yes_no, which lets each test script the answer to the create question.
  bool answer_yes = false;
  bool ticked = true;
  // Messages are logged as "title: text" and questions as "title? text". Display updates carry
  // fixed prefixes, so a test can tell which display received which text.
  std::vector<std::string> log;
  void message(const std::string& text, const char* title) override { log.push_back(std::string(title) + ": " + text); }
  bool ask_yes_no(const std::string& text, const char* title) override {
    log.push_back(std::string(title) + "? " + text);
    return answer_yes;
  }
  void show_working_folder(const std::string& text, bool select) override {
    // " (selected)" marks updates that asked for the text to be selected.
    log.push_back("1085 " + text + (select ? " (selected)" : ""));
  }
  bool use_working_dir_ticked() override { return ticked; }
  void show_source_program(const std::string& text) override { log.push_back("1083 " + text); }
  void show_log_file(const std::string& text) override { log.push_back("1081 " + text); }
};

// Runs in a fresh mkdtemp folder that serves as both the default and the working folder, with the
// recent working folders cleared. Fixed source and log paths make the display texts predictable.
class SvcWorkingFolderTest : public SvcPathsTest {
 protected:
  std::string root;
  ScriptedFolderUi ui;
  void SetUp() override {
    SvcPathsTest::SetUp();
    char tmpl[] = "/tmp/svc_paths_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root = tmpl;
    default_work_folder = root;
    working_folder = root;
    recent_list_clear(recent_working_dirs);
    src_pgm_path = root + "/src";
    src_pgm_name = "p.bas";
    log_file_path = "/var/log";
    log_file_name = "x.log";
    install_working_folder_ui(&ui);
  }
  void TearDown() override {
    SvcPathsTest::TearDown();
    // Removed only after the base TearDown has changed directory away, since a test may have left
    // the process inside root.
    std::string cmd = "rm -rf '" + root + "'";
    (void)std::system(cmd.c_str());
  }
};

TEST_F(SvcWorkingFolderTest, ExistingFolderBecomesWorkingFolderOnce) {
  std::string target = root + "/proj";
  ASSERT_EQ(::mkdir(target.c_str(), 0700), 0);
  // The trailing slash is dropped. The working folder, the process directory and the newest recent
  // entry all become target, and the UI is shown the source program, the log file and then the
  // working folder.
  EXPECT_EQ(set_working_directory(target + "/"), 0);
  EXPECT_EQ(working_folder, target);
  EXPECT_EQ(path_current_directory(), target);
  ASSERT_NE(recent_list_newest(recent_working_dirs), nullptr);
  EXPECT_EQ(*recent_list_newest(recent_working_dirs), target);
  const std::vector<std::string> expected = {"1083 " + root + "/src/p.bas", "1081 /var/log/x.log", "1085 " + target};
  EXPECT_EQ(ui.log, expected);
  EXPECT_EQ(set_working_directory(target), 0);
  // first_used stays 9 after the repeat, meaning the list of ten slots still holds one entry.
  EXPECT_EQ(recent_working_dirs.first_used, 9);  // the same folder is not pushed twice
}

TEST_F(SvcWorkingFolderTest, RefusalsFallBackOrKeepTheFolder) {
  recent_list_push(recent_working_dirs, "/recent");
  // Empty text: told, back to the newest recent folder.
  EXPECT_EQ(set_working_directory(""), -1);
  EXPECT_EQ(working_folder, "/recent");
  EXPECT_EQ(ui.log.front(), "Tovarelle: Please specify a path for the Working Directory");

  // Missing folder, answered No: back to the recent folder, nothing created.
  ui.log.clear();
  // Reset here because the previous case switched the working folder to "/recent".
  working_folder = root;
  std::string missing = root + "/missing";
  EXPECT_EQ(set_working_directory(missing), -1);
  EXPECT_EQ(ui.log.front(), "Tovarelle? Path " + missing + " does not exist.  Do you wish to create it?");
  EXPECT_FALSE(path_exists(missing));
  EXPECT_EQ(working_folder, "/recent");

  // A file, not a folder: told, working folder unchanged.
  ui.log.clear();
  working_folder = root;
  std::string file = root + "/plain.txt";
  // The temporary stream writes "x" and closes at the end of the statement, so the file exists
  // before the call.
  std::ofstream(file) << "x";
  EXPECT_EQ(set_working_directory(file), -1);
  EXPECT_EQ(ui.log.front(), "Tovarelle: Path " + file + " is not a valid directory.");
  EXPECT_EQ(working_folder, root);

}

// Whatever form the folder is typed in, the working folder becomes its full
// path, and so do the current directory and the recent list.
TEST_F(SvcWorkingFolderTest, TypedFormsBecomeTheFullPath) {
  ASSERT_EQ(::mkdir((root + "/d1").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((root + "/d1/d2").c_str(), 0700), 0);
  struct row {
    const char* typed;
    const char* from;  // the working folder in force, under root
    const char* full;  // the working folder after, under root
  };
  // The "from" column sets the folder in force, so "." and ".." are measured from it. "../.." from
  // "/d1/d2" lands on root itself, whose suffix is empty.
  const row rows[] = {
      {"d1/", "", "/d1"},          {"d1", "", "/d1"},        {"d1//", "", "/d1"},
      {"./d1/.", "", "/d1"},       {".", "/d1", "/d1"},      {"..", "/d1/d2", "/d1"},
      {"../..", "/d1/d2", ""},     {"d1/../d1/d2/", "", "/d1/d2"},
      {"d1\\d2", "", "/d1/d2"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string("typed '") + r.typed + "' in " + r.from);
    working_folder = root + r.from;
    // The working folder and the process directory agree, so relative text resolves the same
    // against either.
    ASSERT_EQ(::chdir(working_folder.c_str()), 0);
    ui.log.clear();
    EXPECT_EQ(set_working_directory(r.typed), 0);
    const std::string full = root + r.full;
    EXPECT_EQ(working_folder, full);
    EXPECT_EQ(path_current_directory(), full);
    EXPECT_EQ(ui.log.back(), "1085 " + full);
    ASSERT_NE(recent_list_newest(recent_working_dirs), nullptr);
    EXPECT_EQ(*recent_list_newest(recent_working_dirs), full);
  }
  // A missing folder is asked about, and created, under its full path.
  ui.answer_yes = true;
  ui.log.clear();
  working_folder = root + "/d1";
  // "new/" is taken under the working folder "/d1". The question names the full path without the
  // trailing slash.
  EXPECT_EQ(set_working_directory("new/"), 0);
  EXPECT_EQ(ui.log.front(), "Tovarelle? Path " + root + "/d1/new does not exist.  Do you wish to create it?");
  EXPECT_EQ(working_folder, root + "/d1/new");
  EXPECT_TRUE(path_is_folder(root + "/d1/new"));
}

TEST_F(SvcWorkingFolderTest, MissingFolderIsCreatedOnYes) {
  ui.answer_yes = true;
  std::string fresh = root + "/fresh";
  EXPECT_EQ(set_working_directory(fresh), 0);
  EXPECT_TRUE(path_is_folder(fresh));
  EXPECT_EQ(working_folder, fresh);
  // Creation failing (parent missing): told, back to the default folder.
  ui.log.clear();
  // mkdir cannot make "no/such/parent" because its parent is missing.
  EXPECT_EQ(set_working_directory(root + "/no/such/parent"), -1);
  // log[0] is the question and log[1] the failure message. The last entry shows fresh, the folder
  // set before, selected.
  EXPECT_EQ(ui.log.back(), "1085 " + fresh + " (selected)");
  EXPECT_EQ(ui.log[1], "Tovarelle: Unable to create directory.");
}

// A folder typed with blanks after its name is looked for, made, changed to
// and remembered without them: the recent list never holds a missing folder.
TEST_F(SvcWorkingFolderTest, BlanksAfterATypedFolderAreDroppedAtEveryStep) {
  ui.answer_yes = true;
  const std::string d1 = root + "/d1", d2 = root + "/d2";
  ASSERT_EQ(::mkdir(d1.c_str(), 0700), 0);
  // The first entry creates d2 after a Yes; the third, "d2 ", is relative to root and finds d2
  // already there. That is why only one question is expected.
  for (const std::string& typed : {d2 + " ", d1 + "  ", std::string("d2 ")}) {
    SCOPED_TRACE("typed '" + typed + "'");
    working_folder = root;
    EXPECT_EQ(set_working_directory(typed), 0);
    // Cases whose typed text begins with the d1 path expect d1; all others expect d2.
    const std::string& expected = typed.rfind(d1, 0) == 0 ? d1 : d2;
    EXPECT_EQ(working_folder, expected);
    EXPECT_EQ(path_current_directory(), expected);
    ASSERT_NE(recent_list_newest(recent_working_dirs), nullptr);
    EXPECT_EQ(*recent_list_newest(recent_working_dirs), expected);
  }
  // No folder whose name ends in blanks was ever created.
  EXPECT_FALSE(path_exists(d2 + " "));
  EXPECT_FALSE(path_exists(d1 + "  "));
  // Asked once, for d2 under its trimmed name.
  std::vector<std::string> asked;
  for (const std::string& line : ui.log)
    if (line.rfind("Tovarelle? ", 0) == 0) asked.push_back(line);
  EXPECT_EQ(asked, std::vector<std::string>{"Tovarelle? Path " + d2 + " does not exist.  Do you wish to create it?"});
}

TEST_F(SvcWorkingFolderTest, KillOrNoDialog) {
  kill_requested = 1;
  // With kill_requested set, even empty text returns 0 and the UI is never touched.
  EXPECT_EQ(set_working_directory(""), 0);
  EXPECT_TRUE(ui.log.empty());
  kill_requested = 0;
  install_working_folder_ui(nullptr);
  // Without a folder UI the create question cannot be asked, so the call returns -290 and the port
  // prints the error line.
  EXPECT_EQ(set_working_directory(root + "/missing"), -290);
  EXPECT_EQ(port.output, "ERROR - Asking to create a folder is not available in this build.\n");
}

TEST_F(SvcWorkingFolderTest, RestoreGoesBackToTheRunStartFolder) {
  std::string other = root + "/other";
  ASSERT_EQ(::mkdir(other.c_str(), 0700), 0);
  run_start_folder = root;
  ASSERT_EQ(::chdir(other.c_str()), 0);
  working_folder = other;
  // Both the working folder and the process directory go back to run_start_folder, and the UI is
  // shown it.
  restore_working_folder();
  EXPECT_EQ(working_folder, root);
  EXPECT_EQ(path_current_directory(), root);
  EXPECT_EQ(ui.log.back(), "1085 " + root);
}

}  // namespace
