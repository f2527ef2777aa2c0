// The real main dialog, offscreen: typed lines, runs of program files, INPUT
// answered in the command box, Kill, stepping, the log file, Customize, Exit.
// The settings headers come before Qt's: a recent list's member "slots" must
// not meet Qt's keyword macro.
#include "frontend/settings.h"
#include "session/size_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "frontend/output_buffer.h"
#include "session/paths.h"
#include "frontend/qt/customize_dialog.h"
#include "frontend/qt/dialogs/qt_dialog_port.h"
#include "frontend/qt/end_signals.h"
#include "frontend/qt/field_edit.h"
#include "frontend/qt/help_dialog.h"
#include "frontend/qt/main_window.h"
#include "frontend/qt/text_qt.h"
#include "interpreter/host_api.h"
#include "interpreter/run_state.h"
#include "platform/process.h"
#include "platform/settings_store.h"

namespace {

std::string test_folder;
std::vector<std::string> messages;  // message boxes shown, "title: text"

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// Runs action once condition holds, checked from the event loop (also from
// the pumps of a running program).
void when(std::function<bool()> condition, std::function<void()> action) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, condition, action] {
    if (!condition()) return;
    timer->stop();
    timer->deleteLater();
    action();
  });
  timer->start();
}

class MainWindowTest : public ::testing::Test {
 protected:
  std::unique_ptr<MainWindow> window;

  void SetUp() override {
    messages.clear();
    create_log_file = 0;
    use_working_dir = 0;
    working_folder = test_folder;
    window = std::make_unique<MainWindow>(1);
    window->show();
    window->start(false);
    QApplication::processEvents();
  }
  void TearDown() override {
    window.reset();
    QApplication::processEvents();
  }
  QPushButton* button(int id) { return qobject_cast<QPushButton*>(window->control(id)); }
  QLineEdit* edit(int id) { return qobject_cast<QLineEdit*>(window->control(id)); }
  std::string output() { return window->output_box()->toPlainText().toStdString(); }
  std::string label() { return qobject_cast<QLabel*>(window->control(IDC_COMMAND_LABEL))->text().toStdString(); }
  void type_line(const QString& line) {
    QLineEdit* box = edit(IDC_COMMAND);
    box->setFocus();
    QTest::keyClicks(box, line);
    QTest::keyClick(box, Qt::Key_Return);
  }
  void use_program(const std::string& name, const std::string& text) {
    std::ofstream(test_folder + "/" + name) << text;
    QLineEdit* source = edit(IDC_SOURCE_PROGRAM);
    source->setText(QString::fromStdString(test_folder + "/" + name));
    source->setFocus();
    QTest::keyClick(source, Qt::Key_Return);
  }
  void expect_idle() {
    EXPECT_EQ(button(IDC_RUN)->text(), "Run");
    EXPECT_TRUE(button(IDC_RUN)->isEnabled());
    EXPECT_EQ(button(IDC_RUN_STEP)->text(), "Run/Step");
    EXPECT_FALSE(button(IDC_KILL)->isEnabled());
    EXPECT_TRUE(edit(IDC_COMMAND)->isEnabled());
    EXPECT_EQ(label(), "Command:");
  }
};

TEST_F(MainWindowTest, TypedLineRunsAndShowsItsOutput) {
  EXPECT_NE(output().find("Tovarelle BASIC for Linux"), std::string::npos);
  type_line("print 6 * 7");
  EXPECT_NE(output().find("print 6 * 7\n"), std::string::npos);
  EXPECT_NE(output().find("42"), std::string::npos);
  EXPECT_TRUE(edit(IDC_COMMAND)->text().isEmpty());
  // Up brings the line back from the history.
  QTest::keyClick(edit(IDC_COMMAND), Qt::Key_Up);
  EXPECT_EQ(edit(IDC_COMMAND)->text(), "print 6 * 7");
  QTest::keyClick(edit(IDC_COMMAND), Qt::Key_Escape);
  EXPECT_TRUE(edit(IDC_COMMAND)->text().isEmpty());
  EXPECT_TRUE(window->isVisible());  // Esc in the box empties it, nothing more
  // CLS empties the box.
  type_line("cls");
  EXPECT_EQ(output(), "");
  expect_idle();
}

