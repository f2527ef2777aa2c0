// The Markdown of a help document made ready for Qt's reader: each example
// block gets the caption that says what it is, each graph example its
// picture, the files the programs read are written to the work folder, and
// what the reader would misread ("<" outside code, a paragraph line that
// starts like a list item) is escaped.
//
// Fenced blocks acted on (the conventions of tests/docs/run_guide.sh):
// "basic NAME" and "text NAME" write NAME into the work folder, "graph NAME"
// writes NAME there and draws it; "file NAME" shows what a program wrote,
// and an empty "output" says that it prints nothing.
#pragma once
#include <QString>
#include <QStringList>

#include <vector>

#include "tools/help_pdf_picture.h"

namespace help_pdf {

struct prepared_markdown {
  QStringList text;               // the Markdown to read
  std::vector<picture> pictures;  // in the order of the document
  int failures = 0;               // files that could not be written
};

// The source lines of markdown_path made ready; the example files and the
// pictures are made in the folder work.
prepared_markdown prepare_markdown(const QStringList& lines, const QString& work, const QString& markdown_path);

}  // namespace help_pdf
