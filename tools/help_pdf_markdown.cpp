// The Markdown of a help document made ready for Qt's reader: captions,
// pictures, example files and escapes (see help_pdf_markdown.h).
#include "tools/help_pdf_markdown.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace help_pdf {
namespace {

struct fence {
  QString kind, arg;
  int start_line = 0;  // the line index of the opening fence
  int end_line = 0;    // the line index of the closing fence
  QString body;
};

// The document's fenced blocks, in order.
std::vector<fence> fences_of(const QStringList& lines) {
  std::vector<fence> out;
  for (int i = 0; i < lines.size(); ++i) {
    if (!lines[i].startsWith("```")) continue;
    fence f;
    f.start_line = i;
    const QString info = lines[i].mid(3).trimmed();
    const qsizetype space = info.indexOf(' ');
    f.kind = space < 0 ? info : info.left(space);
    f.arg = space < 0 ? QString() : info.mid(space + 1).trimmed();
    int j = i + 1;
    for (; j < lines.size() && !lines[j].startsWith("```"); ++j) f.body += lines[j] + "\n";
    f.end_line = j;
    out.push_back(f);
    i = j;
  }
  return out;
}

// Markdown would take "<enter>" in a sentence for an HTML tag and drop the
// rest of the document: outside code, "<" is escaped to stand for itself.
void escape_angle_brackets(QStringList& lines) {
  bool in_fence = false;
  for (QString& line : lines) {
    if (line.startsWith("```")) {
      in_fence = !in_fence;
      continue;
    }
    if (in_fence) continue;
    QString out;
    bool in_code = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
      if (line[i] == '`') in_code = !in_code;
      if (line[i] == '<' && !in_code && (i == 0 || line[i - 1] != '\\')) out += '\\';
      out += line[i];
    }
    line = out;
  }
}

qsizetype indent_of(const QString& line) {
  qsizetype n = 0;
  while (n < line.size() && line[n] == ' ') ++n;
  return n;
}

// The length of the list marker ("- ", "12. ") that text starts with, or 0.
qsizetype list_marker_length(const QString& text) {
  static const QRegularExpression marker(QStringLiteral("^(?:[-*+]|\\d{1,9}[.)])(?: |$)"));
  const QRegularExpressionMatch m = marker.match(text);
  return m.hasMatch() ? m.capturedLength() : 0;
}

// A line of a paragraph that happens to begin with "- ", "1. ", "> " or
// "# " would start a list, a quotation or a heading in the middle of the
// paragraph; its first character is escaped so that it stays text. A line
// is a paragraph's continuation when the line before is paragraph text (not
// the first line of a list item) at the same indentation.
void escape_stray_block_markers(QStringList& lines) {
  static const QRegularExpression block_start(QStringLiteral("^(?:[-*+] |\\d{1,9}[.)](?: |$)|>|#{1,6}(?: |$))"));
  bool in_fence = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (lines[i].startsWith("```")) {
      in_fence = !in_fence;
      continue;
    }
    if (in_fence || i == 0) continue;
    const QString& previous = lines[i - 1];
    const QString previous_text = previous.mid(indent_of(previous));
    if (previous_text.isEmpty() || previous_text.startsWith('|') || previous_text.startsWith('#') ||
        previous_text.startsWith("```") || previous_text.startsWith('>'))
      continue;
    // After the first line of a list item, a marker at its text starts a
    // nested list, as the writer means it.
    if (list_marker_length(previous_text) > 0) continue;
    const qsizetype indent = indent_of(lines[i]);
    if (indent != indent_of(previous)) continue;
    const QString text = lines[i].mid(indent);
    if (!block_start.match(text).hasMatch()) continue;
    const qsizetype at = text.front().isDigit() ? indent + text.indexOf(QRegularExpression("[.)]")) : indent;
    lines[i].insert(at, '\\');
  }
}

bool is_blank(const QString& text) { return text.trimmed().isEmpty(); }