// A program's text in the window's controls reads as the output box reads
// it; read back unchanged it is the program's own bytes, edited it is UTF-8.
TEST_F(MainWindowTest, ControlTextReadsAsTheOutputBoxAndComesBackAsItWas) {
  const std::string cases[] = {"caf\xc3\xa9 \xe9t\xe9", "/tmp/\x80\x81\xc3", "plain \xe2\x82\xac"};
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    const std::string shown = output_display_text(bytes);
    window->set_text(IDC_COMMAND_LABEL, bytes);
    EXPECT_EQ(label(), shown);
    EXPECT_EQ(window->text(IDC_COMMAND_LABEL), bytes);
    window->set_text(IDC_WORKING_DIR, bytes);
    EXPECT_EQ(edit(IDC_WORKING_DIR)->text().toStdString(), shown);
    EXPECT_EQ(window->text(IDC_WORKING_DIR), bytes);
    edit(IDC_WORKING_DIR)->setText(edit(IDC_WORKING_DIR)->text() + "x");
    EXPECT_EQ(window->text(IDC_WORKING_DIR), shown + "x");
  }
  window->set_text(IDC_WORKING_DIR, test_folder);
  EXPECT_EQ(window->text(IDC_WORKING_DIR), test_folder);
  window->set_text(IDC_COMMAND_LABEL, "Command:");
}

// A key typed for a program that reads single bytes gives its Windows-1252 byte.
TEST(TypedByteTest, WindowsCodePageByteOrQuestionMark) {
  const struct {
    QString typed;
    unsigned char byte;
  } cases[] = {{"", 0}, {"a", 'a'}, {QString(QChar(0xE9)), 0xE9}, {QString(QChar(0x20AC)), 0x80},
               {QString(QChar(0x2122)), 0x99}, {QString(QChar(0x0141)), '?'}, {QString::fromUtf8("\xf0\x9f\x98\x80"), '?'}};
  for (const auto& c : cases) EXPECT_EQ(typed_byte(c.typed), c.byte) << c.typed.toStdString();
}

TEST_F(MainWindowTest, RunOfAProgramFileWithInputAnsweredInTheCommandBox) {
  use_program("gui_input.bas", "input \"How many\"; n\nprint \"twice is\"; n * 2\n");
  bool saw_waiting = false;
  when([] { return host_input_waiting(); }, [&] {
    saw_waiting = true;
    EXPECT_EQ(label(), "Data:");
    EXPECT_FALSE(button(IDC_EXIT)->isEnabled());
    EXPECT_TRUE(button(IDC_KILL)->isEnabled());
    EXPECT_FALSE(button(IDC_RUN)->isEnabled());
    type_line("21");
  });
  button(IDC_RUN)->click();
  EXPECT_TRUE(saw_waiting);
  std::string text = output();
  EXPECT_NE(text.find("----- Beginning Program Execution"), std::string::npos);
  EXPECT_NE(text.find("How many"), std::string::npos);
  EXPECT_NE(text.find("How many21\ntwice is"), std::string::npos) << text;  // the reply shows once
  EXPECT_NE(text.find("42"), std::string::npos) << text;
  expect_idle();
  EXPECT_TRUE(button(IDC_EXIT)->isEnabled());
}

TEST_F(MainWindowTest, KillStopsALoop) {
  use_program("gui_loop.bas", "i = 0\nwhile 1\ni = i + 1\nwend\n");
  bool checked = false;
  when([] { return host_is_busy(); }, [&] {
    checked = true;
    EXPECT_FALSE(button(IDC_RUN)->isEnabled());
    EXPECT_EQ(button(IDC_RUN_STEP)->text(), "Step");
    EXPECT_FALSE(edit(IDC_COMMAND)->isEnabled());
    QTest::mouseClick(button(IDC_KILL), Qt::LeftButton);
  });
  button(IDC_RUN)->click();
  EXPECT_TRUE(checked);
  EXPECT_NE(output().find("User interrupted program"), std::string::npos);
  expect_idle();
}

TEST_F(MainWindowTest, SteppingWithStepAndContinue) {
  use_program("gui_step.bas", "print \"first\"\nprint \"second\"\nprint \"third\"\n");
  int stage = 0;
  std::function<void()> next;
  when([] { return host_stepping(); }, [&] {
    EXPECT_EQ(button(IDC_RUN)->text(), "Continue");
    EXPECT_TRUE(button(IDC_RUN)->isEnabled());
    EXPECT_EQ(button(IDC_RUN_STEP)->text(), "Step");
    EXPECT_EQ(label(), "Stepping -- Command:");
    EXPECT_NE(output().find("Stepping...(click STEP or CONTINUE)"), std::string::npos);
    stage = 1;
    button(IDC_RUN_STEP)->click();  // Step
    when([] { return host_stepping() && true; }, [&] {
      if (output().find("first") == std::string::npos) return;
      stage = 2;
      button(IDC_RUN)->click();  // Continue
    });
  });
  button(IDC_RUN_STEP)->click();
  EXPECT_EQ(stage, 2);
  EXPECT_NE(output().find("third"), std::string::npos);
  expect_idle();
}

