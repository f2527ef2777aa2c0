// How a help document looks once Qt has read its Markdown: code on a light
// ground in a monospace face that fits the page, ruled tables (split where
// a page cuts a row), pictures at the size they were drawn for; and what
// kind of block a block is.
#pragma once
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

class QPaintDevice;

namespace help_pdf {

// Whether block is a line of a code block.
bool is_code(const QTextBlock& block);
// Whether block holds a picture.
bool holds_picture(const QTextBlock& block);

// Gives every picture of doc the size it was drawn for (picture_ppi), in
// document pixels of 1/96 inch.
void size_pictures(QTextDocument& doc);
// Code on a light ground in a monospace face, each block as large as it can
// be up to its size while its longest line fits text_width (device pixels of
// measure_device); a line that still does not fit is broken and marked.
void style_code(QTextDocument& doc, QPaintDevice* measure_device, double text_width);
// A cursor that selects the whole text of cell.
QTextCursor whole_cell(const QTextTableCell& cell);
// One table styled (see style_tables).
void style_table(QTextTable* table);
// Every table of doc with thin ruled cells and room inside them, as wide as
// the text, its heading row repeated on every page it runs onto; text a
// point smaller than the body, the heading row bold.
void style_tables(QTextDocument& doc);
// Moves the rows of table from row on (row >= 1) into a new table that
// starts the next page, under a copy of the heading row, styled as table.
void split_table(QTextTable* table, int row);

}  // namespace help_pdf
