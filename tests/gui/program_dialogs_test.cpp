// The Qt program dialogs offscreen: each dialog built, filled and its buttons
// pressed; the template and form positions; and whole calls from a program
// through the installed Qt dialog port.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>
#include <QListView>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/output_buffer.h"
#include "frontend/qt/dialog_units.h"
#include "frontend/qt/dialogs/choosers.h"
#include "frontend/qt/dialogs/input_form_dialog.h"
#include "frontend/qt/dialogs/message_box_dialog.h"
#include "frontend/qt/dialogs/program_dialog_common.h"
#include "frontend/qt/dialogs/qt_dialog_port.h"
#include "frontend/qt/dialogs/select_dialog.h"
#include "frontend/qt/dialogs/serial_port_dialog.h"
#include "interpreter/expression.h"
#include "interpreter/host_api.h"
#include "interpreter/program_dialogs.h"
#include "interpreter/run_state.h"
#include "ports/frontend_port.h"

namespace {

// Sends a single Escape key press straight to the widget, synchronously and with no matching
// release; the tests below expect each dialog to read it as a cancel.
void press_escape(QWidget* widget) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

// Runs step once a modal dialog has started its own event loop (looked for
// every 20 ms, for up to a minute; the interpreter may pump events before it
// opens the dialog).
void when_modal(std::function<void()> step, int tries = 3000) {
  // Each retry schedules a fresh single shot, so the wait hands control back to the running event
  // loop between looks. With the default 3000 tries at 20 ms it gives up after about 60 s, and
  // step then runs even with no modal widget, so a step has to cope with finding none.
  QTimer::singleShot(20, [step = std::move(step), tries]() mutable {
    if (QApplication::activeModalWidget() || tries == 0) step();
    else when_modal(std::move(step), tries - 1);
  });
}

// Sizes and positions are given in template units and turned into pixels through the units of the
// template font, so they follow whatever the font measures here. A button's answer counts from 1:
// clicking buttons()[1] gives 2. Before any click the answer is dialog_still_open.
TEST(ProgramDialogsQt, MessageBoxFollowsItsTemplatesAndGivesTheButton) {
  message_box_request request{"Continue?", {"Yes", "No", "Later"}, false};
  MessageBoxDialog box(request, nullptr);
  box.show();
  DialogUnits units = dialog_units_for(template_font(12));
  EXPECT_EQ(box.size(), units.size(274, 90));
  ASSERT_EQ(box.buttons().size(), 3u);
  EXPECT_EQ(box.buttons()[0]->geometry(), units.rect(17, 54, 66, 21));
  EXPECT_EQ(box.buttons()[2]->geometry(), units.rect(181, 54, 66, 21));
  EXPECT_EQ(box.message()->geometry(), units.rect(25, 13, 228, 30));
  EXPECT_EQ(box.buttons()[1]->text(), "No");
  EXPECT_EQ(box.answer(), dialog_still_open);
  box.buttons()[1]->click();
  EXPECT_EQ(box.answer(), 2);
  EXPECT_FALSE(box.isVisible());

  // The third field set to true selects the large layout, whose units come from template_font(14)
  // instead of 12. Escape ends it with dialog_cancelled, not with a button number.
  message_box_request one{"Done", {"OK"}, true};
  MessageBoxDialog large(one, nullptr);
  large.show();
  DialogUnits large_units = dialog_units_for(template_font(14));
  EXPECT_EQ(large.size(), large_units.size(245, 103));
  EXPECT_EQ(large.buttons()[0]->geometry(), large_units.rect(80, 56, 83, 28));
  press_escape(&large);
  EXPECT_EQ(large.answer(), dialog_cancelled);
}

TEST(ProgramDialogsQt, MessageBoxWidensButtonsForLongCaptions) {
  const std::string caption(20, 'W');  // the longest caption a program can give
  // Covers both sizes with one to three buttons each, six layouts in all.
  for (bool large : {false, true}) {
    for (std::size_t count = 1; count <= 3; ++count) {
      message_box_request request{"A question with long answers", std::vector<std::string>(count, caption), large};
      MessageBoxDialog box(request, nullptr);
      box.show();
      // Labels each failure with the layout that produced it.
      const std::string what = (large ? "large, " : "small, ") + std::to_string(count) + " buttons";
      const auto& buttons = box.buttons();
      ASSERT_EQ(buttons.size(), count);
      for (std::size_t i = 0; i < count; ++i) {
        QPushButton* b = buttons[i];
        // The caption fits its button, the button the dialog, and no button another.
        EXPECT_GE(b->width(), b->sizeHint().width()) << what;
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << what;
        EXPECT_GE(b->x(), 0) << what;
        // QRect::right() is x + width - 1, so the button's last pixel has to be at most width - 1
        // to lie inside the dialog.
        EXPECT_LE(b->geometry().right(), box.width() - 1) << what;
        if (i > 0) {
          // Strictly greater means this button starts after the last pixel of the one before it:
          // the two may touch but never overlap.
          EXPECT_GT(b->x(), buttons[i - 1]->geometry().right()) << what;
        }
      }
      EXPECT_LE(box.message()->geometry().right(), box.width() - 1) << what;
      // Only the small three-button layout is saved as an image; TOV_ARTEFACT_DIR has to be
      // defined as a string literal at build time for this line to compile.
      if (!large && count == 3) box.grab().save(QStringLiteral(TOV_ARTEFACT_DIR "/messagebox_long_captions.png"));
    }
  }
}

TEST(ProgramDialogsQt, SelectNeedsAChoiceAndGivesItsPosition) {
  select_request request{"Pick a fruit", {"apple", "cherry", "date"}, false};
  SelectDialog select(request, nullptr);
  select.show();
  DialogUnits units = dialog_units_for(template_font(8));
  // The list's rectangle comes from template_font(8) units, a different template font from the
  // message box's.
  EXPECT_EQ(select.list()->geometry(), units.rect(51, 83, 147, 110));
  EXPECT_EQ(select.prompt()->text(), "Pick a fruit");
  ASSERT_EQ(select.list()->count(), 3);
  select.ok_button()->click();  // nothing chosen yet: the list stays
  EXPECT_EQ(select.answer(), dialog_still_open);
  // Unlike the message box, the select answer is the 0-based row: row 1 gives 1.
  select.list()->setCurrentRow(1);
  select.ok_button()->click();
  EXPECT_EQ(select.answer(), 1);

  SelectDialog again(request, nullptr);
  again.show();
  again.list()->setCurrentRow(2);
  // Emitting the double-click signal directly accepts the row with no OK press.
  emit again.list()->itemDoubleClicked(again.list()->item(2));
  EXPECT_EQ(again.answer(), 2);

  select_request large_request{"p", {"x"}, true};
  SelectDialog cancelled(large_request, nullptr);
  cancelled.show();
  // The large request uses a 22-pixel font for the list and an 18-pixel one for the buttons.
  EXPECT_EQ(cancelled.list()->font().pixelSize(), 22);
  EXPECT_EQ(cancelled.ok_button()->font().pixelSize(), 18);
  cancelled.cancel_button()->click();
  EXPECT_EQ(cancelled.answer(), dialog_cancelled);
}

// Refuses the first press at the second field, then accepts.
class RefuseOnce final : public FormChecker {
 public:
  // Counts every call to check; setting it to 1 beforehand makes the first press accepted.
  int presses = 0;
  // Holds the element texts from the latest check only, because each check clears it first.
  std::vector<std::string> seen;
  // Reads the form as it stands at the press; the second argument is not used.
  form_check check(const dialog_form& form, int) override {
    ++presses;
    seen.clear();
    for (const form_element& e : form.elements) seen.push_back(e.text);
    // The tests treat a form_check left untouched as an acceptance.
    form_check c;
    if (presses == 1) {
      // A nonzero status refuses the press, and element picks the field to blame by its 0-based
      // index, here field "b".
      c.status = 1;
      c.element = 1;
      c.title = "Invalid Numeric Format";
      c.message = "The data in field \"b\" \ncannot be converted to a number.";
    }
    return c;
  }
};

// Two fields, each labelled with and assigned to the variable of its own name, plus a button
// numbered 4 on row 1. Its start and width are percentages of the row: with a 400-pixel row
// starting at x 7, start 60 gives x 7 + 240 = 247 and width 40 gives 160, as checked below.
std::vector<form_item_spec> two_fields_and_button() {
  form_item_spec a, b, go;
  a.label = a.target = "a";
  b.label = b.target = "b";
  b.row = 1;
  go.is_button = true;
  go.button_number = 4;
  go.label = "Go";
  go.row = 1;
  go.start = 60;
  go.width = 40;
  return {a, b, go};
}

// inputdialog_layout returns 0 on success, fills form and reports a failing item through failed.
// Text preset in an element is what the field first shows.
TEST(ProgramDialogsQt, InputFormPlacesControlsAndKeepsTheFormOpenOnARefusal) {
  dialog_form form;
  int failed = 0;
  ASSERT_EQ(inputdialog_layout(two_fields_and_button(), false, form, failed), 0);
  form.title = "Enter Data";
  form.elements[0].text = "12";
  RefuseOnce checker;
  InputFormDialog dialog(form, checker, nullptr);
  QString refused;
  // Replacing show_refusal captures the refusal as "title|message" instead of opening a second
  // modal box the test would have to answer.
  dialog.show_refusal = [&](const QString& title, const QString& message) { refused = title + "|" + message; };
  dialog.show();
  // Lets the shown dialog finish its layout before the geometry is read.
  QApplication::processEvents();
  EXPECT_EQ(dialog.windowTitle(), "Enter Data");
  EXPECT_EQ(dialog.size(), QSize(form.width, form.height));
  EXPECT_EQ(dialog.ok_button(), nullptr);  // the form has a button of its own
  // Each label sits above its field: row 0 has its label at y 20 and its field at y 41, and row
  // 1's field is 55 pixels lower at 96.
  EXPECT_EQ(dialog.field(0)->geometry(), QRect(7, 41, 400, 30));
  EXPECT_EQ(dialog.label(0)->geometry(), QRect(7, 20, 400, 20));
  // Sharing row 1 with the button, the field keeps 58 % of the 400 pixels (232), leaving 8 pixels
  // before the button at 60 %.
  EXPECT_EQ(dialog.field(1)->geometry(), QRect(7, 96, 232, 30));  // shortened to 58 %
  EXPECT_EQ(dialog.form_button(2)->geometry(), QRect(247, 96, 160, 30));
  EXPECT_EQ(dialog.field(0)->text(), "12");

  dialog.field(1)->setText("x7");
  dialog.form_button(2)->click();
  EXPECT_EQ(checker.presses, 1);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(refused.startsWith("Invalid Numeric Format|The data in field \"b\""));
  // After a refusal the blamed field, element 1, has its whole text selected so the user can
  // retype it.
  EXPECT_TRUE(dialog.field(1)->hasSelectedText());
  EXPECT_EQ(dialog.field(1)->selectedText(), "x7");

  dialog.field(1)->setText("7");
  dialog.form_button(2)->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.answer(), 4);
  // The form's elements include the button, whose text is empty, so the checker sees three texts.
  EXPECT_EQ(checker.seen, (std::vector<std::string>{"12", "7", ""}));
}