TEST_F(MainWindowTest, LogFileHoldsTheOutput) {
  QCheckBox* tick = qobject_cast<QCheckBox*>(window->control(IDC_CREATE_LOG));
  if (!tick->isChecked()) tick->click();
  ASSERT_TRUE(edit(IDC_LOG_FILE)->isEnabled());
  edit(IDC_LOG_FILE)->setText(QString::fromStdString(test_folder + "/gui.log"));
  edit(IDC_LOG_FILE)->setFocus();
  QTest::keyClick(edit(IDC_LOG_FILE), Qt::Key_Return);
  type_line("print \"logged line\"");  // opens the log, after its own echo
  type_line("print \"second\"");
  // Written out at the end of each run: readable while the log is still open.
  std::string text = read_file(test_folder + "/gui.log");
  EXPECT_EQ(text.rfind("Log File Opened\nTovarelle BASIC Log File\nDate & Time = ", 0), 0u) << text;
  EXPECT_NE(text.find("\n\nlogged line\nprint \"second\"\nsecond\n"), std::string::npos) << text;
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_NE(output().find("Log File Opened"), std::string::npos);
}

// What console mode prints for a program: the text from the run's banner up
// to the closing prompt.
std::string console_output(const std::string& program) {
  std::string command = "printf 'run %s\\n\\n\\n' '" + program + "' | '" TOV_CONSOLE_EXE "' /c";
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) text.append(chunk, n);
    ::pclose(pipe);
  }
  return text.substr(0, text.rfind("Press <enter> to terminate program."));
}

std::string from_banner(const std::string& text) {
  std::size_t at = text.find("----- Beginning Program Execution");
  return at == std::string::npos ? std::string() : text.substr(at);
}

// A program that prints a great deal, in pieces and whole lines: the box gets
// it in batches and keeps its newest whole lines, the log all of it; both
// hold exactly what console mode prints for it.
TEST_F(MainWindowTest, PrintHeavyProgramShowsAndLogsWhatTheConsolePrints) {
  const std::string program = test_folder + "/gui_print_heavy.bas";
  use_program("gui_print_heavy.bas",
              "for i = 1 to 3000\nprint \"line\"; i; \" of the text\";\n"
              "if i - int(i / 2) * 2 = 0 then print \" and more\";\nprint\nnext\nprint \"done\"\n");
  log_close();  // an earlier test's log
  QCheckBox* tick = qobject_cast<QCheckBox*>(window->control(IDC_CREATE_LOG));
  if (!tick->isChecked()) tick->click();
  edit(IDC_LOG_FILE)->setText(QString::fromStdString(test_folder + "/gui_print_heavy.log"));
  edit(IDC_LOG_FILE)->setFocus();
  QTest::keyClick(edit(IDC_LOG_FILE), Qt::Key_Return);
  button(IDC_RUN)->click();
  expect_idle();
  log_close();

  std::string expected = from_banner(console_output(program));
  ASSERT_GT(expected.size(), 80000u) << expected;
  std::string logged = from_banner(read_file(test_folder + "/gui_print_heavy.log"));
  EXPECT_TRUE(logged == expected) << "log and console part at byte "
                                  << std::mismatch(logged.begin(), logged.end(), expected.begin(), expected.end())
                                             .first - logged.begin();
  // The box holds the newest whole lines (at least two thirds of its 32768
  // bytes, counted with CR LF line ends).
  std::string box = output();
  ASSERT_GT(box.size(), 15000u);
  ASSERT_LE(box.size(), expected.size());
  EXPECT_EQ(expected.compare(expected.size() - box.size(), box.size(), box), 0) << box.substr(0, 200);
  EXPECT_EQ(expected[expected.size() - box.size() - 1], '\n');
}

