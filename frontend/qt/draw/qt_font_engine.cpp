// The font engine on Qt's font stack (see qt_font_engine.h).
#include "frontend/qt/draw/qt_font_engine.h"

#include <fontconfig/fontconfig.h>

#include <QFont>
#include <QPainterPath>
#include <cmath>
#include <map>
#include <utility>

#include "ports/text_chars.h"

namespace {

// find keeps at most this many sized fonts. Pushing a 25th entry drops the least recently used one
// from the back of the list, and any pointer find returned for that entry stops being valid.
constexpr std::size_t cache_limit = 24;
// The cell-to-em ratio is measured on a font this large so that rounding in Qt's metrics hardly
// affects it. The raw font is then resized to the em size that was derived.
constexpr double probe_px = 1000.0;  // size at which the cell-to-em ratio is measured

// A sane upper bound on cell heights: bigger requests are refused rather
// than handed to the rasteriser.
constexpr int max_cell_height = 1'000'000;

// Characters above U+FFFF become two UTF-16 units in the QString. For that reason glyphs_for
// checks the glyph count against the character count.
QString qt_string(std::u32string_view chars) {
  return QString::fromUcs4(chars.data(), static_cast<qsizetype>(chars.size()));
}

// NaN and infinities give 0. Values beyond ±2e9 are clamped before lround, so the cast always fits
// an int; for example, 1e12 gives 2,000,000,000.
int round_to_int(double v) {
  if (!std::isfinite(v)) return 0;
  if (v > 2e9) return 2'000'000'000;
  if (v < -2e9) return -2'000'000'000;
  return static_cast<int>(std::lround(v));
}

}  // namespace

// Results are memoised per (face, fixed_pitch) pair in a static map that is never cleared, so
// fontconfig runs once for each pair. The same face asked for with and without fixed pitch takes
// two entries.
QString QtFontEngine::resolve_family(const std::string& face, bool fixed_pitch) {
  static std::map<std::pair<std::string, bool>, QString> resolved;
  auto key = std::make_pair(face, fixed_pitch);
  auto it = resolved.find(key);
  if (it != resolved.end()) return it->second;

  // An empty face takes the family's usual Windows face, which fontconfig
  // maps onto its metric-compatible replacement.
  // The face name is text like any other: fontconfig takes it as UTF-8.
  std::string wanted;
  // An empty face asks for Courier New when fixed pitch is wanted, and Arial otherwise.
  if (face.empty()) wanted = fixed_pitch ? "Courier New" : "Arial";
  else for (char32_t c : text_to_unicode(face)) append_utf8(wanted, c);
  // These Windows dialog face names are replaced by fontconfig's generic sans-serif alias before
  // matching.
  if (wanted == "MS Sans Serif" || wanted == "System" || wanted == "MS Shell Dlg") wanted = "sans-serif";
  // The asked-for name is the fallback. When fontconfig cannot initialise, build a pattern or
  // match, Qt receives the name itself.
  QString family = QString::fromStdString(wanted);
  if (FcInit()) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern) {
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.c_str()));
      // FC_MONO asks the match to prefer monospaced faces.
      if (fixed_pitch) FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
      // Configuration and default substitution must run on the pattern before FcFontMatch, so that
      // aliases such as sans-serif expand to real families.
      FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result = FcResultNoMatch;
      // The match is a new pattern that this code destroys. name points into it, so the family is
      // copied into a QString before FcPatternDestroy.
      FcPattern* match = FcFontMatch(nullptr, pattern, &result);
      if (match) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
          family = QString::fromUtf8(reinterpret_cast<const char*>(name));
        FcPatternDestroy(match);
      }
      FcPatternDestroy(pattern);
    }
  }
  // The unresolved fallback name is cached as well, so a face fontconfig could not match is not
  // looked up again.
  resolved.emplace(key, family);
  return family;
}

