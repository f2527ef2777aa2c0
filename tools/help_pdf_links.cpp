// The references of a help document made links (see help_pdf_links.h).
#include "tools/help_pdf_links.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextTable>

#include <algorithm>

#include "tools/help_pdf_style.h"

namespace help_pdf {

QString section_destination(const QString& heading) {
  QString out = QStringLiteral("section");
  bool gap = true;
  for (const QChar c : heading) {
    if (c.isLetterOrNumber() && c.unicode() < 128) {
      if (gap) out += '-';
      out += c.toLower();
      gap = false;
    } else {
      gap = true;
    }
  }
  return out;
}

namespace {

// A heading's text as the page shows it: without the Markdown marks.
QString shown_heading(QString text) {
  static const QRegularExpression escaped(QStringLiteral("\\\\(.)"));
  text.remove('`');
  text.remove('*');
  text.replace(escaped, QStringLiteral("\\1"));
  return text.simplified();
}

// The other help documents beside markdown_path (NN_name.md is
// tovarelle_help_NN.pdf, sizes.md tovarelle_size_settings.pdf).
std::vector<sibling> sibling_documents(const QString& markdown_path) {
  std::vector<sibling> out;
  const QFileInfo self(markdown_path);
  static const QRegularExpression numbered(QStringLiteral("^(\\d\\d)_.*\\.md$"));
  static const QRegularExpression heading(QStringLiteral("^#{2,3} +(.*)$"));
  for (const QFileInfo& other : self.dir().entryInfoList({"*.md"}, QDir::Files, QDir::Name)) {
    if (other.canonicalFilePath() == self.canonicalFilePath()) continue;
    QString pdf;
    const QRegularExpressionMatch m = numbered.match(other.fileName());
    if (m.hasMatch()) pdf = "tovarelle_help_" + m.captured(1) + ".pdf";
    else if (other.fileName() == "sizes.md") pdf = "tovarelle_size_settings.pdf";
    if (pdf.isEmpty()) continue;
    QFile file(other.filePath());
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    if (lines.isEmpty() || !lines[0].startsWith("# ")) continue;
    sibling d{shown_heading(lines[0].mid(2)), pdf, {}};
    bool fenced = false;
    for (const QString& line : lines) {
      if (line.startsWith("```")) fenced = !fenced;
      if (fenced) continue;
      const QRegularExpressionMatch h = heading.match(line);
      if (h.hasMatch()) d.headings.push_back(shown_heading(h.captured(1)));
    }
    out.push_back(d);
  }
  return out;
}

// Names the documents go by in the text besides their titles, each linked
// wherever it stands.
const std::pair<const char*, const char*> document_phrases[] = {
    {"size-settings document", "tovarelle_size_settings.pdf"},
    {"document on the size settings", "tovarelle_size_settings.pdf"},
    {"Number Representation", "tovarelle_help_08.pdf"},
};

// The graphics documents, named together as "Beginning, Intermediate and
// Advanced Graphics": each word leads to its own.
const std::pair<const char*, const char*> graphics_documents[] = {
    {"Beginning", "tovarelle_help_11.pdf"},
    {"Intermediate", "tovarelle_help_12.pdf"},
    {"Advanced", "tovarelle_help_13.pdf"},
};

// The text of a table cell.
QString cell_text(const QTextTableCell& cell) { return whole_cell(cell).selectedText(); }

QString help_pdf_name(int n) { return QString("tovarelle_help_%1.pdf").arg(n, 2, 10, QChar('0')); }

// The spans of block's text in double quotes (error messages, texts of the
// system), outside code: [from, to) with the quotes.
std::vector<std::pair<int, int>> quoted_spans(const QTextBlock& block) {
  std::vector<std::pair<int, int>> out;
  int open = -1;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    const QTextCharFormat format = fragment.charFormat();
    if (format.fontFixedPitch() || format.fontFamilies().toStringList().join(' ').contains("Mono")) continue;
    const QString text = fragment.text();
    for (qsizetype j = 0; j < text.size(); ++j) {
      if (text[j] != '"') continue;
      const int at = fragment.position() - block.position() + static_cast<int>(j);
      if (open < 0) {
        open = at;
      } else {
        out.emplace_back(open, at + 1);
        open = -1;
      }
    }
  }
  return out;
}

using spans = std::vector<std::pair<int, int>>;

}  // namespace