TEST(ProgramDialogsQt, InputFormOkButtonLargeFontsAndCancel) {
  form_item_spec a;
  a.label = a.target = "value";
  dialog_form form;
  int failed = 0;
  // Passing true gives the large layout, and since the form has no button of its own an OK button
  // is added.
  ASSERT_EQ(inputdialog_layout({a}, true, form, failed), 0);
  RefuseOnce checker;
  // Starts past the single refusal, so the first press is accepted.
  checker.presses = 1;  // accept at once
  InputFormDialog dialog(form, checker, nullptr);
  dialog.show();
  ASSERT_NE(dialog.ok_button(), nullptr);
  EXPECT_EQ(dialog.ok_button()->geometry(), QRect(form.ok_rect.x, form.ok_rect.y, 125, 38));
  EXPECT_EQ(dialog.field(0)->font().pixelSize(), 18);
  dialog.field(0)->setText("3.5");
  dialog.ok_button()->click();
  // OK answers 0, while a button of the form answers its own number (4 above).
  EXPECT_EQ(dialog.answer(), 0);
  // Accepting writes the field's text back into the form element the dialog was built from.
  EXPECT_EQ(form.elements[0].text, "3.5");

  // Reuses the same form; Escape cancels without a check being needed.
  InputFormDialog cancelled(form, checker, nullptr);
  cancelled.show();
  press_escape(&cancelled);
  EXPECT_EQ(cancelled.answer(), dialog_cancelled);
}

