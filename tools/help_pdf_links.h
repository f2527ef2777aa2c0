// The references of a help document made links: every mention of another
// help document leads to it (and "Section (Title)" to that section), and
// after "see" a list of this document's headings or index names leads to
// each. Each section gets a named destination that other documents lead to.
#pragma once
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

#include <utility>
#include <vector>

#include "tools/help_pdf_contents.h"

namespace help_pdf {

// The name of the destination a heading's section has in its PDF, so that
// another document can lead there: "section-" and the heading's words, in
// small letters, joined by "-".
QString section_destination(const QString& heading);

// Another help document beside this one.
struct sibling {
  QString title;
  QString pdf;           // the name of its PDF
  QStringList headings;  // its sections' headings (levels 2 and 3), as the page shows them
};

// The references of the text, made links. Every mention of another help
// document leads to it: its title (quoted or not; a one-word title only
// when quoted, followed by "document" or after "see"), "HELP n" (and the m
// of "HELP n to m"), the other names it goes by, each word of "Beginning,
// Intermediate and Advanced Graphics", and the rows of a table of documents
// (a table with a "HELP" column); "Section (Title)" leads to that section of
// the other document. After "see" (or "see also", "see the"), a list of
// headings or index names of this document leads to each. A mention inside
// the quotes of an error message is none. Headings, code and the index
// itself are left alone.
class References {
 public:
  References(const QString& markdown_path, const std::vector<heading>& headings, const Index& index);
  // The links of doc's text, but none from skip_from up to skip_to.
  void links(QTextDocument& doc, const QTextBlock& skip_from, const QTextBlock& skip_to,
             std::vector<text_link>& out) const;

 private:
  class in_block;
  bool is_sibling(const QString& pdf) const;
  template <typename Found>
  int match_at(const QString& text, int at, Found found) const;

  std::vector<sibling> documents_;
  std::vector<std::pair<QString, QTextBlock>> headings_;
  const Index& index_;
};

}  // namespace help_pdf