// Whether only blank lines stand between fence a and fence b.
bool adjacent(const QStringList& lines, const fence& a, const fence& b) {
  for (int i = a.end_line + 1; i < b.start_line; ++i)
    if (!is_blank(lines[i])) return false;
  return b.start_line > a.end_line;
}

// The line shown above an example block, saying what it is. An output that
// is empty says that the program prints nothing; when the contents of a
// file it wrote ("file NAME") follow, the one line heads them.
QString caption_of(const fence& f, const fence* next_to) {
  const QString name = f.arg.section(' ', 0, 0).section('/', -1);
  if ((f.kind == "basic" || f.kind == "graph") && !name.isEmpty()) return "Program " + name + ":";
  if (f.kind == "text" && !name.isEmpty()) return "File " + name + ":";
  if (f.kind == "file" && !name.isEmpty()) return name + " then holds:";
  if (f.kind == "input") return "You type:";
  if (f.kind == "output" && is_blank(f.body)) {
    if (next_to && next_to->kind == "file" && !next_to->arg.isEmpty())
      return "It prints nothing; " + next_to->arg.section(' ', 0, 0).section('/', -1) + " then holds:";
    return "It prints nothing.";
  }
  if (f.kind == "output") return "It prints:";
  if (f.kind == "console") return "In a terminal (a line that starts with $ is a command you type; the other lines are what it prints):";
  return {};
}

bool write_file(const QString& path, const QString& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  return file.write(text.toUtf8()) >= 0;
}

}  // namespace

prepared_markdown prepare_markdown(const QStringList& lines, const QString& work, const QString& markdown_path) {
  prepared_markdown out;
  out.text = lines;
  // Captions and pictures go in around their blocks, from the last one up,
  // so that earlier line numbers stay true.
  std::vector<std::pair<int, QString>> inserts;
  const std::vector<fence> fences = fences_of(lines);
  for (std::size_t i = 0; i < fences.size(); ++i) {
    const fence& f = fences[i];
    const fence* next_to = i + 1 < fences.size() && adjacent(lines, f, fences[i + 1]) ? &fences[i + 1] : nullptr;
    const fence* previous = i > 0 && adjacent(lines, fences[i - 1], f) ? &fences[i - 1] : nullptr;
    QString caption = caption_of(f, next_to);
    // A file headed by the line of the empty output above it.
    if (f.kind == "file" && previous && previous->kind == "output" && is_blank(previous->body)) caption.clear();
    if (f.kind == "output" && is_blank(f.body)) {
      // Nothing to show: the caption stands alone, as a sentence.
      for (int line = f.start_line; line <= f.end_line && line < out.text.size(); ++line) out.text[line].clear();
    }
    if (!caption.isEmpty()) inserts.emplace_back(f.start_line - 1, "\n*" + caption + "*\n");
    if ((f.kind == "basic" || f.kind == "text" || f.kind == "graph") && !f.arg.isEmpty()) {
      const QString name = f.arg.section(' ', 0, 0);
      if (!write_file(work + "/" + name, f.body)) ++out.failures;
      if (f.kind != "graph") continue;
      picture p;
      if (!draw_example(work, name, static_cast<int>(out.pictures.size()) + 1, p)) {
        // The document is still built (without the picture); the examples'
        // test fails on the same program.
        std::fprintf(stderr, "warning: %s: the graph example %s did not draw\n", qPrintable(markdown_path),
                     qPrintable(name));
        continue;
      }
      out.pictures.push_back(p);
      inserts.emplace_back(f.end_line, "\n![graph](" + p.resource + ")\n");
    }
  }
  std::stable_sort(inserts.begin(), inserts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto it = inserts.rbegin(); it != inserts.rend(); ++it) out.text.insert(it->first + 1, it->second);
  escape_stray_block_markers(out.text);
  escape_angle_brackets(out.text);
  return out;
}

}  // namespace help_pdf