// Program text mixing valid UTF-8 with lone Windows-1252 bytes reads in every
// dialog as the output box reads it, and a field left as it was shown gives
// the program its own bytes back.
TEST(ProgramDialogsQt, MixedTextReadsAsTheOutputBoxReadsIt) {
  const std::string cases[] = {
      "caf\xc3\xa9 \xe9t\xe9",           // UTF-8 e-acute beside Windows-1252 ones
      "\x80 5 = \xe2\x82\xac 5",         // the euro sign both ways
      "\xc3\xa9\xc3",                    // a sequence cut at the end
      "\xf0\x9f\x98\x80 \x81 \x9d",     // beyond 16 bits; bytes the code page leaves undefined
      "\xed\xa0\x80 \xc0\xaf \xe2\x82",  // a surrogate, an overlong form, a cut sequence
      "plain",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    // Every dialog is expected to show exactly what output_display_text makes of the same bytes.
    const QString expected = QString::fromStdString(output_display_text(bytes));

    // The dialogs are built but not shown, because their texts are set in the constructors.
    MessageBoxDialog box(message_box_request{bytes, {bytes}, false}, nullptr);
    EXPECT_EQ(box.message()->text(), expected);
    EXPECT_EQ(box.buttons()[0]->text(), expected);

    SelectDialog select(select_request{bytes, {bytes}, false}, nullptr);
    EXPECT_EQ(select.prompt()->text(), expected);
    EXPECT_EQ(select.list()->item(0)->text(), expected);

    form_item_spec a;
    a.label = a.target = "a";
    dialog_form form;
    int failed = 0;
    ASSERT_EQ(inputdialog_layout({a}, false, form, failed), 0);
    // Title, label and field all carry the same mixed bytes.
    form.title = form.elements[0].label = form.elements[0].text = bytes;
    RefuseOnce checker;
    checker.presses = 1;  // accept at once
    InputFormDialog dialog(form, checker, nullptr);
    EXPECT_EQ(dialog.windowTitle(), expected);
    EXPECT_EQ(dialog.label(0)->text(), expected);
    EXPECT_EQ(dialog.field(0)->text(), expected);
    // A field left unchanged returns the program's original bytes, not the decoded text it
    // displayed.
    dialog.ok_button()->click();
    EXPECT_EQ(form.elements[0].text, bytes);

    InputFormDialog edited(form, checker, nullptr);
    // Once the text is edited it goes back as UTF-8 of what was shown: the decoded text plus the
    // two bytes of U+00E9.
    edited.field(0)->setText(edited.field(0)->text() + QChar(0xE9));
    edited.ok_button()->click();  // typed text goes back as UTF-8
    EXPECT_EQ(form.elements[0].text, output_display_text(bytes) + "\xc3\xa9");
  }
}

