// The file, folder and font choosers (see choosers.h).
#include "frontend/qt/dialogs/choosers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>

#include "frontend/qt/dialogs/program_dialog_common.h"

namespace {
// A file dialog's least width, in average characters of its font: the name
// column keeps room beside a size, a type and a date.
constexpr int file_dialog_width_chars = 130;
// The font chooser's first size when the desktop's font has none in points.
constexpr int default_text_points = 10;
}  // namespace

void fit_file_dialog_columns(QFileDialog& dialog) {
  // Qt sizes the detail columns for short samples ("128.88 GB") without the
  // cells' margins: sizes, types and dates come out cut ("137...tes"). The
  // columns after the name fit their texts (as the folder's rows come in)
  // and the name takes what is left of a dialog wide enough for all.
  for (QTreeView* view : dialog.findChildren<QTreeView*>()) {
    QHeaderView* header = view->header();
    if (header->count() < 2) continue;
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
  const int wide = dialog.fontMetrics().averageCharWidth() * file_dialog_width_chars;
  if (dialog.width() < wide) dialog.resize(wide, dialog.height());
}

QFileDialog* make_file_dialog(QWidget* parent, bool save, const std::string& title, const std::string& folder,
                              const std::string& name) {
  auto* dialog = new QFileDialog(parent, dialog_text(title), dialog_text(folder));
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
  if (!name.empty()) dialog->selectFile(dialog_text(name));
  fit_file_dialog_columns(*dialog);
  return dialog;
}

QFileDialog* make_folder_dialog(QWidget* parent, const std::string& title, const std::string& folder) {
  auto* dialog = new QFileDialog(parent, dialog_text(title), dialog_text(folder));
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly, true);
  fit_file_dialog_columns(*dialog);
  return dialog;
}

QFont plain_text_font() {
  // The desktop's font for text, as the face the font list names (the
  // setting may name an alias such as "Sans Serif"), upright, regular
  // weight, at its size in whole points.
  const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  QFont plain(QFontInfo(desktop).family());
  const double points = desktop.pointSizeF() > 0 ? desktop.pointSizeF() : QFontInfo(desktop).pointSizeF();
  plain.setPointSize(points >= 1 ? qRound(points) : default_text_points);
  plain.setWeight(QFont::Normal);
  plain.setItalic(false);
  // The dialog finds the style by its name ("Book", "Regular"), and without
  // a match it takes the first of the face's styles (often bold italic).
  plain.setStyleName(QFontInfo(plain).styleName());
  return plain;
}

QFontDialog* make_font_dialog(QWidget* parent) {
  auto* dialog = new QFontDialog(parent);
  // Qt's own dialog, so that its choices can be narrowed down below.
  dialog->setOption(QFontDialog::DontUseNativeDialog, true);
  dialog->setOption(QFontDialog::ScalableFonts, true);
  dialog->setOption(QFontDialog::NonScalableFonts, false);
  // A face, its style and a size only: no writing-system choice (the
  // dialog's one combo box, with its label) and no effects (the group
  // holding the strikeout and underline boxes).
  for (QComboBox* combo : dialog->findChildren<QComboBox*>()) {
    combo->hide();
    for (QLabel* label : dialog->findChildren<QLabel*>())
      if (label->buddy() == combo) label->hide();
  }
  for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
    box->hide();
    if (auto* group = qobject_cast<QGroupBox*>(box->parentWidget())) group->hide();
  }
  // The sample keeps the height the effects gave its row.
  for (QGroupBox* group : dialog->findChildren<QGroupBox*>())
    if (!group->isHidden()) group->setMinimumHeight(group->fontMetrics().height() * 5);
  dialog->setCurrentFont(plain_text_font());
  return dialog;
}

bool file_dialog_choice(const QFileDialog& dialog, std::string& folder, std::string& name) {
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  QFileInfo info(chosen.first());
  folder = dialog_bytes(info.absolutePath());
  name = dialog_bytes(info.fileName());
  return true;
}

bool folder_dialog_choice(const QFileDialog& dialog, std::string& folder) {
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  folder = dialog_bytes(QFileInfo(chosen.first()).absoluteFilePath());
  return true;
}

dialog_font_choice font_dialog_choice(const QFont& font) {
  dialog_font_choice choice;
  choice.face = dialog_bytes(font.family());
  choice.point_size = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
  choice.weight = font.weight() >= QFont::Bold ? 700 : 400;
  choice.italic = font.italic() ? 1 : 0;
  return choice;
}