// The links of one block: each finder adds what it finds unless a link
// already holds a part of it.
class References::in_block {
 public:
  in_block(const References& refs, QTextDocument& doc, const QTextBlock& block, std::vector<text_link>& out)
      : refs_(refs), doc_(doc), b_(block), text_(block.text()), quotes_(quoted_spans(block)), out_(out) {}

  void find_all() {
    document_table();
    sections();
    help_numbers();
    titles();
    phrases();
    graphics();
    see_lists();
  }

 private:
  void add(int from, int to, const QTextBlock& target, const QString& file, const QString& anchor = {}) {
    if (from >= to) return;
    for (const auto& [f, t] : taken_)
      if (f < to && from < t) return;
    taken_.emplace_back(from, to);
    for (const QRectF& r : text_rects(doc_, b_, from, to)) out_.push_back({r, target, file, anchor});
  }
  // Inside the quotes of a message that is not the title itself.
  bool quoted_apart(int from, int to) const {
    return std::any_of(quotes_.begin(), quotes_.end(), [&](const auto& q) {
      return q.first <= from && to <= q.second && !(q.first == from - 1 && q.second == to + 1);
    });
  }
  bool word_at(qsizetype from, qsizetype to) const {
    auto word_char = [&](qsizetype i) { return text_[i].isLetterOrNumber() || text_[i] == '-' || text_[i] == '_'; };
    return (from == 0 || !word_char(from - 1)) && (to >= text_.size() || !word_char(to));
  }

  // A table of documents: the numbers of its "HELP" column, and the
  // document each row names.
  void document_table() {
    auto* table = qobject_cast<QTextTable*>(doc_.frameAt(b_.position()));
    if (!table) return;
    const QTextTableCell cell = table->cellAt(b_.position());
    int help_column = -1;
    for (int c = 0; c < table->columns(); ++c)
      if (cell_text(table->cellAt(0, c)).trimmed() == "HELP") help_column = c;
    if (help_column < 0 || cell.row() == 0) return;
    const QString help_text = cell_text(table->cellAt(cell.row(), help_column));
    static const QRegularExpression number(QStringLiteral("\\b(\\d{1,2})\\b"));
    std::vector<int> numbers;
    for (auto it = number.globalMatch(help_text); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      const int n = m.captured(1).toInt();
      if (n < 1 || n > 15 || !refs_.is_sibling(help_pdf_name(n))) continue;
      numbers.push_back(n);
      if (cell.column() == help_column)
        add(static_cast<int>(m.capturedStart(1)), static_cast<int>(m.capturedEnd(1)), {}, help_pdf_name(n));
    }
    const int name_column = help_column == 0 ? 1 : 0;
    if (cell.column() == name_column && numbers.size() == 1)
      add(0, static_cast<int>(text_.size()), {}, help_pdf_name(numbers[0]));
  }

  // A section of another document: "Section (Title)".
  void sections() {
    for (const sibling& d : refs_.documents_) {
      for (const QString& section : d.headings) {
        const QString phrase = section + " (" + d.title + ")";
        for (qsizetype at = text_.indexOf(phrase); at >= 0; at = text_.indexOf(phrase, at + 1))
          if (word_at(at, at + phrase.size()))
            add(static_cast<int>(at), static_cast<int>(at + phrase.size()), {}, d.pdf, section_destination(section));
      }
    }
  }