// Rescan callback that fills the list with two ports and reports success with 0.
int rescan_two(std::vector<std::string>& ports) {
  ports = {"/dev/ttyUSB0", "/dev/ttyUSB1"};
  return 0;
}
// Rescan callback that empties the list and reports failure with -1.
int rescan_none(std::vector<std::string>& ports) {
  ports.clear();
  return -1;
}

TEST(ProgramDialogsQt, SerialPortChooserRescansAndChooses) {
  serial_port_request request{"Which port?", {"/dev/ttyS0"}, rescan_two, false};
  SerialPortDialog dialog(request, nullptr);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Select COMM Port");
  EXPECT_EQ(dialog.prompt()->text(), "Which port?");
  ASSERT_EQ(dialog.list()->count(), 1);
  // The first port is already selected when the dialog opens.
  EXPECT_EQ(dialog.list()->currentRow(), 0);
  // A rescan refills the list through request.rescan, and the new ports are written into
  // request.ports, as the check on request.ports[1] shows.
  dialog.rescan_button()->click();
  ASSERT_EQ(dialog.list()->count(), 2);
  dialog.list()->setCurrentRow(1);
  dialog.ok_button()->click();
  EXPECT_EQ(dialog.answer(), 1);
  EXPECT_EQ(request.ports[1], "/dev/ttyUSB1");

  serial_port_request empty{"p", {}, rescan_none, true};
  SerialPortDialog none(empty, nullptr);
  none.show();
  // The title capitalised this way belongs to the request that is large and has no ports.
  EXPECT_EQ(none.windowTitle(), "Select Comm Port");
  none.ok_button()->click();  // nothing to choose: a cancel
  EXPECT_EQ(none.answer(), dialog_cancelled);
  SerialPortDialog failing(request, nullptr);
  // The callback is swapped after the dialog is built and still takes effect, so the dialog reads
  // the request at click time.
  request.rescan = rescan_none;
  failing.show();
  // A failed rescan closes the dialog as a cancel.
  failing.rescan_button()->click();
  EXPECT_EQ(failing.answer(), dialog_cancelled);
  EXPECT_FALSE(failing.isVisible());
}

