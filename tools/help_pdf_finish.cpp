// The outline, the links and the pictures' text sizes of a help document,
// added with qpdf's object API to the PDF that Qt wrote.
#include "tools/help_pdf_finish.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <exception>
#include <memory>

namespace {

struct outline_node {
  const outline_entry* entry = nullptr;
  std::vector<std::unique_ptr<outline_node>> children;
};

// The entries as a tree: each entry is the child of the nearest entry
// before it with a smaller level.
outline_node outline_tree(const std::vector<outline_entry>& outline) {
  outline_node root;
  // open is the stack of nodes that can still take children, each with its level; the root sits at
  // level 0 and is never popped, so an entry of level 0 or less becomes a child of the root.
  // Levels 1, 2, 2, 1: the first 1 goes under the root, the 2 under it, the next 2 pops the first
  // 2 and also goes under the 1, and the last 1 pops back to the root.
  std::vector<std::pair<int, outline_node*>> open{{0, &root}};
  for (const outline_entry& entry : outline) {
    while (open.size() > 1 && open.back().first >= entry.level) open.pop_back();
    auto node = std::make_unique<outline_node>();
    // The node points into the caller's outline vector, so the tree is usable only while that
    // vector lives; the root's entry stays null.
    node->entry = &entry;
    outline_node* raw = node.get();
    open.back().second->children.push_back(std::move(node));
    open.emplace_back(entry.level, raw);
  }
  return root;
}

// Takes the MediaBox's fourth number, its upper y, as the height, which holds when the box starts
// at y 0; without a usable box a fixed 842 points is assumed.
double page_height_of(QPDFObjectHandle page) {
  QPDFObjectHandle box = page.getKey("/MediaBox");
  if (box.isArray() && box.getArrayNItems() == 4 && box.getArrayItem(3).isNumber())
    return box.getArrayItem(3).getNumericValue();
  return 842;
}

// A destination: the page, at top_pt points from its top.
QPDFObjectHandle destination(QPDFObjectHandle page, double top_pt) {
  // PDF measures y up from the page's bottom, so the top is flipped: with a height of 842 and
  // top_pt 100 the destination's y is 742. The null left and zoom keep the viewer's own left and
  // zoom.
  return QPDFObjectHandle::newArray({page, QPDFObjectHandle::newName("/XYZ"), QPDFObjectHandle::newNull(),
                                     QPDFObjectHandle::newReal(page_height_of(page) - top_pt, 1),
                                     QPDFObjectHandle::newNull()});
}

QPDFObjectHandle page_at(const std::vector<QPDFPageObjectHelper>& pages, int index) {
  // Clamps index into 0..size-1, so a negative page leads to the first page and one past the end
  // to the last; pages must not be empty, which finish_help_pdf checks first.
  return pages[std::min(pages.size() - 1, static_cast<std::size_t>(std::max(0, index)))].getObjectHandle();
}

// Adds each link as a borderless link annotation of its page.
void add_links(QPDF& pdf, const std::vector<QPDFPageObjectHelper>& pages, const std::vector<link_entry>& links) {
  for (const link_entry& link : links) {
    QPDFObjectHandle page = page_at(pages, link.page);
    const double height = page_height_of(page);
    // Indirect because the page's /Annots array refers to it.
    QPDFObjectHandle annotation = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    annotation.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
    annotation.replaceKey("/Subtype", QPDFObjectHandle::newName("/Link"));
    // Left and right stay as given; the y values are flipped, so top 100 and bottom 112 on an
    // 842-point page give a rectangle from y 730 to y 742.
    annotation.replaceKey("/Rect", QPDFObjectHandle::newArray({QPDFObjectHandle::newReal(link.left_pt, 1),
                                                               QPDFObjectHandle::newReal(height - link.bottom_pt, 1),
                                                               QPDFObjectHandle::newReal(link.right_pt, 1),
                                                               QPDFObjectHandle::newReal(height - link.top_pt, 1)}));
    // A border of width 0 draws no frame around the link.
    annotation.replaceKey("/Border", QPDFObjectHandle::newArray({QPDFObjectHandle::newInteger(0),
                                                                 QPDFObjectHandle::newInteger(0),
                                                                 QPDFObjectHandle::newInteger(0)}));
    annotation.replaceKey("/P", page);
    if (link.file.empty()) {
      annotation.replaceKey("/Dest", destination(page_at(pages, link.dest_page), link.dest_top_pt));
    } else {
      // Another document: opened at the place it names, or at its first
      // page (a remote destination names its page by number).
      QPDFObjectHandle action = QPDFObjectHandle::newDictionary();
      action.replaceKey("/S", QPDFObjectHandle::newName("/GoToR"));
      action.replaceKey("/F", QPDFObjectHandle::newString(link.file));
      // A named destination is written as a name; otherwise [0 /Fit] opens page number 0, the
      // first, fitted to the window.
      if (!link.dest_name.empty())
        action.replaceKey("/D", QPDFObjectHandle::newName("/" + link.dest_name));
      else
        action.replaceKey("/D", QPDFObjectHandle::newArray({QPDFObjectHandle::newInteger(0),
                                                            QPDFObjectHandle::newName("/Fit")}));
      action.replaceKey("/NewWindow", QPDFObjectHandle::newBool(true));
      annotation.replaceKey("/A", action);
    }
    // Appends to the page's existing annotations, creating the array only when the page has none.
    QPDFObjectHandle annots = page.getKey("/Annots");
    if (!annots.isArray()) {
      annots = QPDFObjectHandle::newArray();
      page.replaceKey("/Annots", annots);
    }
    annots.appendItem(annotation);
  }
}

// Writes node's children as outline items under parent_item; the title's
// children and their children are shown open, deeper levels closed. Returns
// how many items are visible under parent_item.
int write_children(QPDF& pdf, const outline_node& node, QPDFObjectHandle parent_item,
                   const std::vector<QPDFPageObjectHelper>& pages, int depth) {
  // Stays uninitialized until the first child, which becomes the parent's /First; each later child
  // is chained to it through /Prev and /Next, and /Last is rewritten on each pass so it ends at
  // the last child.
  QPDFObjectHandle previous;
  int visible = 0;
  for (const auto& child : node.children) {
    const outline_entry& entry = *child->entry;
    QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(entry.title));
    item.replaceKey("/Parent", parent_item);
    item.replaceKey("/Dest", destination(page_at(pages, entry.page), entry.top_pt));
    if (previous.isInitialized()) {
      previous.replaceKey("/Next", item);
      item.replaceKey("/Prev", previous);
    } else {
      parent_item.replaceKey("/First", item);
    }
    parent_item.replaceKey("/Last", item);
    previous = item;
    ++visible;
    if (!child->children.empty()) {
      const int below = write_children(pdf, *child, item, pages, depth + 1);
      // Depth 0 is the title under the outline root, so the title and its children open and the
      // items at depth 2 and deeper close. A closed item's negative /Count gives how many items
      // opening it would show. A title with three sections of two subsections each gets /Count 9,
      // and the outline root gets 10.
      const bool open = depth < 2;
      item.replaceKey("/Count", QPDFObjectHandle::newInteger(open ? below : -below));
      if (open) visible += below;
    }
  }
  return visible;
}

}  // namespace

