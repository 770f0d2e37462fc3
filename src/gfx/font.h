// Bitmap fonts and text drawing.
//
// A font is cut from a sheet laid out as a grid of equal cells, one character
// per cell in consecutive codes. Each cell becomes its own image slot, cropped
// to its visible pixels, so a fixed grid turns into a proportional font: the
// advance of a glyph is its cropped width plus 1. Font f owns the 256 slots
// from imageSlotCount - 256 * (f + 1) upwards. The font table is allocated by
// graphics start-up with min(fontCount, imageSlotCount / 256) fonts.
#pragma once

#include <cstdint>

#include "gfx/image.h"

namespace tarsel {

// Text flags.
constexpr uint8_t TEXT_CENTRE = 1;         // x is the centre of the text
constexpr uint8_t TEXT_FIXED = 2;          // every character advances by fixedAdvance
constexpr uint8_t TEXT_SHADOW = 4;         // dark shadow down and to the right
constexpr uint8_t TEXT_BLEND = 8;          // glyphs drawn translucent
constexpr uint8_t TEXT_TINTED = 16;        // glyphs drawn and mixed with the colour
constexpr uint8_t TEXT_SILHOUETTE = 32;    // glyphs drawn in the solid colour
constexpr uint8_t TEXT_TINT = 64;          // the background under the glyphs is tinted
constexpr uint8_t TEXT_MEASURE_ONLY = 128; // drawTextWrapped only measures

constexpr uint32_t kDefaultFontCount = 1;
constexpr uint32_t kGlyphSlotsPerFont = 256;
// Longest wrapped line, in characters; longer words are cut.
constexpr int kMaxLineChars = 1023;

struct Font {
  int32_t firstGlyphSlot = 0;
  uint16_t glyphCount = 0;
  uint8_t firstChar = 0;
  uint16_t advance[kGlyphSlotsPerFont] = {};
  uint16_t fixedAdvance = 0;
  uint16_t lineHeight = 0;
  uint8_t loaded = 0;
  uint8_t defaultStyle = 0;  // draw mode when the text flags choose none
};

// Stores the font count while the font table does not exist; returns count.
uint32_t setFontCount(uint32_t count);
// The stored font count.
uint32_t fontCount();
// Builds the table of unloaded fonts (graphics start-up); false when allocation fails.
bool allocateFontTable();
// Releases the font table (the glyph slots stay with the image table).
void freeFontTable();
// Makes font index current when it exists; otherwise nothing.
void selectFont(uint32_t index);
// Index of the current font (0 at start).
uint32_t currentFontIndex();
// The current font record, or null without a font table.
const Font* currentFont();
// Cuts the glyphs first..last of the current font from slot sheet; nothing when invalid.
void defineFont(uint32_t sheet, uint16_t x0, uint16_t y0, uint16_t cellWidth, uint16_t cellHeight,
                uint16_t cellsPerRow, uint8_t first, uint8_t last, uint8_t flags, uint16_t softEdgeParam,
                Colour outlineColour);
// Draws text with its top-left (or centre with TEXT_CENTRE) at (x, y) into the target.
void drawText(int32_t x, int32_t y, const char* text, uint8_t flags, Colour colour, int16_t percent);
// Draws text broken into lines of at most maxWidth pixels; the height of the lines, 0 for none.
int32_t drawTextWrapped(int32_t x, int32_t y, uint16_t maxWidth, const char* text, uint8_t flags, Colour colour,
                        int16_t percent);
// Width of text in the current font; 0 when empty or no font is loaded.
uint16_t textWidth(const char* text, uint8_t flags);
// Line height of the current font, or 0 when it is not loaded.
uint16_t lineHeight();

// Drops the font table and the count back to the start state (tests).
void resetFontState();

}  // namespace tarsel