TEST(ProgramDialogsQt, FileFolderAndFontChoosers) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile file(dir.filePath("data.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const std::string folder = dir.path().toStdString();

  std::unique_ptr<QFileDialog> open(make_file_dialog(nullptr, false, "Open data", folder, ""));
  // Forces Qt's own dialog so selectFile and the offscreen checks work on its widgets.
  open->setOption(QFileDialog::DontUseNativeDialog, true);
  EXPECT_EQ(open->windowTitle(), "Open data");
  EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);
  EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
  open->selectFile(dir.filePath("data.txt"));
  std::string chosen_folder, chosen_name;
  // file_dialog_choice splits the selection into its folder and its file name, returning true when
  // something is chosen; no exec is needed.
  ASSERT_TRUE(file_dialog_choice(*open, chosen_folder, chosen_name));
  EXPECT_EQ(chosen_folder, folder);
  EXPECT_EQ(chosen_name, "data.txt");

  std::unique_ptr<QFileDialog> save(make_file_dialog(nullptr, true, "Save", folder, "new.txt"));
  EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
  // The save dialog is built not to ask before overwriting.
  EXPECT_TRUE(save->testOption(QFileDialog::DontConfirmOverwrite));
  std::unique_ptr<QFileDialog> folders(make_folder_dialog(nullptr, "Folder", folder));
  EXPECT_EQ(folders->fileMode(), QFileDialog::Directory);
  folders->selectFile(dir.path());
  std::string picked;
  // The folder choice is read the same way, straight from the selection.
  ASSERT_TRUE(folder_dialog_choice(*folders, picked));
  EXPECT_EQ(picked, folder);

  std::unique_ptr<QFontDialog> fonts(make_font_dialog(nullptr));
  EXPECT_TRUE(fonts->testOption(QFontDialog::ScalableFonts));
  // It opens on the desktop's text font, plain: Enter at once gives that.
  const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  const dialog_font_choice first = font_dialog_choice(fonts->currentFont());
  EXPECT_EQ(first.face, QFontInfo(desktop).family().toStdString());
  EXPECT_EQ(first.point_size, qRound(QFontInfo(desktop).pointSizeF()));
  // Weights follow the 400-for-plain, 700-for-bold scale, and italic is 0 or 1.
  EXPECT_EQ(first.weight, 400);
  EXPECT_EQ(first.italic, 0);
  // A face, a style and a size: no writing system, no strikeout or underline.
  fonts->show();
  // Only visible children are checked, because the font dialog may keep hidden combo boxes and
  // check boxes.
  for (QWidget* w : fonts->findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    EXPECT_EQ(qobject_cast<QComboBox*>(w), nullptr) << "a writing-system choice is shown";
    EXPECT_EQ(qobject_cast<QCheckBox*>(w), nullptr) << "an effect is offered: " << w->property("text").toString().toStdString();
  }
  int lists = 0;
  for (QListView* list : fonts->findChildren<QListView*>()) lists += list->isVisible() ? 1 : 0;
  EXPECT_EQ(lists, 3);  // face, style, size
  fonts->grab().save(QStringLiteral(TOV_ARTEFACT_DIR "/choosefont.png"));
  fonts->hide();
  // font_dialog_choice converts any QFont, not only the dialog's. The named face may be swapped
  // for an installed one, so only a non-empty face is required.
  QFont font("DejaVu Sans", 14);
  font.setBold(true);
  font.setItalic(true);
  dialog_font_choice choice = font_dialog_choice(font);
  EXPECT_EQ(choice.point_size, 14);
  EXPECT_EQ(choice.weight, 700);
  EXPECT_EQ(choice.italic, 1);
  EXPECT_FALSE(choice.face.empty());
}

