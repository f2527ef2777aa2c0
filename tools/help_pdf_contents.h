// The contents and the index of a help document: a list of its sections
// with their pages after the title (in a document of more than four pages),
// and in a reference the page of each name its "Index" section lists; both
// written again until the pages settle, and both links to their places.
#pragma once
#include <QRectF>
#include <QString>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextTable>

#include <cstddef>
#include <utility>
#include <vector>

#include "tools/help_pdf_layout.h"

namespace help_pdf {

// A link found in the text: a rectangle (document coordinates of the
// writer) that leads to target, or to another document.
struct text_link {
  QRectF rect;
  QTextBlock target;  // in this document
  QString file;       // another document's PDF; then target is unused
  QString anchor;     // in another document: the named destination led to; empty: its first page
};

// The rectangles, one a line, that the characters from..to of block take up.
std::vector<QRectF> text_rects(QTextDocument& doc, const QTextBlock& block, int from, int to);

struct heading {
  QTextBlock block;
  int level = 0;
};

// The document's headings outside tables, in order.
std::vector<heading> headings_of(QTextDocument& doc);

// The "Index" section (level 2) of the headings, and the heading that ends
// it; invalid blocks when there is none.
std::pair<QTextBlock, QTextBlock> index_section(const std::vector<heading>& headings);

// A list of the document's sections with their pages, after its title.
class Contents {
 public:
  Contents(QTextDocument& doc, const std::vector<heading>& headings);
  // Writes each section's page number; true when one changed.
  bool update(const Pages& pages);
  // Each row leads to its section: the row from the title to the page.
  void links(QTextDocument& doc, std::vector<text_link>& out) const;

 private:
  std::vector<QTextBlock> entries_;
  QTextTable* table_ = nullptr;
};

// The index of a reference: the paragraphs of its "Index" section that read
// "Kind: NAME, NAME, ...". Each NAME is followed by the page where it is
// described: the first heading that names it, the first table row that
// starts with it, or the first paragraph that names it, searched in an
// order that suits the kind (a function is looked for as "NAME(" first).
class Index {
 public:
  struct entry {
    QString name;
    QString kind;
    QTextBlock target;
  };

  Index(QTextDocument& doc, const std::vector<heading>& headings);
  const std::vector<entry>& entries() const { return entries_; }
  // The place that describes name, or none.
  QTextBlock target_of(const QString& name) const;
  // Finds every name's place again: after a table was split, the blocks of
  // its moved rows are new ones.
  void find_again(QTextDocument& doc);
  // Writes each name's page after it; true when the text changed.
  bool update(const Pages& pages);
  // Each name with its page leads to the place that describes it.
  void links(QTextDocument& doc, std::vector<text_link>& out) const;

 private:
  struct paragraph_ {
    QTextBlock block;
    QString text;            // as the document has it, without pages
    QTextCharFormat format;
    std::vector<std::pair<int, std::size_t>> names;  // where each name ends, its entry
  };
  struct place {
    QTextBlock block;
    QString text;
  };
  // How a place may name what it describes.
  enum class form { word, call, start, any_case };

  void read_paragraph(const QTextBlock& block, int kind_length, const QString& kind);
  void collect_targets(QTextDocument& doc, const QTextBlock& from);
  static QTextBlock first(const std::vector<place>& places, const QString& name, form how);
  QTextBlock find(const QString& name, const QString& kind) const;

  QTextBlock index_end_;  // the heading after the index section
  std::vector<place> headings_, cells_, paragraphs_text_;
  std::vector<entry> entries_;
  std::vector<paragraph_> paragraphs_;
};

}  // namespace help_pdf
