// The outline and the pictures' text sizes of a help document, added with
// qpdf's object API to the PDF that Qt wrote.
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
  std::vector<std::pair<int, outline_node*>> open{{0, &root}};
  for (const outline_entry& entry : outline) {
    while (open.size() > 1 && open.back().first >= entry.level) open.pop_back();
    auto node = std::make_unique<outline_node>();
    node->entry = &entry;
    outline_node* raw = node.get();
    open.back().second->children.push_back(std::move(node));
    open.emplace_back(entry.level, raw);
  }
  return root;
}

// Writes node's children as outline items under parent_item; the title's
// children and their children are shown open, deeper levels closed. Returns
// how many items are visible under parent_item.
int write_children(QPDF& pdf, const outline_node& node, QPDFObjectHandle parent_item,
                   const std::vector<QPDFPageObjectHelper>& pages, int depth) {
  QPDFObjectHandle previous;
  int visible = 0;
  for (const auto& child : node.children) {
    const outline_entry& entry = *child->entry;
    QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(entry.title));
    item.replaceKey("/Parent", parent_item);
    const std::size_t page_index =
        std::min(pages.size() - 1, static_cast<std::size_t>(std::max(0, entry.page)));
    QPDFObjectHandle page = pages[page_index].getObjectHandle();
    double page_height = 842;
    QPDFObjectHandle box = page.getKey("/MediaBox");
    if (box.isArray() && box.getArrayNItems() == 4 && box.getArrayItem(3).isNumber())
      page_height = box.getArrayItem(3).getNumericValue();
    item.replaceKey("/Dest", QPDFObjectHandle::newArray({page, QPDFObjectHandle::newName("/XYZ"),
                                                          QPDFObjectHandle::newNull(),
                                                          QPDFObjectHandle::newReal(page_height - entry.top_pt, 1),
                                                          QPDFObjectHandle::newNull()}));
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
      const bool open = depth < 2;
      item.replaceKey("/Count", QPDFObjectHandle::newInteger(open ? below : -below));
      if (open) visible += below;
    }
  }
  return visible;
}

}  // namespace

std::string finish_help_pdf(const std::string& in_path, const std::string& out_path,
                            const std::vector<outline_entry>& outline, const std::vector<picture_entry>& pictures) {
  try {
    QPDF pdf;
    pdf.processFile(in_path.c_str());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    if (pages.empty()) return "the PDF has no pages";
    QPDFObjectHandle root = pdf.getRoot();

    if (!outline.empty()) {
      QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
      outlines.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
      const int visible = write_children(pdf, outline_tree(outline), outlines, pages, 0);
      outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(visible));
      root.replaceKey("/Outlines", outlines);
      root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
    }

    // The pictures' image objects in the order Qt wrote them (the order of
    // the document), each matched by its size.
    std::vector<QPDFObjectHandle> images;
    for (QPDFPageObjectHelper& page : pages) {
      for (auto& [name, image] : page.getImages()) {
        const QPDFObjGen id = image.getObjGen();
        if (std::none_of(images.begin(), images.end(), [&](const QPDFObjectHandle& seen) { return seen.getObjGen() == id; }))
          images.push_back(image);
      }
    }
    std::sort(images.begin(), images.end(), [](const QPDFObjectHandle& a, const QPDFObjectHandle& b) {
      return a.getObjectID() < b.getObjectID();
    });
    if (images.size() != pictures.size())
      return "the PDF holds " + std::to_string(images.size()) + " images for " + std::to_string(pictures.size()) +
             " pictures";
    for (std::size_t i = 0; i < images.size(); ++i) {
      QPDFObjectHandle dict = images[i].getDict();
      QPDFObjectHandle w = dict.getKey("/Width"), h = dict.getKey("/Height");
      if (!w.isInteger() || !h.isInteger() || w.getIntValue() != pictures[i].width_px ||
          h.getIntValue() != pictures[i].height_px)
        return "image " + std::to_string(i + 1) + " of the PDF is not the size of picture " + std::to_string(i + 1);
      dict.replaceKey(picture_text_key, QPDFObjectHandle::newInteger(pictures[i].smallest_text_px));
    }

    QPDFWriter writer(pdf, out_path.c_str());
    writer.write();
    return {};
  } catch (const std::exception& e) {
    return e.what();
  }
}