// Run/Step while a program's message box waits: the command box stays
// disabled (keys typed at it go nowhere) until the pause that follows the
// answer; a line typed in that pause runs before the next statement.
TEST_F(MainWindowTest, RunStepDuringAMessageBoxKeepsTheCommandBoxShut) {
  install_qt_dialogs(window.get());
  use_program("gui_box.bas", "r = messagebox(\"Kill me\", \"A\", \"B\")\nprint \"answer\"; r\n");
  int stage = 0;
  when([] { return host_dialog_waiting(); }, [&] {
    stage = 1;
    button(IDC_RUN_STEP)->click();
    EXPECT_FALSE(edit(IDC_COMMAND)->isEnabled());
    EXPECT_EQ(label(), "Stepping -- Command:");
    type_line("print \"lost line\"");
    QApplication::processEvents();
    EXPECT_FALSE(edit(IDC_COMMAND)->isEnabled());
    QPushButton* a = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      for (QPushButton* b : top->findChildren<QPushButton*>())
        if (top != window.get() && b->text() == "A") a = b;
    ASSERT_NE(a, nullptr);
    a->click();
    when([&] { return host_stepping() && edit(IDC_COMMAND)->isEnabled(); }, [&] {
      stage = 2;
      type_line("print \"typed line ran\"");
      when([&] { return output().find("typed line ran\n") != std::string::npos; }, [&] {
        stage = 3;
        button(IDC_RUN)->click();  // Continue
      });
    });
  });
  button(IDC_RUN)->click();
  install_qt_dialogs(nullptr);
  EXPECT_EQ(stage, 3);
  const std::string text = output();
  EXPECT_EQ(text.find("lost line"), std::string::npos) << text;
  const std::size_t ran = text.find("typed line ran\n");
  ASSERT_NE(ran, std::string::npos) << text;
  EXPECT_LT(ran, text.find("\nanswer"));
  expect_idle();
}

// A line typed in the command box at a STOP pause that ends the run: END
// typed, and Kill while a typed INPUT waits. The paused statement does not
// run, Kill is reported once, and the window comes back idle.
TEST_F(MainWindowTest, LineTypedAtAPauseThatEndsTheRun) {
  use_program("gui_pause_end.bas", "print \"A\"\nstop\nprint 70 + 7\nend\n");
  const struct {
    const char* typed;
    bool kill;
  } cases[] = {{"end", false}, {"input a", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    type_line("cls");
    int stage = 0;
    when([&] { return host_stepping() && edit(IDC_COMMAND)->isEnabled(); }, [&] {
      stage = 1;
      type_line(c.typed);
      if (c.kill) {
        when([] { return host_input_waiting(); }, [&] {
          stage = 2;
          QTest::mouseClick(button(IDC_KILL), Qt::LeftButton);
        });
      }
    });
    button(IDC_RUN)->click();
    EXPECT_EQ(stage, c.kill ? 2 : 1);
    const std::string text = output();
    EXPECT_EQ(text.find("77"), std::string::npos) << text;
    std::size_t kills = 0;
    for (std::size_t at = 0; (at = text.find("User interrupted program", at)) != std::string::npos; ++at) ++kills;
    EXPECT_EQ(kills, c.kill ? 1u : 0u) << text;
    EXPECT_FALSE(host_is_busy());
    EXPECT_FALSE(host_stepping());
    expect_idle();
  }
}

TEST_F(MainWindowTest, ExitSavesTheSettingsAndClosesTheWindow) {
  edit(IDC_WORKING_DIR)->setText(QString::fromStdString(test_folder));
  edit(IDC_WORKING_DIR)->setFocus();
  QTest::keyClick(edit(IDC_WORKING_DIR), Qt::Key_Return);
  type_line("print 1");
  button(IDC_EXIT)->click();
  EXPECT_TRUE(window->closing());
  EXPECT_FALSE(window->isVisible());
  std::string settings = read_file(settings_store_default_path());
  EXPECT_NE(settings.find("print 1"), std::string::npos) << settings;  // the command history
  EXPECT_NE(settings.find(test_folder), std::string::npos);
}

// A signal while Exit's box about settings that could not be saved waits:
// the box closes, its text goes to standard error, and the Exit road ends.
TEST_F(MainWindowTest, SignalWhileExitsSettingsBoxWaitsClosesItAndEnds) {
  const std::string settings_file = settings_store_default_path();
  const std::string settings_folder = settings_file.substr(0, settings_file.rfind('/'));
  type_line("print \"a line for the command history\"");  // something to save
  EndSignals end_signals([this] { window->logic().exit_road_signalled(); });
  ASSERT_TRUE(end_signals.installed());
  std::FILE* captured = std::tmpfile();
  ASSERT_NE(captured, nullptr);
  ASSERT_EQ(std::rename(settings_folder.c_str(), (settings_folder + ".away").c_str()), 0);
  auto hook = std::exchange(message_box_hook, nullptr);
  std::fflush(stderr);
  const int saved_stderr = dup(STDERR_FILENO);
  dup2(fileno(captured), STDERR_FILENO);

  // Watched from the box's own event loop: the signal once the box shows,
  // and a box the signal left open closed by hand, so that a failure cannot
  // hang the suite. The watch goes with this test.
  auto waiting_box = [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); };
  QString box_text;
  QElapsedTimer since_signal;
  bool closed_by_hand = false;
  QTimer watch;
  watch.setInterval(5);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QMessageBox* box = waiting_box();
    if (box == nullptr) return;
    if (!since_signal.isValid()) {
      box_text = box->text();
      since_signal.start();
      ::raise(SIGTERM);
    } else if (since_signal.elapsed() > 20000) {
      closed_by_hand = true;
      box->accept();
    }
  });
  watch.start();
  button(IDC_EXIT)->click();
  watch.stop();

  std::fflush(stderr);
  dup2(saved_stderr, STDERR_FILENO);
  close(saved_stderr);
  std::rewind(captured);
  std::string told;
  for (int c; (c = std::fgetc(captured)) != EOF;) told += static_cast<char>(c);
  std::fclose(captured);
  message_box_hook = hook;
  ASSERT_EQ(std::rename((settings_folder + ".away").c_str(), settings_folder.c_str()), 0);

  EXPECT_TRUE(box_text.startsWith("The settings could not be saved")) << box_text.toStdString();
  EXPECT_FALSE(closed_by_hand);
  EXPECT_TRUE(window->closing());
  EXPECT_NE(told.find("tovarelle: " + box_text.toStdString() + "\n"), std::string::npos) << told;
}

