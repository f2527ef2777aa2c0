// The desktop's one-line edits and message boxes (see field_edit.h).
#include "frontend/qt/field_edit.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <algorithm>
#include <vector>

message_box_hook_function message_box_hook;

void FieldEdit::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Taken here: a dialog would otherwise press its default button.
      event->accept();
      if (on_enter) on_enter();
      return;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (on_browse && on_browse(event->key() == Qt::Key_Up ? -1 : 1)) {
        end(false);
        event->accept();
        return;
      }
      break;
    case Qt::Key_Escape:
      if (escape_clears) {
        clear();
        event->accept();
        return;
      }
      break;
    default: break;
  }
  QLineEdit::keyPressEvent(event);
}

void FieldEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A popup (a menu) or the window losing activation is not leaving the field.
  if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason && on_leave)
    on_leave();
}

void FieldEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  focus_reason_ = event->reason();
  if (on_focus) on_focus();
}

bool user_focus_reason(Qt::FocusReason reason) {
  return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::ShortcutFocusReason;
}

namespace {

// The boxes now waiting for their answer, innermost last.
struct open_box {
  QMessageBox* box;
  bool question;
};
std::vector<open_box> open_boxes;

int run_box(QMessageBox& box, bool question) {
  open_boxes.push_back({&box, question});
  const int answer = box.exec();
  open_boxes.erase(std::find_if(open_boxes.begin(), open_boxes.end(), [&](const open_box& b) { return b.box == &box; }));
  return answer;
}

}  // namespace

void show_message(QWidget* parent, const QString& title, const QString& text) {
  if (message_box_hook) {
    message_box_hook(title, text, false);
    return;
  }
  // The boxes titled "Error" (a refused command line, a log file that cannot
  // be opened) tell of a failure: they carry the error icon.
  QMessageBox box(title == QLatin1String("Error") ? QMessageBox::Critical : QMessageBox::Information, title, text,
                  QMessageBox::Ok, parent);
  run_box(box, false);
}

bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) {
  if (message_box_hook) return message_box_hook(title, text, true);
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
  return run_box(box, true) == QMessageBox::Yes;
}

QStringList close_message_boxes() {
  QStringList told;
  for (auto it = open_boxes.rbegin(); it != open_boxes.rend(); ++it) {
    if (!it->question) told.append(it->box->text());
    it->box->done(it->question ? QMessageBox::No : QMessageBox::Ok);
  }
  return told;
}