// The file dialogs of browseinputfile$ and browseoutputfile$ give their
// columns (name, size, type, date) room for the texts they show.
TEST(ProgramDialogsQt, FileDialogColumnsHoldTheirTexts) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile file(dir.filePath("a file with a longer name than most.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // 137 bytes of content give the size column a value to show.
  file.write(QByteArray(137, 'x'));
  file.close();
  // A folder beside the file gives the type column two kinds of text.
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
  for (bool save : {false, true}) {
    SCOPED_TRACE(save ? "save" : "open");
    std::unique_ptr<QFileDialog> dialog(make_file_dialog(nullptr, save, "Files", dir.path().toStdString(), ""));
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->show();
    QTreeView* view = dialog->findChild<QTreeView*>();
    ASSERT_NE(view, nullptr);
    // The file-system model lists the folder asynchronously, so the test waits up to 30 s for both
    // rows before measuring.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 2; }, 30000));
    QApplication::processEvents();
    QHeaderView* header = view->header();
    QStyleOptionViewItem option;
    option.initFrom(view);
    // Starts at column 1, so the name column is not measured; hidden columns are skipped.
    for (int column = 1; column < header->count(); ++column) {
      if (header->isSectionHidden(column)) continue;
      // The width needed is the largest of the header's own hint and each cell's delegate hint;
      // for example a cell hint wider than the header hint becomes the bar to meet.
      int needed = header->sectionSizeHint(column);
      for (int row = 0; row < 2; ++row) {
        const QModelIndex index = view->model()->index(row, column, view->rootIndex());
        needed = std::max(needed, view->itemDelegateForIndex(index)->sizeHint(option, index).width());
      }
      EXPECT_GE(header->sectionSize(column), needed) << "column " << column;
    }
    dialog->grab().save(QStringLiteral(TOV_ARTEFACT_DIR "/file_dialog_%1.png").arg(save ? "save" : "open"));
  }
}

// ---------------------------------------------------------------- whole calls

// A front-end port whose waits run the Qt event loop, as the desktop's does.
class QtPumpPort final : public FrontendPort {
 public:
  // Collects printed text so failures can show what the program printed.
  std::string output;
  void print_text(std::string_view text) override { output.append(text); }
  void set_control_text(int, std::string_view) override {}
  void enable_control(int, bool) override {}
  void check_control(int, bool) override {}
  void focus_control(int) override {}
  bool pump_messages() override {
    QApplication::processEvents();
    return true;
  }
  bool wait_for_event(int timeout_ms) override {
    // Processes events for at most timeout_ms and reports true to go on.
    QApplication::processEvents(QEventLoop::AllEvents, timeout_ms);
    return true;
  }
  void run_finished() override {}
};

// Installs the port and the Qt dialogs around each test, with owner as the window the dialogs
// belong to.
class ProgramDialogsRun : public ::testing::Test {
 protected:
  QWidget owner;
  QtPumpPort port;
  void SetUp() override {
    // host_init runs once per process; later tests reuse the started host.
    static bool started = false;
    if (!started) {
      ASSERT_EQ(host_init(), 0);
    }
    started = true;
    install_frontend_port(&port);
    install_qt_dialogs(&owner);
    // Cleared before every test so the runs start from the same console_mode.
    console_mode = 0;
    owner.show();
  }
  void TearDown() override {
    // Uninstalled because owner and port are members destroyed with the fixture, and later code
    // must not reach them.
    install_qt_dialogs(nullptr);
    install_frontend_port(nullptr);
  }
  template <class Dialog>
  static Dialog* open_dialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<Dialog*>(w); d && d->isVisible()) return d;
    return nullptr;
  }
};

