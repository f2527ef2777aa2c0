// The last step of a help document: what Qt's PDF writer cannot write, added
// to its PDF through qpdf's object API: the outline (bookmarks) of the
// headings, the links, and on each picture the size of its smallest text.
#pragma once
#include <string>
#include <vector>

// A heading of the document: level 1 is the title.
struct outline_entry {
  int level = 1;
  std::string title;  // UTF-8
  int page = 0;       // 0 = the first page
  double top_pt = 0;  // the heading's top, points from the top of the page
};

// A link: a rectangle of a page that leads to a place of the document, or
// to another document in the same folder (its first page, or a place it
// names).
struct link_entry {
  int page = 0;                         // 0 = the first page
  double left_pt = 0, top_pt = 0;       // the rectangle, points from the page's top left
  double right_pt = 0, bottom_pt = 0;
  std::string file;                     // another document's file name; empty: this one
  std::string dest_name;                // in another document: the named destination; empty: its first page
  int dest_page = 0;                    // in this document: the place led to
  double dest_top_pt = 0;
};

// A place of the document that other documents lead to by its name.
struct named_destination {
  std::string name;   // letters, digits and "-"
  int page = 0;       // 0 = the first page
  double top_pt = 0;  // points from the top of the page
};

// A picture placed in the document, in the order of the document.
struct picture_entry {
  int width_px = 0;   // the image's own size
  int height_px = 0;
  int smallest_text_px = 0;  // em size of its smallest text, image pixels; 0: no text
  // What the graph shows (x from, x to, y from, y to, axis units) in the
  // graph window at the program's size, and in the picture; empty if unknown.
  std::vector<double> window_range, picture_range;
};

// The keys of a picture's image object that hold smallest_text_px and the
// two ranges.
inline constexpr const char* picture_text_key = "/TovSmallestTextPx";
inline constexpr const char* picture_window_range_key = "/TovWindowRange";
inline constexpr const char* picture_range_key = "/TovPictureRange";

// Reads the PDF at in_path, adds the outline, the links, the named
// destinations and the pictures' text sizes, and writes the result to
// out_path. Returns an empty string, or
// what went wrong.
std::string finish_help_pdf(const std::string& in_path, const std::string& out_path,
                            const std::vector<outline_entry>& outline, const std::vector<link_entry>& links,
                            const std::vector<named_destination>& destinations,
                            const std::vector<picture_entry>& pictures);
