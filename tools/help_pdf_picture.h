// The pictures of the help documents: a graph example is run through the
// interpreter and drawn offscreen by the graph window's own paint, at the
// graph's size and the window's proportions, scaled down for the page.
#pragma once
#include <QImage>
#include <QString>

#include <string>
#include <vector>

namespace help_pdf {

// Pictures are drawn at this many pixels per inch.
constexpr double picture_ppi = 150.0;

// A graph example's picture, as the document shows it.
struct picture {
  QString resource;  // the name the Markdown gives it
  QImage image;
  int smallest_text_px = 0;  // em size of its smallest text, image pixels; 0: no text
  // What the graph shows (x from, x to, y from, y to, axis units) in the
  // window at the program's size, and in the picture; empty if unknown.
  std::vector<double> window_range, picture_range;
};

// Runs program (in the current folder) and draws its graph into png, at the
// size the help document shows it, with what it shows recorded in the PNG's
// text. Returns 0, or 1 after a message on standard error.
int render_program(const std::string& program, const std::string& png);

// Draws the graph program name of folder work in a child process of this
// tool ("render"), so that every program starts from a fresh interpreter;
// the picture is the document's number-th. False (after a message on
// standard error from the child) when it did not draw.
bool draw_example(const QString& work, const QString& name, int number, picture& out);

}  // namespace help_pdf