TEST_F(ProgramDialogsRun, MessageBoxAndSelectWaitWithTheWindowAlive) {
  // Fires 50 ms later, while messagebox waits inside the port's event pumping.
  QTimer::singleShot(50, [] {
    if (auto* box = open_dialog<MessageBoxDialog>()) box->buttons()[1]->click();
  });
  // evaluate_expression_text returns 2 for a numeric result, placed in double_accumulator, and 3
  // for a string, placed in string_accumulator; a negative value means an error.
  ASSERT_EQ(evaluate_expression_text("messagebox(\"Go on?\", \"Yes\", \"No\")"), 2) << port.output;
  EXPECT_EQ(double_accumulator, 2);

  // Fills the array the select call lists, leaving s$(1) empty.
  ASSERT_GE(host_run_typed_line("DIM s$(3): s$(0) = \"x\": s$(2) = \"z\""), 0) << port.output;
  QTimer::singleShot(50, [] {
    if (auto* list = open_dialog<SelectDialog>()) {
      list->list()->setCurrentRow(1);
      list->ok_button()->click();
    }
  });
  // Choosing the list's second row gives the program 2.
  ASSERT_EQ(evaluate_expression_text("select(\"Pick\", s$)"), 2) << port.output;
  EXPECT_EQ(double_accumulator, 2);

  // Kill while the box is open closes it and ends with error 106.
  QTimer::singleShot(50, [] { host_request_kill(); });
  EXPECT_LT(evaluate_expression_text("messagebox(\"Wait\", \"OK\")"), 0);
  EXPECT_NE(port.output.find("ERROR - User interrupted program"), std::string::npos) << port.output;
  QApplication::processEvents();
  EXPECT_EQ(open_dialog<MessageBoxDialog>(), nullptr);
  // Resets the kill and end flags so the following tests can run programs.
  kill_requested = 0;
  program_ended = 0;
}