// Linear search of the most-recently-used list. A miss builds and caches an entry even when no
// font can be made, with ok left false, so a bad spec is not retried on every call either.
QtFontEngine::sized_font* QtFontEngine::find(const font_spec& font) {
  for (auto it = cache_.begin(); it != cache_.end(); ++it) {
    if (it->spec == font) {
      // splice moves the list node without copying it, so a hit costs no rebuild and the entry
      // keeps its address.
      if (it != cache_.begin()) cache_.splice(cache_.begin(), cache_, it);
      return &cache_.front();
    }
  }
  sized_font f;
  f.spec = font;
  // A font is made only for a height of 1 to 1,000,000 and a width of 0 to 1,000,000; a width of 0
  // keeps the natural width. Anything else leaves ok false.
  if (font.height > 0 && font.height <= max_cell_height && font.width >= 0 && font.width <= max_cell_height) {
    QFont qf(resolve_family(font.face, font.fixed_pitch));
    // A weight of zero or below means 400; larger weights are capped at 1000.
    int weight = font.weight <= 0 ? 400 : std::min(font.weight, 1000);
    qf.setWeight(static_cast<QFont::Weight>(weight));
    qf.setItalic(font.italic);
    // Without hinting, the metrics scale with the pixel size rather than snapping to the pixel
    // grid. The em-size division below depends on this.
    qf.setHintingPreference(QFont::PreferNoHinting);
    // Characters missing from the face are not drawn from fallback fonts. So every glyph index
    // belongs to this raw font, and index 0 marks a missing character.
    qf.setStyleStrategy(QFont::NoFontMerging);
    qf.setPixelSize(static_cast<int>(probe_px));
    QRawFont raw = QRawFont::fromFont(qf);
    if (raw.isValid() && raw.ascent() + raw.descent() > 0) {
      // The cell height (ascent + descent) grows with the pixel (em) size;
      // choose the em size that gives the cell height asked for.
      double cell_per_px = (raw.ascent() + raw.descent()) / raw.pixelSize();
      // Example: ascent + descent of 1150 at 1000 px gives a ratio of 1.15, so a cell height of 23
      // asks for an em of 20 px.
      double px = font.height / cell_per_px;
      raw.setPixelSize(px);
      f.raw = raw;
      f.m.height = font.height;
      // The ascent is capped at the cell height, which keeps the descent derived from it at zero
      // or above.
      f.m.ascent = std::min(font.height, round_to_int(raw.ascent()));
      f.m.descent = font.height - f.m.ascent;
      // The internal leading is the cell height minus the em. With the numbers above, 23 − 20 = 3.
      f.m.internal_leading = std::max(0, font.height - round_to_int(px));
      f.m.external_leading = std::max(0, round_to_int(raw.leading()));
      double natural_avg = raw.averageCharWidth();
      // An explicit width sets the horizontal stretch. For example, width 8 over a natural average
      // of 10 gives 0.8. Width 0 keeps 1.0.
      if (font.width > 0 && natural_avg > 0) f.stretch_x = font.width / natural_avg;
      // Both reported widths are the stretched natural widths, never below 1.
      f.m.average_char_width = std::max(1, round_to_int(natural_avg * f.stretch_x));
      f.m.max_char_width = std::max(1, round_to_int(raw.maxCharWidth() * f.stretch_x));
      f.ok = true;
    }
  }
  // Failed entries go to the front too. The oldest entry is evicted once the list holds more than
  // cache_limit.
  cache_.push_front(std::move(f));
  if (cache_.size() > cache_limit) cache_.pop_back();
  return &cache_.front();
}

// Text is decoded by text_to_unicode. When the whole-string lookup gives one glyph per character,
// it is used as it is. Otherwise each character is looked up alone and gets 0 unless it yields
// exactly one glyph. Either way, glyph i matches character i, so advances() returns one value per
// character.
QVector<quint32> QtFontEngine::glyphs_for(const QRawFont& raw, std::string_view text) {
  const std::u32string chars = text_to_unicode(text);
  QVector<quint32> glyphs = raw.glyphIndexesForString(qt_string(chars));
  if (glyphs.size() == static_cast<qsizetype>(chars.size())) return glyphs;
  // One glyph per character, whatever the whole string gave.
  glyphs.resize(static_cast<qsizetype>(chars.size()));
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const QVector<quint32> one = raw.glyphIndexesForString(qt_string(std::u32string_view(&chars[i], 1)));
    glyphs[static_cast<qsizetype>(i)] = one.size() == 1 ? one[0] : 0;
  }
  return glyphs;
}

std::vector<int> QtFontEngine::glyph_advances(sized_font& f, const QVector<quint32>& glyphs) {
  // Design-metric advances are fractional and unhinted. Each is stretched and rounded on its own,
  // so a run's width is the sum of rounded advances. For example, 5.6 at stretch 0.8 is 4.48,
  // which rounds to 4.
  QVector<QPointF> adv = f.raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
  // Sized to the glyph count and zero-filled, so a shorter result from Qt still leaves one entry
  // per glyph.
  std::vector<int> out(static_cast<std::size_t>(glyphs.size()), 0);
  for (qsizetype i = 0; i < adv.size() && i < glyphs.size(); ++i)
    out[static_cast<std::size_t>(i)] = round_to_int(adv[i].x() * f.stretch_x);
  return out;
}

bool QtFontEngine::metrics(const font_spec& font, font_metrics& out) {
  sized_font* f = find(font);
  if (!f->ok) return false;
  out = f->m;
  return true;
}

// The width is the sum of the same rounded advances that advances() returns, so measuring and
// drawing agree. The height is the cell height.
text_size QtFontEngine::extent(const font_spec& font, std::string_view text) {
  sized_font* f = find(font);
  if (!f->ok) return {};
  int cx = 0;
  for (int a : glyph_advances(*f, glyphs_for(f->raw, text))) cx += a;
  return {cx, f->m.height};
}

std::vector<int> QtFontEngine::advances(const font_spec& font, std::string_view text) {
  sized_font* f = find(font);
  // With no usable font, the result is one zero per character as text_char_count counts them,
  // keeping the length callers expect.
  if (!f->ok) return std::vector<int>(text_char_count(text), 0);
  return glyph_advances(*f, glyphs_for(f->raw, text));
}

