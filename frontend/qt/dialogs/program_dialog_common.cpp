// The program dialogs' shared pieces (see program_dialog_common.h).
#include "frontend/qt/dialogs/program_dialog_common.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWindow>


namespace {

QFont sans_font() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

QFont pixel_font(int pixels) {
  QFont font = sans_font();
  font.setPixelSize(pixels);
  font.setWeight(QFont::Medium);
  return font;
}

}  // namespace

QFont dialog_font_medium() { return pixel_font(18); }
QFont dialog_font_large() { return pixel_font(22); }

QFont template_font(int point_size) {
  QFont font = sans_font();
  font.setPointSize(point_size);
  return font;
}

namespace {

bool fixed_size(const QWindow& window) { return window.minimumSize() == window.maximumSize(); }

// The decorations the window manager puts around window: its own once it is
// framed, before that those of another window of ours that is (the window
// manager frames our windows alike, but may give a window that can be
// resized a thicker edge: one of the same kind is preferred), none when no
// window is framed.
QMargins window_decorations(const QWidget& window) {
  if (const QWindow* handle = window.windowHandle(); handle != nullptr && handle->isVisible()) {
    const QMargins own = handle->frameMargins();
    if (!own.isNull()) return own;
  }
  const bool fixed = window.minimumSize() == window.maximumSize();
  QMargins other_kind;
  for (const QWindow* other : QGuiApplication::topLevelWindows()) {
    if (other == window.windowHandle() || !other->isVisible()) continue;
    const QMargins margins = other->frameMargins();
    if (margins.isNull()) continue;
    if (fixed_size(*other) == fixed) return margins;
    if (other_kind.isNull()) other_kind = margins;
  }
  return other_kind;
}

}  // namespace

void center_window(QWidget& window) {
  // The size it will be shown at: its layout's, when nothing sized it.
  if (QLayout* layout = window.layout()) layout->activate();
  if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();
  QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  // The frame's size: a window's position is that of its frame, which the
  // window manager adds around the size it is given.
  const QMargins decorations = window_decorations(window);
  const QSize outer = window.size().grownBy(decorations);
  const int x = (area.width() - outer.width()) / 2, y = (area.height() - outer.height()) / 2;
  window.move(area.x() + (x < 0 ? 0 : x), area.y() + (y < 0 ? 0 : y));
}

ModelessDialog::ModelessDialog(QWidget* parent) : QDialog(parent) {
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose, false);
}

void ModelessDialog::reject() { finish(dialog_cancelled); }

void ModelessDialog::finish(int answer) {
  if (answer_ != dialog_still_open) return;
  answer_ = answer;
  QDialog::done(answer == dialog_cancelled ? QDialog::Rejected : QDialog::Accepted);
}
