// The installed graph font engine, and the default that makes no fonts.
#include "ports/font_engine.h"
#include "ports/text_chars.h"

namespace {
// Every call of this default fails or yields zeros, but advances still returns one zero per
// character, so callers that index the result by character get the right length.
class NoFonts final : public FontEngine {
 public:
  bool metrics(const font_spec&, font_metrics& out) override {
    out = {};
    return false;
  }
  text_size extent(const font_spec&, std::string_view) override { return {}; }
  std::vector<int> advances(const font_spec&, std::string_view text) override {
    return std::vector<int>(text_char_count(text), 0);
  }
  bool outline(const font_spec&, char32_t, glyph_outline& out) override {
    out = {};
    return false;
  }
};
NoFonts no_fonts;
FontEngine* installed_fonts = &no_fonts;
}  // namespace

FontEngine& graph_font_engine() { return *installed_fonts; }
// A null engine puts the default back, so installed_fonts is never null and graph_font_engine
// needs no check.
void install_graph_font_engine(FontEngine* engine) { installed_fonts = engine ? engine : &no_fonts; }