// Pen positions are the running sums of the rounded device advances divided by stretch_x. Once the
// drawing device applies the stretch, each glyph starts on the integer position extent measured.
// For example, at stretch 0.8 with advances 4 and 5, the positions are 0 and 5, and the width is
// 9.
bool QtFontEngine::prepare_run(const font_spec& font, std::string_view text, qt_text_run& run) {
  sized_font* f = find(font);
  if (!f->ok) return false;
  run.raw_font = f->raw;
  run.glyphs = glyphs_for(f->raw, text);
  std::vector<int> adv = glyph_advances(*f, run.glyphs);
  run.positions.resize(run.glyphs.size());
  run.stretch_x = f->stretch_x;
  int x = 0;
  for (std::size_t i = 0; i < adv.size(); ++i) {
    run.positions[static_cast<qsizetype>(i)] = QPointF(x / f->stretch_x, 0.0);
    x += adv[i];
  }
  run.width = x;
  run.ascent = f->m.ascent;
  run.descent = f->m.descent;
  return true;
}

bool QtFontEngine::outline(const font_spec& font, char32_t ch, glyph_outline& out) {
  // out is cleared first, so every false return leaves an empty outline.
  out = {};
  sized_font* f = find(font);
  if (!f->ok) return false;
  QVector<quint32> glyphs = f->raw.glyphIndexesForString(qt_string(std::u32string_view(&ch, 1)));
  // Glyph 0 is the face's missing-glyph index. Font merging is off, so no other font supplies the
  // character.
  if (glyphs.size() != 1 || glyphs[0] == 0) return false;  // the face has no glyph for it
  std::vector<int> adv = glyph_advances(*f, glyphs);
  out.cell_inc_x = adv.empty() ? 0 : adv[0];
  out.cell_inc_y = 0;

  // Qt gives the outline in pixels, y down; ours is y up, stretched.
  QPainterPath path = f->raw.pathForGlyph(glyphs[0]);
  const double sx = f->stretch_x;
  // Qt's pixels are y-down. Negating y makes the outline y-up, and x is scaled by the width
  // stretch.
  auto point = [&](const QPainterPath::Element& e) { return glyph_point{e.x * sx, -e.y}; };
  glyph_contour* contour = nullptr;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element& e = path.elementAt(i);
    if (e.isMoveTo()) {
      out.contours.emplace_back();
      contour = &out.contours.back();
      contour->start = point(e);
    } else if (e.isLineTo()) {
      // A line or curve before any MoveTo has no contour to join and is skipped.
      if (!contour) continue;
      // Consecutive lines share one line segment, and consecutive cubics share one cubic segment,
      // so a segment switches kind only when the element kind changes.
      if (contour->segments.empty() || contour->segments.back().kind != glyph_segment::line)
        contour->segments.push_back({glyph_segment::line, {}});
      contour->segments.back().points.push_back(point(e));
    } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
      if (!contour) continue;
      if (contour->segments.empty() || contour->segments.back().kind != glyph_segment::cubic)
        contour->segments.push_back({glyph_segment::cubic, {}});
      auto& pts = contour->segments.back().points;
      pts.push_back(point(e));
      pts.push_back(point(path.elementAt(i + 1)));
      pts.push_back(point(path.elementAt(i + 2)));
      i += 2;
    }
  }
  // Contours are closed implicitly: drop a final line back to the start.
  for (glyph_contour& c : out.contours) {
    if (c.segments.empty() || c.segments.back().kind != glyph_segment::line) continue;
    auto& pts = c.segments.back().points;
    // Only a last line point that lands exactly on the start is dropped; a segment left with no
    // points is removed.
    if (!pts.empty() && pts.back().x == c.start.x && pts.back().y == c.start.y) pts.pop_back();
    if (pts.empty()) c.segments.pop_back();
  }
  // Contours left with no segments, such as a lone MoveTo, are removed.
  std::erase_if(out.contours, [](const glyph_contour& c) { return c.segments.empty(); });

  QRectF box = path.boundingRect();  // y down
  if (!out.contours.empty()) {
    // Edges are rounded outward to whole pixels, with y negated. For example, a path box from y
    // −14.3 to 2.6 gives top 15, bottom −3 and a black-box height of 18.
    int left = static_cast<int>(std::floor(box.left() * sx));
    int right = static_cast<int>(std::ceil(box.right() * sx));
    int top = static_cast<int>(std::ceil(-box.top()));
    int bottom = static_cast<int>(std::floor(-box.bottom()));
    out.origin_x = left;
    out.origin_y = top;
    // The black box is at least 1 × 1.
    out.black_box_x = std::max(1, right - left);
    out.black_box_y = std::max(1, top - bottom);
  }
  // A glyph whose path yields no contours, such as a blank, returns false even though cell_inc_x
  // has been set.
  return !out.contours.empty();
}