TEST_F(MainWindowTest, ExitDuringARunningLoop) {
  use_program("gui_exit_loop.bas", "while 1\nwend\n");
  when([] { return host_is_busy(); }, [&] { button(IDC_EXIT)->click(); });
  button(IDC_RUN)->click();
  EXPECT_TRUE(window->closing());
  EXPECT_FALSE(host_is_busy());
}

TEST_F(MainWindowTest, HelpOpensOneDialogAtATime) {
  auto help_dialogs = [] {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<HelpDialog*>(w) != nullptr && w->isVisible()) ++count;
    return count;
  };
  button(IDC_HELP)->click();
  button(IDC_HELP)->click();
  QApplication::processEvents();
  EXPECT_EQ(help_dialogs(), 1);
  // Without a configured address the web buttons stay disabled.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* help = qobject_cast<HelpDialog*>(w)) {
      EXPECT_FALSE(help->button(1092)->isEnabled());
    }
  }
  // CONTRIBUTE, disabled without an address, does not keep its enabled face.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* help = qobject_cast<HelpDialog*>(w)) {
      QWidget* contribute = help->button(1093);
      ASSERT_FALSE(contribute->isEnabled());
      QImage face = contribute->grab().toImage();
      EXPECT_NE(face.pixelColor(face.width() / 8, face.height() / 2), QColor(216, 180, 0));
    }
  }
  button(IDC_EXIT)->click();  // Exit closes it too
  QApplication::processEvents();
  EXPECT_EQ(help_dialogs(), 0);
}

// A Screen Size saved in Customize reaches the dialogs opened after it in
// this process; the main window keeps the layout it was made with.
TEST_F(MainWindowTest, ScreenSizeSavedInCustomizeReachesDialogsOpenedLater) {
  auto opened_help = [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* help = qobject_cast<HelpDialog*>(w); help != nullptr && help->isVisible()) return help;
    return static_cast<HelpDialog*>(nullptr);
  };
  // The Help dialog as the Help button opens it: its size, then closed.
  auto help_size = [&] {
    button(IDC_HELP)->click();
    QApplication::processEvents();
    HelpDialog* help = opened_help();
    if (help == nullptr) return QSize();
    QSize size = help->size();
    help->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return size;
  };
  auto reference_size = [](int screen_size) {
    HelpDialog reference(screen_size);
    reference.show();
    QApplication::processEvents();
    return reference.size();
  };
  const QSize window_size = window->size();
  const QSize small = help_size();
  EXPECT_EQ(small, reference_size(1));

  auto customize_open = [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<CustomizeDialog*>(w) != nullptr && w->isVisible()) return true;
    return false;
  };
  bool saved = false;
  when(customize_open,
       [&] {
         for (QWidget* w : QApplication::topLevelWidgets()) {
           auto* customize = qobject_cast<CustomizeDialog*>(w);
           if (customize == nullptr || !customize->isVisible()) continue;
           FieldEdit* screen = customize->field(1061);
           screen->setFocus();
           screen->selectAll();
           QTest::keyClicks(screen, "2");
           QTest::keyClick(screen, Qt::Key_Return);
           qobject_cast<QPushButton*>(customize->button(1))->click();  // Save
           saved = true;
         }
       });
  button(IDC_CUSTOMIZE)->click();
  ASSERT_TRUE(saved);
  EXPECT_EQ(size_settings[SIZE_SCREEN_SIZE].current, 2u);

  const QSize large = help_size();
  EXPECT_EQ(large, reference_size(2));
  EXPECT_GT(large.width(), small.width());
  EXPECT_GT(large.height(), small.height());
  // Customize, opened again, is laid out large as well.
  QSize customize_size;
  when(customize_open,
       [&] {
         for (QWidget* w : QApplication::topLevelWidgets()) {
           auto* customize = qobject_cast<CustomizeDialog*>(w);
           if (customize == nullptr || !customize->isVisible()) continue;
           customize_size = customize->size();
           customize->reject();
         }
       });
  button(IDC_CUSTOMIZE)->click();
  EXPECT_EQ(customize_size, CustomizeDialog(2).size());
  EXPECT_NE(customize_size, CustomizeDialog(1).size());
  EXPECT_EQ(window->size(), window_size);
  EXPECT_EQ(window->screen_size(), 1);
  size_settings_reset_current();
  reg_save_size_settings();
}