std::string finish_help_pdf(const std::string& in_path, const std::string& out_path,
                            const std::vector<outline_entry>& outline, const std::vector<link_entry>& links,
                            const std::vector<named_destination>& destinations,
                            const std::vector<picture_entry>& pictures) {
  // qpdf reports failures by throwing; the catch turns any std::exception into the returned
  // message, so the result is empty only when the file was written.
  try {
    QPDF pdf;
    pdf.processFile(in_path.c_str());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    // Checked first because page_at needs at least one page.
    if (pages.empty()) return "the PDF has no pages";
    QPDFObjectHandle root = pdf.getRoot();

    if (!outline.empty()) {
      QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
      outlines.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
      const int visible = write_children(pdf, outline_tree(outline), outlines, pages, 0);
      outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(visible));
      root.replaceKey("/Outlines", outlines);
      // Makes a viewer open with the bookmarks panel shown.
      root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
    }
    add_links(pdf, pages, links);
    if (!destinations.empty()) {
      // The named places, in the catalog's dictionary of destinations.
      QPDFObjectHandle dests = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
      for (const named_destination& d : destinations)
        dests.replaceKey("/" + d.name, destination(page_at(pages, d.page), d.top_pt));
      root.replaceKey("/Dests", dests);
    }

    // The pictures' image objects in the order Qt wrote them (the order of
    // the document), each matched by its size.
    std::vector<QPDFObjectHandle> images;
    for (QPDFPageObjectHelper& page : pages) {
      // An image used on several pages is kept once, matched by its object number and generation.
      for (auto& [name, image] : page.getImages()) {
        const QPDFObjGen id = image.getObjGen();
        if (std::none_of(images.begin(), images.end(), [&](const QPDFObjectHandle& seen) { return seen.getObjGen() == id; }))
          images.push_back(image);
      }
    }
    // Ordering by object number is what the pairing with pictures below relies on to follow the
    // document's order.
    std::sort(images.begin(), images.end(), [](const QPDFObjectHandle& a, const QPDFObjectHandle& b) {
      return a.getObjectID() < b.getObjectID();
    });
    // The pictures are paired with the images by index, so the counts must agree before any
    // pairing.
    if (images.size() != pictures.size())
      return "the PDF holds " + std::to_string(images.size()) + " images for " + std::to_string(pictures.size()) +
             " pictures";
    for (std::size_t i = 0; i < images.size(); ++i) {
      QPDFObjectHandle dict = images[i].getDict();
      QPDFObjectHandle w = dict.getKey("/Width"), h = dict.getKey("/Height");
      // Each image must have exactly its picture's pixel size; the first mismatch stops
      // everything, and the message counts from 1.
      if (!w.isInteger() || !h.isInteger() || w.getIntValue() != pictures[i].width_px ||
          h.getIntValue() != pictures[i].height_px)
        return "image " + std::to_string(i + 1) + " of the PDF is not the size of picture " + std::to_string(i + 1);
      dict.replaceKey(picture_text_key, QPDFObjectHandle::newInteger(pictures[i].smallest_text_px));
      auto reals = [](const std::vector<double>& values) {
        QPDFObjectHandle array = QPDFObjectHandle::newArray();
        // Up to ten decimal places, with trailing zeros trimmed.
        for (double v : values) array.appendItem(QPDFObjectHandle::newReal(v, 10, true));
        return array;
      };
      // A range that is not known leaves its key unset, while the text size is written for every
      // picture, 0 included.
      if (!pictures[i].window_range.empty())
        dict.replaceKey(picture_window_range_key, reals(pictures[i].window_range));
      if (!pictures[i].picture_range.empty()) dict.replaceKey(picture_range_key, reals(pictures[i].picture_range));
    }

    // Writes only after every check passed, so a failed check leaves out_path unwritten.
    QPDFWriter writer(pdf, out_path.c_str());
    writer.write();
    return {};
  } catch (const std::exception& e) {
    return e.what();
  }
}
