// The enhanced-metafile writer (see emf_writer.h).
#include "graph/emf_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "platform/file_output.h"
#include "ports/text_chars.h"

namespace {

constexpr std::uint32_t emf_signature = 0x464D4520;  // " EMF"
constexpr std::uint32_t emf_version = 0x00010000;

// Stock objects are named by this high bit with an index in the low bits. They are selected
// directly, with no create record and no slot in handle_used_.
constexpr std::uint32_t stock_object = 0x80000000;
constexpr std::uint32_t stock_white_brush = stock_object | 0;
constexpr std::uint32_t stock_null_brush = stock_object | 5;
constexpr std::uint32_t stock_black_pen = stock_object | 7;
constexpr std::uint32_t stock_null_pen = stock_object | 8;

constexpr std::uint32_t ps_geometric = 0x00010000;
constexpr std::uint32_t ps_endcap_flat = 0x00000200;
constexpr std::uint32_t bs_solid = 0, bs_null = 1, bs_hatched = 2;
constexpr std::uint32_t bk_transparent = 1, bk_opaque = 2;
constexpr std::uint32_t fill_alternate = 1, fill_winding = 2;
constexpr std::uint32_t rgn_copy = 5;
constexpr std::uint32_t gm_compatible = 1;

// The file format keeps sizes in 32 bits; stay well inside.
constexpr std::size_t max_file_bytes = 0x7FFF0000;

// points_record uses this to choose between the 16-bit and 32-bit record forms. A polyline whose
// bounds reach x = 40000 fails it, so every point of that record is written in 32 bits.
bool fits16(int v) { return v >= -32768 && v <= 32767; }

// UTF-16 units of characters (surrogate pairs beyond the first plane).
std::u16string utf16_of(std::u32string_view chars) {
  // Characters above U+FFFF become a high and low surrogate. For U+1F600, c - 0x10000 = 0xF600,
  // which gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00. The reserve is only a lower
  // bound, because each such pair adds one unit.
  std::u16string units;
  units.reserve(chars.size());
  for (char32_t c : chars) {
    if (c > 0xFFFF) {
      c -= 0x10000;
      units += static_cast<char16_t>(0xD800 + (c >> 10));
      units += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      units += static_cast<char16_t>(c);
    }
  }
  return units;
}

}  // namespace

// Width and height are clamped to at least 1, so the drawing's inclusive bounds (width_ - 1,
// height_ - 1) used by touch and finish never go negative.
EmfWriter::EmfWriter(const emf_reference& reference, int width_px, int height_px, int frame_right,
                     int frame_bottom, FontEngine& fonts)
    : ref_(reference), width_(std::max(1, width_px)), height_(std::max(1, height_px)),
      frame_right_(frame_right), frame_bottom_(frame_bottom), fonts_(fonts) {
  font_.height = 16;
  // Slot 0 is marked used, so new_handle starts at 1 and a handle of 0 can mean "a stock object is
  // selected".
  handle_used_.assign(1, true);
  try {
    data_.reserve(4096);
  } catch (const std::bad_alloc&) {
    fail("Not enough memory for the metafile.");
    return;
  }
  // The header; its totals are filled in by finish().
  std::size_t start = begin_record(emr_header);
  put_rect({0, 0, 0, 0});  // bounds
  put_rect({0, 0, frame_right_, frame_bottom_});
  put_u32(emf_signature);
  put_u32(emf_version);
  put_u32(0);  // bytes
  put_u32(0);  // records
  put_u16(0);  // handles
  put_u16(0);
  put_u32(0);  // no description
  put_u32(0);
  put_u32(0);  // no palette
  put_i32(ref_.device_width_px);
  put_i32(ref_.device_height_px);
  put_i32(ref_.width_mm);
  put_i32(ref_.height_mm);
  put_u32(0);  // no pixel format
  put_u32(0);
  put_u32(0);  // not OpenGL
  // The reference size again, in micrometres (millimetres times 1000).
  put_i32(ref_.width_mm * 1000);
  put_i32(ref_.height_mm * 1000);
  end_record(start);
  // A fresh device context's pen and brush, selected in so many words:
  // readers differ on what they assume before any selection.
  simple_record(emr_selectobject, {stock_black_pen});
  simple_record(emr_selectobject, {stock_white_brush});
}