// Customize runs without blocking the main window: only Customize and Help
// wait for it, and a line typed meanwhile runs in the main window.
TEST_F(MainWindowTest, CustomizeLeavesTheMainWindowUsable) {
  bool checked = false;
  when([] { return qobject_cast<CustomizeDialog*>(QApplication::activeWindow()) != nullptr ||
                   [] {
                     for (QWidget* w : QApplication::topLevelWidgets())
                       if (qobject_cast<CustomizeDialog*>(w) != nullptr && w->isVisible()) return true;
                     return false;
                   }(); },
       [&] {
         checked = true;
         EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
         // It belongs to the main window, which the window manager keeps it above.
         for (QWidget* w : QApplication::topLevelWidgets()) {
           auto* customize = qobject_cast<CustomizeDialog*>(w);
           if (customize != nullptr && customize->isVisible()) {
             EXPECT_EQ(customize->windowHandle()->transientParent(), window->windowHandle());
           }
         }
         EXPECT_FALSE(button(IDC_CUSTOMIZE)->isEnabled());
         EXPECT_FALSE(button(IDC_HELP)->isEnabled());
         EXPECT_TRUE(edit(IDC_COMMAND)->isEnabled());
         type_line("print 6 * 7");
         EXPECT_NE(output().find("42"), std::string::npos);
         for (QWidget* w : QApplication::topLevelWidgets())
           if (auto* customize = qobject_cast<CustomizeDialog*>(w)) customize->reject();
       });
  button(IDC_CUSTOMIZE)->click();
  EXPECT_TRUE(checked);
  EXPECT_TRUE(button(IDC_CUSTOMIZE)->isEnabled());
  EXPECT_TRUE(button(IDC_HELP)->isEnabled());
  // Exit while Customize is open ends both.
  when([] { return true; }, [&] { button(IDC_EXIT)->click(); });
  button(IDC_CUSTOMIZE)->click();
  EXPECT_TRUE(window->closing());
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<CustomizeDialog*>(w), nullptr);
}

// A log file that cannot be opened: the box titled "Error" shows the error
// icon, and nothing runs.
TEST_F(MainWindowTest, LogFileThatCannotBeOpenedShowsAnErrorBox) {
  QCheckBox* tick = qobject_cast<QCheckBox*>(window->control(IDC_CREATE_LOG));
  if (!tick->isChecked()) tick->click();
  edit(IDC_LOG_FILE)->setText(QString::fromStdString(test_folder + "/no such folder/gui.log"));
  edit(IDC_LOG_FILE)->setFocus();
  QTest::keyClick(edit(IDC_LOG_FILE), Qt::Key_Return);
  log_close();
  // The real message box this time.
  auto hook = std::exchange(message_box_hook, nullptr);
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  when([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; }, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    box->accept();
  });
  type_line("print 6 * 7");
  message_box_hook = hook;
  EXPECT_EQ(title, "Error");
  EXPECT_EQ(text, "Cant open LOG file.");
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(output().find("42"), std::string::npos) << output();
  if (tick->isChecked()) tick->click();
}

// Enter in the working-folder field checks it and moves the focus on; the
// next click on Run is carried out.
TEST_F(MainWindowTest, RunClickAfterEnterInTheFolderField) {
  use_program("gui_after_folder.bas", "print \"ran after the folder\"\n");
  QLineEdit* folder = edit(IDC_WORKING_DIR);
  folder->setText(QString::fromStdString(test_folder));
  folder->setFocus();
  QTest::keyClick(folder, Qt::Key_Return);
  EXPECT_FALSE(folder->hasFocus());
  QTest::mouseClick(button(IDC_RUN), Qt::LeftButton);
  EXPECT_NE(output().find("ran after the folder"), std::string::npos) << output();
}

