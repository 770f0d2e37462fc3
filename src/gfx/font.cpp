// Bitmap fonts and text drawing: the font table, glyph cutting, widths,
// shadowed and styled text, and word wrapping.
#include "gfx/font.h"

#include <cstring>
#include <new>

#include "gfx/draw.h"

namespace tarsel {

// ---------------------------------------------------------------- constants

namespace {

// Characters whose advances drive the space width and the shadow offset.
constexpr uint8_t kSpaceWidthChar = 'A';
constexpr uint8_t kShadowSizeChar = 'e';
constexpr int16_t kShadowPercent = 50;

// ---------------------------------------------------------------- module state

struct FontTable {
  Font* fonts = nullptr;  // count records, or null before start-up
  uint32_t count = kDefaultFontCount;
  uint32_t current = 0;
};

FontTable fontTable;

// ---------------------------------------------------------------- internal helpers

Font* activeFont() {
  if (fontTable.fonts == nullptr || fontTable.current >= fontTable.count) return nullptr;
  return &fontTable.fonts[fontTable.current];
}

const Font* loadedFont() {
  const Font* font = activeFont();
  return font != nullptr && font->loaded ? font : nullptr;
}

bool hasGlyph(const Font& font, uint8_t ch) { return ch >= font.firstChar && ch - font.firstChar < font.glyphCount; }

uint16_t glyphAdvance(const Font& font, uint8_t ch) { return hasGlyph(font, ch) ? font.advance[ch - font.firstChar] : 0; }

uint16_t charWidth(const Font& font, uint8_t ch, uint8_t flags) {
  if (flags & TEXT_FIXED) return font.fixedAdvance;
  if (hasGlyph(font, ch)) return font.advance[ch - font.firstChar];
  // The space and every missing character advance by half a capital A.
  return static_cast<uint16_t>(glyphAdvance(font, kSpaceWidthChar) / 2);
}

uint16_t widthIn(const Font& font, const char* text, uint8_t flags) {
  uint16_t width = 0;
  for (const char* c = text; *c != '\0'; ++c) width = static_cast<uint16_t>(width + charWidth(font, uint8_t(*c), flags));
  return width;
}

// The glyph draw mode: the first of tint, silhouette, tinted, blend that the
// flags ask for, else the font's own style.
uint8_t glyphMode(const Font& font, uint8_t flags) {
  if (flags & TEXT_TINT) return DRAW_TINT;
  if (flags & TEXT_SILHOUETTE) return DRAW_SILHOUETTE;
  if (flags & TEXT_TINTED) return DRAW_TINTED;
  if (flags & TEXT_BLEND) return DRAW_BLEND;
  return font.defaultStyle;
}

// One alpha shadow, or a stack of tints that darken where they overlap.
void drawShadow(const Font& font, uint32_t glyph, int32_t x, int32_t y, uint8_t mode) {
  const int32_t size = glyphAdvance(font, kShadowSizeChar);
  if (mode & DRAW_ALPHA) {
    const int32_t offset = size / 8 + (size < 8 ? 1 : 0);
    drawImage(glyph, x + offset, y + offset, DRAW_ALPHA | DRAW_SILHOUETTE, colourBlack(), kShadowPercent);
    return;
  }
  for (int32_t k = size / 8 + 1; k >= 1; --k) drawImage(glyph, x + k, y + k, DRAW_TINT, colourBlack(), kShadowPercent);
}

void cutGlyphs(Font& font, uint32_t sheet, uint32_t x0, uint32_t y0, uint32_t cellWidth, uint32_t cellHeight,
               uint32_t cellsPerRow, uint8_t flags, uint16_t softEdgeParam, Colour outlineColour) {
  uint32_t col = 0;
  uint32_t row = 0;
  for (uint32_t i = 0; i < font.glyphCount; ++i) {
    const uint32_t slot = uint32_t(font.firstGlyphSlot) + i;
    const uint32_t x = x0 + cellWidth * col;
    const uint32_t y = y0 + cellHeight * row;
    // A cell beyond 16-bit coordinates cannot lie inside the sheet.
    const bool cut = x <= 0xFFFF && y <= 0xFFFF &&
                     cutImage(slot, sheet, uint16_t(x), uint16_t(y), uint16_t(cellWidth), uint16_t(cellHeight),
                              flags, softEdgeParam, outlineColour);
    // A failed cut leaves the glyph empty, so it is never drawn stale.
    if (!cut) freeImage(slot);
    font.advance[i] = cut ? static_cast<uint16_t>(imageWidth(slot) + 1) : 1;
    // A sheet of 0 cells per row never wraps: every glyph lies in the first row.
    if (++col == cellsPerRow) {
      col = 0;
      ++row;
    }
  }
}

// Appends [from, to) to line (at most kMaxLineChars in all); characters taken.
int appendText(char* line, int& length, const char* from, const char* to) {
  int taken = 0;
  while (from + taken < to && length < kMaxLineChars) line[length++] = from[taken++];
  line[length] = '\0';
  return taken;
}

// Builds the next line starting at text into line; returns where the next line starts.
const char* nextLine(const Font& font, const char* text, uint16_t maxWidth, uint8_t flags, char* line) {
  int length = 0;
  line[0] = '\0';
  const char* word = text;
  bool hasWord = false;
  for (;;) {
    const char* end = word;
    while (*end != '\0' && *end != ' ') ++end;
    const int before = length;  // the line up to the space before this word
    const int taken = appendText(line, length, word, end);
    const bool tooWide = widthIn(font, line, flags) > maxWidth;
    if (hasWord && (tooWide || word + taken < end)) {
      // Drop the word and the space before it; the next line starts at it.
      length = before > 0 ? before - 1 : 0;
      line[length] = '\0';
      return word;
    }
    if (word + taken < end) return word + taken;  // a word longer than a line is cut
    if (tooWide) return *end == ' ' ? end + 1 : end;
    if (*end == '\0') return end;
    if (length >= kMaxLineChars) return end + 1;
    appendText(line, length, end, end + 1);
    word = end + 1;
    hasWord = true;
  }
}

}  // namespace

// ---------------------------------------------------------------- operations

uint32_t setFontCount(uint32_t count) {
  if (fontTable.fonts == nullptr) fontTable.count = count;
  return count;
}

uint32_t fontCount() { return fontTable.count; }

bool allocateFontTable() {
  if (fontTable.fonts != nullptr) return false;
  const uint32_t slots = imageSlotCount();
  if (fontTable.count > slots / kGlyphSlotsPerFont) fontTable.count = slots / kGlyphSlotsPerFont;
  if (fontTable.count == 0) return true;
  fontTable.fonts = new (std::nothrow) Font[fontTable.count];
  if (fontTable.fonts == nullptr) return false;
  for (uint32_t f = 0; f < fontTable.count; ++f) {
    fontTable.fonts[f].firstGlyphSlot = int32_t(slots - kGlyphSlotsPerFont * (f + 1));
  }
  return true;
}

void freeFontTable() {
  delete[] fontTable.fonts;
  fontTable.fonts = nullptr;
}

void selectFont(uint32_t index) {
  if (index < fontTable.count) fontTable.current = index;
}

uint32_t currentFontIndex() { return fontTable.current; }

const Font* currentFont() { return activeFont(); }

void defineFont(uint32_t sheet, uint16_t x0, uint16_t y0, uint16_t cellWidth, uint16_t cellHeight,
                uint16_t cellsPerRow, uint8_t first, uint8_t last, uint8_t flags, uint16_t softEdgeParam,
                Colour outlineColour) {
  Font* font = activeFont();
  if (font == nullptr || !isImageValid(sheet)) return;
  font->loaded = 0;
  // A range whose last character comes before its first holds no glyph.
  font->glyphCount = last >= first ? static_cast<uint16_t>(last - first + 1) : 0;
  font->firstChar = first;
  font->fixedAdvance = cellWidth >= 2 ? static_cast<uint16_t>(cellWidth - 2) : 0;
  font->lineHeight = cellHeight;
  font->defaultStyle = (flags & CUT_SOFT_EDGE) ? DRAW_ALPHA : 0;
  if (font->glyphCount == 0) return;
  const int32_t target = currentTarget();
  cutGlyphs(*font, sheet, x0, y0, cellWidth, cellHeight, cellsPerRow, flags,
            softEdgeParam, outlineColour);
  font->loaded = 1;
  setTarget(uint32_t(target));
}

void drawText(int32_t x, int32_t y, const char* text, uint8_t flags, Colour colour, int16_t percent) {
  const Font* font = loadedFont();
  if (font == nullptr || text == nullptr || text[0] == '\0') return;
  if (flags & TEXT_CENTRE) x -= widthIn(*font, text, flags) / 2;
  const uint8_t mode = glyphMode(*font, flags);
  for (const char* c = text; *c != '\0'; ++c) {
    const uint8_t ch = uint8_t(*c);
    if (hasGlyph(*font, ch)) {
      const uint32_t glyph = uint32_t(font->firstGlyphSlot) + (ch - font->firstChar);
      if (flags & TEXT_SHADOW) drawShadow(*font, glyph, x, y, mode);
      drawImage(glyph, x, y, mode, colour, percent);
    }
    x += charWidth(*font, ch, flags);
  }
}

int32_t drawTextWrapped(int32_t x, int32_t y, uint16_t maxWidth, const char* text, uint8_t flags, Colour colour,
                        int16_t percent) {
  const Font* font = loadedFont();
  if (font == nullptr || text == nullptr || text[0] == '\0') return 0;
  if (flags & TEXT_CENTRE) x += maxWidth / 2;
  char line[kMaxLineChars + 1];
  const int32_t top = y;
  const char* rest = text;
  while (*rest != '\0') {
    rest = nextLine(*font, rest, maxWidth, flags, line);
    if (!(flags & TEXT_MEASURE_ONLY)) drawText(x, y, line, flags, colour, percent);
    y += font->lineHeight;
  }
  return y - top;
}

uint16_t textWidth(const char* text, uint8_t flags) {
  const Font* font = loadedFont();
  if (font == nullptr || text == nullptr) return 0;
  return widthIn(*font, text, flags);
}

uint16_t lineHeight() {
  const Font* font = loadedFont();
  return font != nullptr ? font->lineHeight : 0;
}

void resetFontState() {
  freeFontTable();
  fontTable = FontTable{};
}

}  // namespace tarsel