  // "HELP n", and the m of "HELP n to m".
  void help_numbers() {
    static const QRegularExpression help(QStringLiteral("\\bHELP (\\d{1,2})(?: to (\\d{1,2}))?\\b"));
    for (auto it = help.globalMatch(text_); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      for (int part : {1, 2}) {
        if (m.captured(part).isEmpty()) continue;
        const int n = m.captured(part).toInt();
        if (n < 1 || n > 15 || !refs_.is_sibling(help_pdf_name(n))) continue;
        add(static_cast<int>(part == 1 ? m.capturedStart() : m.capturedStart(part)),
            static_cast<int>(m.capturedEnd(part)), {}, help_pdf_name(n));
      }
    }
  }

  // A document's title; a one-word title only when quoted, followed by
  // "document" or after "see".
  void titles() {
    for (const sibling& d : refs_.documents_) {
      const bool one_word = !d.title.contains(' ');
      for (qsizetype at = text_.indexOf(d.title); at >= 0; at = text_.indexOf(d.title, at + 1)) {
        const int from = static_cast<int>(at), to = static_cast<int>(at + d.title.size());
        if (!word_at(from, to) || quoted_apart(from, to)) continue;
        if (one_word) {
          // A word that is also a subject is the document only so named.
          static const QRegularExpression see(QStringLiteral("\\b[Ss]ee (?:also:? )?(?:the )?$"));
          const bool quoted = std::any_of(quotes_.begin(), quotes_.end(),
                                          [&](const auto& q) { return q.first == from - 1 && q.second == to + 1; });
          if (!quoted && text_.mid(to, 9) != " document" && !see.match(text_.left(from)).hasMatch()) continue;
        }
        add(from, to, {}, d.pdf);
      }
    }
  }

  // The other names the documents go by.
  void phrases() {
    for (const auto& [phrase_text, pdf] : document_phrases) {
      const QString phrase = QString::fromLatin1(phrase_text);
      if (!refs_.is_sibling(QString::fromLatin1(pdf))) continue;  // the document itself
      for (qsizetype at = text_.indexOf(phrase); at >= 0; at = text_.indexOf(phrase, at + 1))
        if (word_at(at, at + phrase.size()) && !quoted_apart(static_cast<int>(at), static_cast<int>(at + phrase.size())))
          add(static_cast<int>(at), static_cast<int>(at + phrase.size()), {}, QString::fromLatin1(pdf));
    }
  }

  // Each word of "Beginning, Intermediate and Advanced Graphics".
  void graphics() {
    static const QRegularExpression graphics(
        QStringLiteral("\\b((?:Beginning|Intermediate|Advanced)(?:(?:, | and )(?:Beginning|Intermediate|Advanced))*) Graphics\\b"));
    for (auto it = graphics.globalMatch(text_); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      if (quoted_apart(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedEnd()))) continue;
      for (const auto& [word_text, pdf] : graphics_documents) {
        const QString word = QString::fromLatin1(word_text);
        const qsizetype at = m.captured(1).indexOf(word);
        if (at < 0 || !refs_.is_sibling(QString::fromLatin1(pdf))) continue;
        const int from = static_cast<int>(m.capturedStart(1) + at);
        const bool last = at + word.size() == m.captured(1).size();
        add(from, last ? static_cast<int>(m.capturedEnd()) : from + static_cast<int>(word.size()), {},
            QString::fromLatin1(pdf));
      }
    }
  }

  // A cell of a table's "see" column (the index of error messages): the
  // whole cell is such a list, its parts also parted by "; ".
  bool see_cell() const {
    auto* table = qobject_cast<QTextTable*>(doc_.frameAt(b_.position()));
    if (!table) return false;
    const QTextTableCell cell = table->cellAt(b_.position());
    return cell.row() > 0 && cell_text(table->cellAt(0, cell.column())).trimmed() == "see";
  }

  // After "see", a list "A, B and C" of titles, headings and index names.
  void see_lists() {
    static const QRegularExpression see(QStringLiteral("\\b[Ss]ee (?:also:? )?(?:the )?"));
    const bool in_see_cell = see_cell();
    std::vector<int> lists;  // where a list of places starts
    if (in_see_cell) lists.push_back(0);
    for (auto it = see.globalMatch(text_); it.hasNext();) lists.push_back(static_cast<int>(it.next().capturedEnd()));
    for (int at : lists) {
      for (;;) {
        const int length = refs_.match_at(text_, at, [&](const QString& name, const QTextBlock& target,
                                                         const QString& file) {
          add(at, at + static_cast<int>(name.size()), target, file);
        });
        if (length == 0) break;
        at += length;
        if (text_.mid(at, 2) == ", ") at += 2;
        else if (text_.mid(at, 5) == " and ") at += 5;
        else if (text_.mid(at, 4) == " or ") at += 4;
        else if (in_see_cell && text_.mid(at, 2) == "; ") at += 2;
        else break;
        if (text_.mid(at, 4) == "the ") at += 4;
      }
    }
  }

  const References& refs_;
  QTextDocument& doc_;
  const QTextBlock& b_;
  const QString text_;
  const spans quotes_;
  spans taken_;  // what is linked already
  std::vector<text_link>& out_;
};