// A field the user changed and left to the program: a wait that moves the
// focus (INKEY$ turning the field off, INPUT and a stepping pause focusing
// the command box) runs no check and opens no box; Kill ends the wait with
// one report. The check waits for the user's own next step into an edit,
// and comes then (the working folder's field shows the folder again when
// the run ends: nothing is left to ask then).
TEST_F(MainWindowTest, FocusMovedByTheProgramRunsNoFieldCheck) {
  const std::string missing = test_folder + "/no_such_folder";
  struct field_row {
    int field;
    std::string typed;
    std::string message;  // the check's box, "title: text"
  };
  const field_row fields[] = {
      {IDC_SOURCE_PROGRAM, "", "Tovarelle: Please specify a name for the BASIC Program File"},
      {IDC_WORKING_DIR, missing, ""},
      {IDC_LOG_FILE, "", "Please specify a name for the Log File or uncheck the \"Create Log File\" box"},
  };
  struct wait_row {
    const char* statement;
    bool (*waiting)();
  };
  const wait_row waits[] = {{"k$ = inkey$", host_key_waiting}, {"input a", host_input_waiting}, {"stop", host_stepping}};
  QCheckBox* tick = qobject_cast<QCheckBox*>(window->control(IDC_CREATE_LOG));
  if (!tick->isChecked()) tick->click();
  for (const wait_row& w : waits) {
    for (const field_row& r : fields) {
      SCOPED_TRACE(std::string(w.statement) + " / " + std::to_string(r.field));
      edit(IDC_LOG_FILE)->setText(QString::fromStdString(test_folder + "/focus_wait.log"));
      edit(IDC_LOG_FILE)->setFocus();
      QTest::keyClick(edit(IDC_LOG_FILE), Qt::Key_Return);
      use_program("gui_focus_wait.bas", "delay 100\n" + std::string(w.statement) + "\nprint \"after the wait\"\n");
      messages.clear();
      QLineEdit* field = edit(r.field);
      // The user goes into the field while the run goes on, and changes it.
      when([] { return host_is_busy(); }, [&] {
        field->setFocus(Qt::MouseFocusReason);
        field->setText(QString::fromStdString(r.typed));
      });
      bool kill_clicked = false;
      when([&] { return w.waiting(); }, [&] {
        EXPECT_FALSE(field->hasFocus());
        QTest::mouseClick(button(IDC_KILL), Qt::LeftButton);
        kill_clicked = true;
        // Should Kill not have been taken, the wait is ended otherwise, so
        // that the test goes on.
        if (kill_requested == 0) {
          host_give_key('x');
          host_give_input_reply("1");
          host_request_continue();
        }
      });
      button(IDC_RUN)->click();
      EXPECT_TRUE(kill_clicked);
      EXPECT_TRUE(messages.empty()) << messages.front();
      const std::string text = output();
      std::size_t kills = 0;
      for (std::size_t at = 0; (at = text.find("User interrupted program", at)) != std::string::npos; ++at) ++kills;
      EXPECT_EQ(kills, 1u) << text;
      EXPECT_EQ(text.find("\nafter the wait\n"), std::string::npos) << text;  // printed, not echoed
      expect_idle();
      EXPECT_TRUE(messages.empty());
      // The user's own step into an edit carries the check out.
      window->output_box()->setFocus(Qt::MouseFocusReason);
      if (r.message.empty()) {
        EXPECT_TRUE(messages.empty()) << messages.front();
      } else {
        ASSERT_FALSE(messages.empty());
        EXPECT_NE(messages.front().find(r.message), std::string::npos) << messages.front();
      }
      window->logic().command(IDC_CLEAR_SCREEN);
    }
  }
  log_close();
  if (tick->isChecked()) tick->click();
  EXPECT_NE(::access(missing.c_str(), F_OK), 0);
}

// Children that ended (an editor, the helper that raised it) are collected
// while the window is up.
TEST_F(MainWindowTest, EndedChildrenAreReaped) {
  long pid = 0;
  ASSERT_EQ(process_spawn({"true"}, "", &pid), 0);
  // Looked at without collecting it (WNOWAIT): only the window may reap it.
  EXPECT_TRUE(QTest::qWaitFor(
      [pid] {
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) < 0 && errno == ECHILD;
      },
      30000));
}