// --- record assembly -------------------------------------------------------

void EmfWriter::fail(const std::string& why) {
  // Only the first failure's message is kept. Once failed_ is set, every put and patch becomes a
  // no-op and finish returns empty data.
  if (!failed_) error_ = why;
  failed_ = true;
}

void EmfWriter::put_bytes(const void* data, std::size_t size) {
  // The limit is checked before inserting, so a failed append leaves data_ exactly as it was.
  if (failed_) return;
  if (data_.size() + size > max_file_bytes) {
    fail("The metafile is too large.");
    return;
  }
  try {
    const auto* p = static_cast<const std::uint8_t*>(data);
    data_.insert(data_.end(), p, p + size);
  } catch (const std::bad_alloc&) {
    fail("Not enough memory for the metafile.");
  }
}

void EmfWriter::put_u32(std::uint32_t v) {
  // Bytes are written least significant first whatever the host's order: 0x01020304 is written as
  // 04 03 02 01.
  std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                       static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
  put_bytes(b, 4);
}

void EmfWriter::put_u16(std::uint16_t v) {
  std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
  put_bytes(b, 2);
}

void EmfWriter::put_f32(float v) {
  // The float's IEEE bit pattern is copied into an integer and written like any other 32-bit
  // value.
  std::uint32_t bits;
  static_assert(sizeof bits == sizeof v);
  std::memcpy(&bits, &v, sizeof bits);
  put_u32(bits);
}

void EmfWriter::put_rect(const rect& r) {
  put_i32(r.left);
  put_i32(r.top);
  put_i32(r.right);
  put_i32(r.bottom);
}