TEST_F(ProgramDialogsRun, InputDialogStatementIsModalAndAssigns) {
  // Answers the INPUTDIALOG once its form is modal: 41 for the numeric a and text for b$.
  when_modal([] {
    auto* form = dynamic_cast<InputFormDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->field(0)->setText("41");
    form->field(1)->setText("typed text");
    form->ok_button()->click();
  });
  ASSERT_GE(host_run_typed_line("INPUTDIALOG \"Data\"; a, b$"), 0) << port.output;
  // a + 1 gives 42, so 41 was assigned as a number.
  EXPECT_EQ(evaluate_expression_text("a + 1"), 2);
  EXPECT_EQ(double_accumulator, 42);
  EXPECT_EQ(evaluate_expression_text("b$"), 3);
  EXPECT_STREQ(string_accumulator, "typed text");

  // UPDATEDIALOG opens with a's current value; rejecting it makes the run print a cancel error,
  // while the line's return value is not checked.
  when_modal([] {
    if (auto* form = dynamic_cast<InputFormDialog*>(QApplication::activeModalWidget())) {
      EXPECT_EQ(form->field(0)->text(), "41");  // UPDATEDIALOG shows the value
      form->reject();
    }
  });
  port.output.clear();
  host_run_typed_line("UPDATEDIALOG a");
  EXPECT_NE(port.output.find("ERROR - User cancelled INPUTDIALOG box."), std::string::npos) << port.output;
}

// A target's subscript calls a function that opens a message box: it opens
// and is answered before the form, once per target, and never while the
// form is open (OK runs no code of the program).
TEST_F(ProgramDialogsRun, TargetFunctionsRunBeforeTheFormOpens) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("targets.bas");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // f(1) returns 2 and f(2) returns 3, so the targets are a(2) and b(3); each call raises n and
  // opens a box.
  file.write("DIM a(5), b(5)\n"
             "a(2) = 3: n = 0\n"
             "DEF f(x) = GOSUB 100\n"
             "UPDATEDIALOG \"T\"; a(f(1)), b(f(2))\n"
             "END\n"
             "100 n = n + 1\n"
             "q = messagebox(\"in f\", \"OK\")\n"
             "RETURN x + 1\n");
  file.close();
  // What the user meets, in order, answered as it comes.
  std::vector<std::string> seen;
  // Stays true while an OK press is scheduled, so the timer does not fill the form again in the
  // meantime.
  bool pressing = false;
  QTimer answer;
  // Each tick records what is open and answers it: a message box with its first button, a form by
  // filling and pressing OK.
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* form = dynamic_cast<InputFormDialog*>(QApplication::activeModalWidget());
    if (auto* box = open_dialog<MessageBoxDialog>()) {
      seen.emplace_back(form ? "box over the form" : "box");
      if (form) host_request_kill();  // a user could not reach it: the run would hang
      box->buttons()[0]->click();
    } else if (form && !pressing) {
      seen.emplace_back("form " + form->field(0)->text().toStdString());
      form->field(0)->setText("7");
      form->field(1)->setText("8");
      // Pressed from an event of its own, so that this timer can answer
      // whatever the press opens.
      pressing = true;
      // Using form as the context drops the press if the form is destroyed first.
      QTimer::singleShot(0, form, [form, &pressing] {
        form->ok_button()->click();
        pressing = false;
      });
    }
  });
  // Polls every 20 ms for the whole run of the program.
  answer.start(20);
  port.output.clear();
  ASSERT_GE(host_run_program_file(path.toStdString(), false), 0) << port.output;
  // Stopped before the checks so it cannot touch dialogs the checks open.
  answer.stop();
  EXPECT_EQ(seen, (std::vector<std::string>{"box", "box", "form 3"})) << port.output;
  EXPECT_EQ(evaluate_expression_text("n * 100 + a(2) * 10 + b(3)"), 2);
  // Two calls set n to 2, and OK assigns a(2) = 7 and b(3) = 8: 2 * 100 + 7 * 10 + 8 = 278.
  EXPECT_EQ(double_accumulator, 278);
  // Resets the flags in case the kill branch was taken, so later tests can run.
  kill_requested = 0;
  program_ended = 0;
}

}  // namespace