TEST_F(MainWindowTest, BothLayoutsHoldEveryControlAndSaveScreenshots) {
  // Each layout on a screen it fits as it is, the large one on 1024 x 768
  // (shrunk to fit) and on 800 x 600 (the small layout instead).
  struct row {
    int size;
    QSize room;
    int layout;
    const char* shot;
  };
  const row rows[] = {{1, QSize(1912, 1040), 1, "small"},
                      {2, QSize(1912, 1040), 2, "large"},
                      {2, QSize(1016, 728), 2, "large_1024x768"},
                      {2, QSize(792, 560), 1, "large_800x600"}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.shot);
    int size = r.layout;
    MainWindow layout_window(r.size, r.room);
    EXPECT_EQ(layout_window.screen_size(), r.layout);
    EXPECT_LE(layout_window.width(), r.room.width());
    EXPECT_LE(layout_window.height(), r.room.height());
    layout_window.show();
    QApplication::processEvents();
    for (int id : {IDC_HELP, IDC_BROWSE_SOURCE, IDC_RUN, IDC_EDIT_SOURCE, IDC_BROWSE_LOG, IDC_VIEW_LOG,
                   IDC_BROWSE_WORKDIR, IDC_CREATE_LOG, IDC_USE_WORKING_DIR, IDC_LOG_GROUP, IDC_OUTPUT, IDC_KILL,
                   IDC_RUN_STEP, IDC_COMMAND_LABEL, IDC_CLEAR_SCREEN, IDC_COMMAND, IDC_EXIT, IDC_CUSTOMIZE,
                   IDC_LOG_FILE, IDC_SOURCE_PROGRAM, IDC_WORKING_DIR}) {
      QWidget* w = layout_window.control(id);
      ASSERT_NE(w, nullptr) << id;
      EXPECT_TRUE(layout_window.rect().contains(w->geometry())) << "control " << id << " in layout " << size;
    }
    // The output box shows 80 columns without a horizontal scroll.
    QPlainTextEdit* box = layout_window.output_box();
    int columns = box->viewport()->width() / QFontMetrics(box->font()).horizontalAdvance(QLatin1Char('0'));
    EXPECT_GE(columns, 80);
    QDir().mkpath(QStringLiteral(TOV_ARTEFACT_DIR));
    layout_window.grab().save(QStringLiteral(TOV_ARTEFACT_DIR "/main_dialog_%1.png").arg(QLatin1String(r.shot)));
  }
}

TEST(CustomizeDialogTest, RangeChecksOnEnterAndOnLeavingAndSave) {
  size_settings_reset_current();
  CustomizeDialog dialog(1);
  dialog.show();
  QApplication::processEvents();
  messages.clear();
  FieldEdit* names = dialog.field(1063);  // Variable Name Space
  names->setFocus();
  names->selectAll();
  QTest::keyClicks(names, "70000");
  QTest::keyClick(names, Qt::Key_Return);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Customize: Variable Name Space must be between 100 and 60000");
  EXPECT_EQ(names->text().toUInt(), size_settings[SIZE_VARIABLE_NAME_SPACE].current);
  // An empty Screen Size, left by Tab, gets the message too.
  FieldEdit* screen = dialog.field(1061);
  screen->setFocus();
  screen->clear();
  QTest::keyClick(screen, Qt::Key_Tab);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], "Customize: Screen Size must be between 1 and 2");
  // A good value, Enter: checked once, and the focus moves on.
  FieldEdit* files = dialog.field(1070);
  files->setFocus();
  files->selectAll();
  QTest::keyClicks(files, "20");
  QTest::keyClick(files, Qt::Key_Return);
  EXPECT_FALSE(files->hasFocus());
  EXPECT_EQ(messages.size(), 2u);
  qobject_cast<QPushButton*>(dialog.button(1))->click();  // Save
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[2], "Customize: Changed Values will take effect the next time you start Tovarelle.");
  EXPECT_EQ(size_settings[SIZE_NUMBER_OF_FILES].current, 20u);
  EXPECT_NE(read_file(settings_store_default_path()).find("NumberOfFiles"), std::string::npos);
  size_settings_reset_current();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // A settings file and a folder of this run's own.
  QString root = QDir::tempPath() + QStringLiteral("/tovarelle-gui-%1").arg(QCoreApplication::applicationPid());
  QDir(root).removeRecursively();
  QDir().mkpath(root + QStringLiteral("/config"));
  qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
  test_folder = root.toStdString();
  QApplication app(argc, argv);
  settings_load_at_startup();
  size_settings_reset_current();
  start_time = std::time(nullptr);
  message_box_hook = [](const QString& title, const QString& text, bool) {
    messages.push_back((title + QStringLiteral(": ") + text).toStdString());
    return false;
  };
  ::testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  QDir(root).removeRecursively();
  return result;
}