References::References(const QString& markdown_path, const std::vector<heading>& headings, const Index& index)
    : documents_(sibling_documents(markdown_path)), index_(index) {
  for (const heading& h : headings)
    if (h.level >= 2 && h.block.text() != "Index" && h.block.text() != "Contents")
      headings_.emplace_back(h.block.text(), h.block);
  // The longest first, so that "LINE INPUT" wins over "INPUT".
  std::sort(headings_.begin(), headings_.end(),
            [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  std::sort(documents_.begin(), documents_.end(),
            [](const sibling& a, const sibling& b) { return a.title.size() > b.title.size(); });
}

void References::links(QTextDocument& doc, const QTextBlock& skip_from, const QTextBlock& skip_to,
                       std::vector<text_link>& out) const {
  bool skipping = false;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    if (b == skip_from) skipping = true;
    if (b == skip_to) skipping = false;
    if (skipping || is_code(b) || b.blockFormat().headingLevel() > 0 || b.text().isEmpty()) continue;
    in_block(*this, doc, b, out).find_all();
  }
}

bool References::is_sibling(const QString& pdf) const {
  return std::any_of(documents_.begin(), documents_.end(), [&](const sibling& d) { return d.pdf == pdf; });
}

// The title, heading or index name at text[at] (ended by a character that
// cannot go on a name), handed to found; its length, or 0.
template <typename Found>
int References::match_at(const QString& text, int at, Found found) const {
  auto ends_at = [&](int end) {
    return end >= text.size() || !(text[end].isLetterOrNumber() || text[end] == '$' || text[end] == '_');
  };
  for (const sibling& d : documents_)
    if (text.mid(at, d.title.size()) == d.title && ends_at(at + static_cast<int>(d.title.size()))) {
      found(d.title, QTextBlock(), d.pdf);
      return static_cast<int>(d.title.size());
    }
  for (const auto& [name, block] : headings_)
    if (text.mid(at, name.size()) == name && ends_at(at + static_cast<int>(name.size()))) {
      found(name, block, QString());
      return static_cast<int>(name.size());
    }
  static const QRegularExpression word(QStringLiteral("(?:LINE INPUT|[A-Z][A-Z0-9]*\\$*)(?: #)?"));
  const QRegularExpressionMatch m = word.match(text, at, QRegularExpression::NormalMatch,
                                               QRegularExpression::AnchorAtOffsetMatchOption);
  if (m.hasMatch() && ends_at(static_cast<int>(m.capturedEnd()))) {
    QString name = m.captured();
    if (name.endsWith(" #")) name.chop(2);
    const QTextBlock target = index_.target_of(name);
    if (target.isValid()) {
      found(m.captured(), target, QString());
      return static_cast<int>(m.capturedLength());
    }
  }
  return 0;
}

}  // namespace help_pdf