void EmfWriter::patch_u32(std::size_t at, std::uint32_t v) {
  // Rewrites four bytes that were already written. It is skipped after a failure or past the end,
  // so finish's patches on a failed or truncated buffer do nothing.
  if (failed_ || at + 4 > data_.size()) return;
  for (int i = 0; i < 4; ++i) data_[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::size_t EmfWriter::begin_record(std::uint32_t type) {
  // Returns the record's starting offset, which the caller must hand to end_record once the body
  // is written. The zero size is a placeholder.
  std::size_t start = data_.size();
  put_u32(type);
  put_u32(0);  // size, set by end_record
  return start;
}

void EmfWriter::end_record(std::size_t start) {
  // Pads the record to a multiple of four bytes and then stores its true size. A 62-byte record
  // gets two zero bytes and size 64. records_ feeds the header's record count.
  if (failed_) return;
  static const std::uint8_t zeros[4] = {0, 0, 0, 0};
  std::size_t size = data_.size() - start;
  if (size % 4) put_bytes(zeros, 4 - size % 4);
  if (failed_) return;
  patch_u32(start + 4, static_cast<std::uint32_t>(data_.size() - start));
  ++records_;
}

void EmfWriter::simple_record(std::uint32_t type, std::initializer_list<std::uint32_t> values) {
  // With an empty list this writes a bare 8-byte record (type and size).
  std::size_t start = begin_record(type);
  for (std::uint32_t v : values) put_u32(v);
  end_record(start);
}

// --- objects ---------------------------------------------------------------

std::uint32_t EmfWriter::new_handle() {
  // First fit: the lowest free slot from 1 upward, or a new slot at the end. highest_handle_ keeps
  // the largest handle ever issued, because the header must count all of them, not only those
  // still live.
  std::uint32_t i = 1;
  while (i < handle_used_.size() && handle_used_[i]) ++i;
  if (i == handle_used_.size()) handle_used_.push_back(true);
  else handle_used_[i] = true;
  highest_handle_ = std::max(highest_handle_, i);
  return i;
}

void EmfWriter::release_handle(std::uint32_t handle) {
  // Stock selections leave handle 0, which is ignored here, so callers may always release the
  // previous handle.
  if (handle == 0 || handle >= handle_used_.size()) return;
  simple_record(emr_deleteobject, {handle});
  handle_used_[handle] = false;
}

void EmfWriter::select_pen(const pen_spec& pen) {
  // Selection is lazy: it only records the pen and marks it pending. The same pen reselected while
  // nothing is pending writes nothing.
  if (!usable() || (pen == pen_ && !pen_dirty_)) return;
  pen_ = pen;
  pen_dirty_ = true;
}

void EmfWriter::select_brush(const brush_spec& brush) {
  if (!usable() || (brush == brush_ && !brush_dirty_)) return;
  brush_ = brush;
  brush_dirty_ = true;
}

void EmfWriter::select_font(const font_spec& font) {
  // Fonts are compared only by value. A pending font stays pending until text_out calls
  // apply_font.
  if (!usable() || font == font_) return;
  font_ = font;
  font_dirty_ = true;
}

// Objects are made when first drawn with, so a pen selected and replaced
// without drawing leaves no records.
void EmfWriter::apply_pen() {
  // While a path is open, the pen stays pending. take_path later writes it in front of the path
  // bracket, not inside it.
  if (!pen_dirty_ || path_ == path_state::open) return;
  pen_dirty_ = false;
  std::uint32_t old = pen_handle_;
  if (pen_.style == pen_style::none) {
    simple_record(emr_selectobject, {stock_null_pen});
    pen_handle_ = 0;
  } else {
    // The record style is the pen_style value itself. Only widths above one become geometric pens,
    // and those get flat end caps unless they are solid or inside-frame.
    std::uint32_t style = static_cast<std::uint32_t>(pen_.style);
    std::uint32_t width = 1;
    if (pen_.width > 1) {
      style |= ps_geometric;
      if (pen_.style != pen_style::solid && pen_.style != pen_style::inside_frame) style |= ps_endcap_flat;
      width = static_cast<std::uint32_t>(pen_.width);
    }
    std::uint32_t h = new_handle();
    std::size_t start = begin_record(emr_extcreatepen);
    put_u32(h);
    put_u32(0);  // no brush bitmap
    put_u32(0);
    put_u32(0);
    put_u32(0);
    put_u32(style);
    put_u32(width);
    put_u32(bs_solid);
    // Only the low 24 bits of the colour are kept.
    put_u32(pen_.color & 0xFFFFFF);
    put_u32(0);  // hatch
    put_u32(0);  // no style entries
    end_record(start);
    simple_record(emr_selectobject, {h});
    pen_handle_ = h;
  }
  // The old pen is deleted only after the new one is selected, so an object is never deleted while
  // it is still selected.
  release_handle(old);
}

void EmfWriter::apply_brush() {
  if (!brush_dirty_ || path_ == path_state::open) return;
  brush_dirty_ = false;
  std::uint32_t old = brush_handle_;
  if (brush_.kind == brush_kind::none) {
    simple_record(emr_selectobject, {stock_null_brush});
    brush_handle_ = 0;
  } else {
    std::uint32_t h = new_handle();
    simple_record(emr_createbrushindirect, {h, brush_.kind == brush_kind::hatched ? bs_hatched : bs_solid,
                                            brush_.color & 0xFFFFFF, static_cast<std::uint32_t>(brush_.hatch)});
    simple_record(emr_selectobject, {h});
    brush_handle_ = h;
  }
  release_handle(old);
}

void EmfWriter::apply_font() {
  if (!font_dirty_) return;
  font_dirty_ = false;
  std::uint32_t old = font_handle_;
  // The handle is taken before the old font is released, so the new font never reuses the slot of
  // the font still selected.
  std::uint32_t h = new_handle();
  // The character height (the cell less its internal leading) is what every
  // reader understands; a reader that maps the face matches the cell anyway.
  std::int32_t height = font_.height;
  font_metrics m;
  // A negative height asks for the character height. A cell of 19 with internal leading 3 gives
  // -16. Without metrics, or for heights of zero or less, font_.height is written unchanged.
  if (font_.height > 0 && fonts_.metrics(font_, m) && m.height > m.internal_leading)
    height = -(m.height - m.internal_leading);

  std::size_t start = begin_record(emr_extcreatefontindirectw);
  put_u32(h);
  put_i32(height);
  put_i32(font_.width);
  put_i32(font_.escapement);
  put_i32(font_.escapement);  // orientation
  // Zero or negative weights become 400, and weights above 1000 become 1000.
  put_i32(font_.weight <= 0 ? 400 : std::min(font_.weight, 1000));
  std::uint8_t flags[8] = {
      static_cast<std::uint8_t>(font_.italic ? 1 : 0),
      static_cast<std::uint8_t>(font_.underline ? 1 : 0),
      static_cast<std::uint8_t>(font_.strike_out ? 1 : 0),
      1,     // default character set
      8,     // outline precision
      0,     // default clipping
      4,     // anti-aliased quality
      static_cast<std::uint8_t>(font_.fixed_pitch ? 0x31 : 0x22),  // fixed pitch + modern, or variable + swiss
  };
  put_bytes(flags, sizeof flags);
  // Face name: 32 UTF-16 units, NUL-terminated; then the full name (64),
  // style (32) and script (32) of the extended font, all empty.
  std::string face = font_.face.empty() ? (font_.fixed_pitch ? "Courier New" : "Arial") : font_.face;
  std::u16string units = utf16_of(text_to_unicode(face));
  // At most 31 units are kept, so slot 31 stays NUL. If unit 30 is a high surrogate, the cut is
  // made at 30 so that no surrogate pair is split.
  if (units.size() > 31) units.resize(units.size() > 31 && units[30] >= 0xD800 && units[30] <= 0xDBFF ? 30 : 31);
  std::uint16_t name[32] = {};
  std::copy(units.begin(), units.end(), name);
  for (std::uint16_t u : name) put_u16(u);
  // 128 zero units: 64 for the full name, 32 for the style and 32 for the script.
  for (int i = 0; i < 64 + 32 + 32; ++i) put_u16(0);
  put_u32(0x08007664);  // design vector signature
  put_u32(0);           // no axes
  end_record(start);
  simple_record(emr_selectobject, {h});
  font_handle_ = h;
  release_handle(old);
}

// --- modes -----------------------------------------------------------------

void EmfWriter::set_text_color(draw_color color) {
  // Each mode setter writes a record only when the cached value changes, so repeated calls with
  // the same value add nothing.
  if (!usable() || color == text_color_) return;
  text_color_ = color;
  simple_record(emr_settextcolor, {color & 0xFFFFFF});
}

void EmfWriter::set_text_align(int flags) {
  if (!usable() || flags == text_align_) return;
  text_align_ = flags;
  simple_record(emr_settextalign, {static_cast<std::uint32_t>(flags)});
}

void EmfWriter::set_background_transparent(bool transparent) {
  if (!usable() || transparent == transparent_) return;
  transparent_ = transparent;
  simple_record(emr_setbkmode, {transparent ? bk_transparent : bk_opaque});
}

void EmfWriter::set_background_color(draw_color color) {
  if (!usable() || color == background_) return;
  background_ = color;
  simple_record(emr_setbkcolor, {color & 0xFFFFFF});
}

void EmfWriter::set_fill_winding(bool winding) {
  if (!usable() || winding == winding_) return;
  winding_ = winding;
  simple_record(emr_setpolyfillmode, {winding ? fill_winding : fill_alternate});
}

void EmfWriter::set_clip_rect(int left, int top, int right, int bottom) {
  if (!usable()) return;
  // An intersecting clip can only narrow the clip, so any earlier clip is dropped first. Each call
  // then clips to its own rectangle alone.
  if (clipped_) simple_record(emr_selectcliprgn, {0, rgn_copy});  // back to no clipping
  std::size_t start = begin_record(emr_intersectcliprect);
  put_rect({left, top, right, bottom});
  end_record(start);
  clipped_ = true;
  // Stored inclusive and ordered: (50, 30, 10, 10) becomes {10, 10, 49, 29}. touch cuts drawn
  // areas to this rectangle.
  clip_ = {std::min(left, right), std::min(top, bottom), std::max(left, right) - 1, std::max(top, bottom) - 1};
}

void EmfWriter::clear_clip() {
  if (!usable() || !clipped_) return;
  simple_record(emr_selectcliprgn, {0, rgn_copy});
  clipped_ = false;
}

// --- bounds ----------------------------------------------------------------

EmfWriter::rect EmfWriter::points_bounds(const draw_point* points, std::size_t count) const {
  // These are inclusive bounds: the smallest and largest x and y among the points.
  rect r{points[0].x, points[0].y, points[0].x, points[0].y};
  for (std::size_t i = 1; i < count; ++i) {
    r.left = std::min(r.left, points[i].x);
    r.top = std::min(r.top, points[i].y);
    r.right = std::max(r.right, points[i].x);
    r.bottom = std::max(r.bottom, points[i].y);
  }
  return r;
}

// Adds a drawn area (inclusive) to the header's bounds, widened by the pen
// when stroked and cut to the clip rectangle and the drawing.
void EmfWriter::touch(rect r, bool stroked) {
  // Wide pens spread past the geometry. A width of 5 adds half = 3 on every side.
  if (stroked && pen_.style != pen_style::none && pen_.width > 1) {
    int half = pen_.width / 2 + 1;
    r = {r.left - half, r.top - half, r.right + half, r.bottom + half};
  }
  if (clipped_) r = {std::max(r.left, clip_.left), std::max(r.top, clip_.top), std::min(r.right, clip_.right),
                     std::min(r.bottom, clip_.bottom)};
  // After the clip, the area is also cut to the drawing. An area lying wholly outside either one
  // adds nothing to the bounds.
  r = {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width_ - 1), std::min(r.bottom, height_ - 1)};
  if (r.left > r.right || r.top > r.bottom) return;
  if (!any_drawn_) {
    bounds_ = r;
    any_drawn_ = true;
    return;
  }
  bounds_ = {std::min(bounds_.left, r.left), std::min(bounds_.top, r.top), std::max(bounds_.right, r.right),
             std::max(bounds_.bottom, r.bottom)};
}

// --- drawing ---------------------------------------------------------------

void EmfWriter::move_to(int x, int y) {
  if (!usable()) return;
  // Negative coordinates keep their two's-complement bits through the unsigned cast.
  simple_record(emr_movetoex, {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)});
  current_ = {x, y};
}

void EmfWriter::line_to(int x, int y) {
  if (!usable()) return;
  apply_pen();
  simple_record(emr_lineto, {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)});
  touch({std::min(x, current_.x), std::min(y, current_.y), std::max(x, current_.x), std::max(y, current_.y)}, true);
  current_ = {x, y};
}

void EmfWriter::points_record(std::uint32_t type16, std::uint32_t type32, const draw_point* points,
                              std::size_t count, bool stroked) {
  // The count is capped so that eight bytes per point stays within 32 bits.
  if (count == 0 || count > 0x0FFFFFFF) return;
  rect b = points_bounds(points, count);
  // The bounds cover every point, so when they fit in 16 bits each point's cast to int16 is exact.
  bool small = fits16(b.left) && fits16(b.top) && fits16(b.right) && fits16(b.bottom);
  std::size_t start = begin_record(small ? type16 : type32);
  put_rect(b);
  put_u32(static_cast<std::uint32_t>(count));
  // The loop stops at the first failure instead of trying every remaining point.
  for (std::size_t i = 0; i < count && !failed_; ++i) {
    if (small) {
      put_u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(points[i].x)));
      put_u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(points[i].y)));
    } else {
      put_i32(points[i].x);
      put_i32(points[i].y);
    }
  }
  end_record(start);
  touch(b, stroked);
}

void EmfWriter::polyline(const draw_point* points, std::size_t count) {
  if (!usable() || count < 2) return;
  apply_pen();
  points_record(emr_polyline16, emr_polyline, points, count, true);
}

void EmfWriter::polyline_to(const draw_point* points, std::size_t count) {
  if (!usable() || count == 0) return;
  apply_pen();
  points_record(emr_polylineto16, emr_polylineto, points, count, true);
  // These records draw on from the current point, so that point joins the bounds, and the last
  // point becomes the new current point.
  touch(points_bounds(&current_, 1), true);
  current_ = points[count - 1];
}

void EmfWriter::poly_bezier(const draw_point* points, std::size_t count) {
  if (!usable() || count < 4) return;
  // A Bezier run needs 1 + 3k points. Nine points lose (9 - 1) % 3 = 2 and become seven.
  count -= (count - 1) % 3;  // whole curves only
  apply_pen();
  points_record(emr_polybezier16, emr_polybezier, points, count, true);
}

void EmfWriter::poly_bezier_to(const draw_point* points, std::size_t count) {
  if (!usable() || count < 3) return;
  // This form starts at the current point, so it takes 3k points. Eight points become six.
  count -= count % 3;
  apply_pen();
  points_record(emr_polybezierto16, emr_polybezierto, points, count, true);
  touch(points_bounds(&current_, 1), true);
  current_ = points[count - 1];
}

void EmfWriter::rectangle(int left, int top, int right, int bottom) {
  if (!usable()) return;
  apply_pen();
  apply_brush();
  std::size_t start = begin_record(emr_rectangle);
  put_rect({left, top, right, bottom});
  end_record(start);
  // The rectangle's right and bottom coordinates are exclusive, so one is taken off to get
  // inclusive bounds.
  touch({std::min(left, right), std::min(top, bottom), std::max(left, right) - 1, std::max(top, bottom) - 1}, true);
}

void EmfWriter::ellipse(int left, int top, int right, int bottom) {
  if (!usable()) return;
  apply_pen();
  apply_brush();
  std::size_t start = begin_record(emr_ellipse);
  put_rect({left, top, right, bottom});
  end_record(start);
  touch({std::min(left, right), std::min(top, bottom), std::max(left, right) - 1, std::max(top, bottom) - 1}, true);
}

void EmfWriter::polygon(const draw_point* points, std::size_t count) {
  if (!usable() || count < 2) return;
  apply_pen();
  apply_brush();
  points_record(emr_polygon16, emr_polygon, points, count, true);
}

// A solid rectangle without border: a brush of the colour and the null pen
// for one rectangle (which, without a pen, fills up to but excluding its
// right and bottom edges), then the selected objects again.
void EmfWriter::fill_rect(int left, int top, int right, int bottom, draw_color color) {
  if (!usable()) return;
  if (right <= left || bottom <= top) return;
  // Pending pen and brush objects are made first, so the reselection below restores the objects
  // the caller actually chose.
  apply_pen();
  apply_brush();
  std::uint32_t h = new_handle();
  simple_record(emr_createbrushindirect, {h, bs_solid, color & 0xFFFFFF, 0});
  simple_record(emr_selectobject, {h});
  simple_record(emr_selectobject, {stock_null_pen});
  std::size_t start = begin_record(emr_rectangle);
  put_rect({left, top, right + 1, bottom + 1});
  end_record(start);
  // The caller's pen is restored: its handle, or the stock pen that matches pen_ when no handle
  // exists. The brush is restored the same way.
  simple_record(emr_selectobject, {pen_handle_ ? pen_handle_
                                   : pen_.style == pen_style::none ? stock_null_pen
                                                                   : stock_black_pen});
  simple_record(emr_selectobject, {brush_handle_ ? brush_handle_
                                   : brush_.kind == brush_kind::none ? stock_null_brush
                                                                      : stock_white_brush});
  // The temporary brush is deleted only after the caller's brush is selected again.
  release_handle(h);
  touch({left, top, right - 1, bottom - 1}, false);
}

// --- paths -----------------------------------------------------------------

void EmfWriter::begin_path() {
  if (!usable()) return;
  // The bracket's start offset is remembered so that take_path can move the bracket behind new
  // object records.
  path_start_ = data_.size();
  simple_record(emr_beginpath, {});
  path_ = path_state::open;
}
void EmfWriter::end_path() {
  if (!usable() || path_ != path_state::open) return;
  simple_record(emr_endpath, {});
  // If any byte is written after this point, data_.size() no longer matches, and take_path makes
  // the objects in place instead.
  path_end_ = data_.size();
  path_ = path_state::ended;
}
void EmfWriter::close_figure() {
  if (usable() && path_ == path_state::open) simple_record(emr_closefigure, {});
}

// Whether a finished path waits for its stroke or fill, which uses it up.
// When it does, the pen (stroke) and brush (fill) it needs are made and
// placed in front of the path bracket, which must be the last thing written.
bool EmfWriter::take_path(bool pen, bool brush) {
  if (!usable() || path_ != path_state::ended) return false;
  path_ = path_state::none;
  // If path_start_ exceeds path_end_, a later begin_path was not ended. Then the bracket is not
  // moved.
  if (data_.size() != path_end_ || path_start_ > path_end_) {
    // Something was drawn after the bracket: make the objects here.
    if (pen) apply_pen();
    if (brush) apply_brush();
    return usable();
  }
  std::vector<std::uint8_t> bracket;
  try {
    // The bracket is copied out, cut off the end, and appended again after the pen and brush
    // records. Its records were already counted, and put_bytes does not count them again.
    bracket.assign(data_.begin() + static_cast<std::ptrdiff_t>(path_start_), data_.end());
  } catch (const std::bad_alloc&) {
    fail("Not enough memory for the metafile.");
    return false;
  }
  data_.resize(path_start_);
  if (pen) apply_pen();
  if (brush) apply_brush();
  put_bytes(bracket.data(), bracket.size());
  return usable();
}

void EmfWriter::stroke_path() {
  if (!take_path(true, false)) return;
  std::size_t start = begin_record(emr_strokepath);
  // The record carries the bounds gathered so far, not those of the path alone.
  put_rect(bounds_);
  end_record(start);
}

void EmfWriter::fill_path() {
  if (!take_path(false, true)) return;
  std::size_t start = begin_record(emr_fillpath);
  put_rect(bounds_);
  end_record(start);
}

void EmfWriter::stroke_and_fill_path() {
  if (!take_path(true, true)) return;
  std::size_t start = begin_record(emr_strokeandfillpath);
  put_rect(bounds_);
  end_record(start);
}

// --- text ------------------------------------------------------------------

void EmfWriter::text_out(int x, int y, std::string_view text) {
  // An empty text writes nothing. Very long texts are refused outright.
  if (!usable() || text.empty() || text.size() > 0x00FFFFFF) return;
  apply_font();
  // The record holds UTF-16 units, each with its advance: a character's
  // second unit (a low surrogate) advances by nothing.
  const std::u32string chars = text_to_unicode(text);
  std::vector<int> advances = fonts_.advances(font_, text);
  // Missing advances count as 0. Each character above U+FFFF adds a 0 for its low surrogate, so dx
  // matches units one to one. For "a😀" that is three units with dx {a, 😀, 0}.
  advances.resize(chars.size(), 0);
  const std::u16string units = utf16_of(chars);
  std::vector<int> dx;
  dx.reserve(units.size());
  long long width = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    dx.push_back(advances[i]);
    if (chars[i] > 0xFFFF) dx.push_back(0);
    width += advances[i];
  }

  // Bounds: the text's cell turned by its escapement about the reference point.
  rect box{x, y, x, y};
  font_metrics m;
  if (fonts_.metrics(font_, m)) {
    double left = 0;
    // Centre is tested before right. A width of 100 gives left = -50 when centred, -100 when
    // right-aligned, and 0 otherwise.
    if ((text_align_ & text_align_center) == text_align_center) left = -width / 2.0;
    else if (text_align_ & text_align_right) left = -static_cast<double>(width);
    double top = 0;  // y down from the reference point to the cell's top
    if ((text_align_ & text_align_baseline) == text_align_baseline) top = -m.ascent;
    else if (text_align_ & text_align_bottom) top = -m.height;
    // The escapement is in tenths of a degree, so 900 is a quarter turn.
    double a = font_.escapement / 10.0 * 3.14159265358979323846 / 180.0;
    double c = std::cos(a), s = std::sin(a);
    const double corners[4][2] = {{left, top}, {left + width, top}, {left, top + m.height}, {left + width, top + m.height}};
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const auto& p : corners) {
      double px = x + p[0] * c + p[1] * s;  // counter-clockwise on a y-down device
      double py = y - p[0] * s + p[1] * c;
      x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
    }
    // Clamping keeps huge or far-off boxes inside int range before they are stored.
    auto clamp = [](double v) { return static_cast<int>(std::clamp(v, -2e9, 2e9)); };
    box = {clamp(std::floor(x0)), clamp(std::floor(y0)), clamp(std::ceil(x1)), clamp(std::ceil(y1))};
  }

  std::uint32_t n = static_cast<std::uint32_t>(units.size());
  // The string starts 76 bytes into the record, after the fixed fields written below. Its length
  // is rounded up to four bytes, so 3 units take 8 bytes, matching the padding unit written when n
  // is odd.
  std::uint32_t string_offset = 76;
  std::uint32_t string_bytes = (n * 2 + 3) / 4 * 4;
  std::size_t start = begin_record(emr_exttextoutw);
  put_rect(box);
  put_u32(gm_compatible);
  // At 96 pixels per inch this is about 26.46 hundredths of a millimetre per pixel.
  put_f32(static_cast<float>(2540.0 / ref_.ppi_x));  // hundredths of a millimetre per pixel
  put_f32(static_cast<float>(2540.0 / ref_.ppi_y));
  put_i32(x);
  put_i32(y);
  put_u32(n);
  put_u32(string_offset);
  put_u32(0);                 // no options
  put_rect({0, 0, -1, -1});   // no clipping rectangle
  put_u32(string_offset + string_bytes);
  for (char16_t u : units) put_u16(u);
  if (n % 2) put_u16(0);
  for (int a : dx) put_i32(a);
  end_record(start);
  touch(box, false);
}

// --- the file --------------------------------------------------------------

const std::vector<std::uint8_t>& EmfWriter::finish() {
  // A second call returns the finished data unchanged. After any failure the result is empty.
  if (finished_ || failed_) {
    if (failed_) data_.clear();
    return data_;
  }
  simple_record(emr_eof, {0, 16, 20});  // no palette; its offset; this record's size
  // If nothing was drawn, the header claims the whole drawing.
  rect bounds = any_drawn_ ? bounds_ : rect{0, 0, width_ - 1, height_ - 1};
  for (int i = 0; i < 4; ++i) {
    const int v[4] = {bounds.left, bounds.top, bounds.right, bounds.bottom};
    patch_u32(8 + 4 * static_cast<std::size_t>(i), static_cast<std::uint32_t>(v[i]));
  }
  patch_u32(48, static_cast<std::uint32_t>(data_.size()));
  patch_u32(52, records_);
  if (!failed_) {
    // The count includes slot 0. It is written directly as two bytes because the header field is
    // 16 bits wide. More than 0xFFFF handles fails the file and empties it.
    std::uint32_t handles = highest_handle_ + 1;
    data_[56] = static_cast<std::uint8_t>(handles);
    data_[57] = static_cast<std::uint8_t>(handles >> 8);
    if (handles > 0xFFFF) fail("The metafile uses too many objects.");
  }
  finished_ = true;
  if (failed_) data_.clear();
  return data_;
}

bool EmfWriter::save(const std::string& path) {
  const std::vector<std::uint8_t>& bytes = finish();
  if (failed_ || bytes.empty()) {
    // A failure with no recorded message, or empty data, still gets a message. Write errors
    // replace error_ with the reason the file output gives.
    if (error_.empty()) error_ = "The metafile could not be built.";
    return false;
  }
  std::string why;
  if (!write_whole_file(path, bytes.data(), bytes.size(), why)) {
    error_ = why;
    return false;
  }
  return true;
}
