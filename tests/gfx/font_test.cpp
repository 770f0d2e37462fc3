// Bitmap fonts: proportional advances from cropped cells, widths, centring,
// wrapping at exactly maxWidth, measure-only, shadows.
#include <cstring>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "gfx_core_fixture.h"

using namespace tarsel;

namespace {

// Checks the bitmap-font code against a synthetic sheet: makeSheet paints one solid bar per
// character cell into slot 1, SetUp defines font 0 from it and makes a 96 x 48 16-bit screen in
// slot 0 as the drawing target. Each test either asks the font for widths and heights, or draws
// and compares the whole screen pixel for pixel with expectedScreen, which repeats the layout
// rules on its own. The constants feed both the sheet and the expected results, so a change to a
// cell size or to the character range moves both sides together.
constexpr int kCellW = 6;
constexpr int kCellH = 8;
constexpr int kCellsPerRow = 10;
constexpr uint8_t kFirst = 'A';
// 'A' to 'e' is 37 characters, so at ten cells per row the sheet needs four rows, the last holding
// seven glyphs.
constexpr uint8_t kLast = 'e';
constexpr uint32_t kSheet = 1;
constexpr int kScreenW = 96;
constexpr int kScreenH = 48;

// Glyph i is a solid bar (i % 4) + 1 pixels wide and 5 tall, one pixel in
// from its cell's top-left corner, on key-coloured ground.
int glyphWidth(uint8_t ch) { return (ch - kFirst) % 4 + 1; }
// The advance is the cropped bar width plus one pixel: 'A' has width 1 and advance 2, 'D' width 4
// and advance 5, and 'E' starts the cycle again at width 1.
int advanceOf(uint8_t ch) { return glyphWidth(ch) + 1; }

class FontTest : public gfxtest::GfxCoreTest {
 protected:
  void SetUp() override {
    GfxCoreTest::SetUp();
    // The font count is set before the table is allocated, and font 0 is selected, so the
    // defineFont call below fills font 0.
    setFontCount(3);
    ASSERT_TRUE(allocateFontTable());
    selectFont(0);
    ink = packRgb(255, 255, 255);
    ground = packRgb(40, 120, 200);
    makeSheet();
    // Cuts the sheet from its top-left corner into 6 x 8 cells, ten per row, for 'A' to 'e', with
    // flags 0, the position where a later test passes CUT_SOFT_EDGE.
    defineFont(kSheet, 0, 0, kCellW, kCellH, kCellsPerRow, kFirst, kLast, 0, 10, colourBlack());
    ASSERT_TRUE(createImage(0, kScreenW, kScreenH, 16));
    // Every test starts from a screen of ground colour, so any pixel that is not ground was drawn.
    fillImage(0, ground, 0);
    setTarget(0);
  }

  void makeSheet() {
    // (101 - 65) / 10 + 1 = 4 rows.
    const int rows = (kLast - kFirst) / kCellsPerRow + 1;
    ASSERT_TRUE(createImage(kSheet, kCellW * kCellsPerRow, uint16_t(kCellH * rows), 16));
    // Key colour everywhere outside the bars, so each cut can crop its cell down to the bar.
    fillImage(kSheet, colourKey(), 0);
    for (int ch = kFirst; ch <= kLast; ++ch) {
      // For example 'M', index 12, sits at x = 2 * 6 = 12 in the second row, y = 8.
      const int cellX = (ch - kFirst) % kCellsPerRow * kCellW;
      const int cellY = (ch - kFirst) / kCellsPerRow * kCellH;
      for (int y = 1; y <= 5; ++y) {
        for (int x = 1; x <= glyphWidth(uint8_t(ch)); ++x) setSheet(cellX + x, cellY + y, ink);
      }
    }
  }
  static void setSheet(int x, int y, Colour c) {
    // Writes two bytes per pixel, which holds because the sheet was created at 16 bits; the row
    // stride is the sheet's own width of 60.
    std::memcpy(imagePixels(kSheet) + (size_t(y) * imageWidth(kSheet) + x) * 2, &c, 2);
  }
  static Colour screenAt(int x, int y) {
    Colour c;
    // The screen's stride is kScreenW, since slot 0 is always created at that width.
    std::memcpy(&c, imagePixels(0) + (size_t(y) * kScreenW + x) * 2, 2);
    return c;
  }
  static std::vector<uint8_t> screenBytes() {
    // The whole buffer as bytes, for comparing a screen before and after a call.
    return std::vector<uint8_t>(imagePixels(0), imagePixels(0) + imageSlot(0)->pixelBytes);
  }

  // The screen as it must look after drawing text at (x, y) in the plain style.
  std::vector<Colour> expectedScreen(const std::string& text, int x, int y) const {
    std::vector<Colour> screen(kScreenW * kScreenH, ground);
    for (unsigned char ch : text) {
      // Characters outside 'A' to 'e' draw nothing and advance half of 'A''s advance, 2 / 2 = 1
      // pixel, the rule textWidth is checked on below.
      if (ch >= kFirst && ch <= kLast) {
        for (int gy = 1; gy <= 5; ++gy) {
          // Each bar lands one pixel right and down from the pen, as on the sheet, because the
          // glyph's origin of -1, -1 keeps its offset within the cell.
          for (int gx = 1; gx <= glyphWidth(ch); ++gx) screen[(y + gy) * kScreenW + x + gx] = ink;
        }
        x += advanceOf(ch);
      } else {
        x += advanceOf('A') / 2;
      }
    }
    return screen;
  }
  static std::vector<Colour> actualScreen() {
    std::vector<Colour> screen(kScreenW * kScreenH);
    // Reads the screen as Colour values two bytes each, which matches the 16-bit screen made in
    // SetUp.
    std::memcpy(screen.data(), imagePixels(0), screen.size() * 2);
    return screen;
  }

  Colour ink = 0;
  Colour ground = 0;
};

TEST_F(FontTest, AdvancesFollowTheCroppedGlyphWidths) {
  const Font* font = currentFont();
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->loaded);
  EXPECT_EQ(font->glyphCount, kLast - kFirst + 1);
  // Font 0's glyphs take the last 256 image slots, 944 to 1199; font 2's block is checked later at
  // 1200 - 3 * 256 = 432.
  EXPECT_EQ(font->firstGlyphSlot, 1200 - 256);
  // The fixed advance is the cell width less two, 4 here, whatever the glyph.
  EXPECT_EQ(font->fixedAdvance, kCellW - 2);
  EXPECT_EQ(lineHeight(), kCellH);
  for (int ch = kFirst; ch <= kLast; ++ch) EXPECT_EQ(font->advance[ch - kFirst], advanceOf(uint8_t(ch))) << char(ch);
  // The glyph keeps its place in the cell through its origin.
  EXPECT_EQ(imageSlot(1200 - 256)->originX, -1);
  // The origin of -1, -1 records the one-pixel margin the crop removed from the cell's top-left
  // corner.
  EXPECT_EQ(imageSlot(1200 - 256)->originY, -1);
}

TEST_F(FontTest, TextWidthsOfKnownMissingSpaceAndFixedCharacters) {
  struct Case {
    const char* text;
    uint8_t flags;
    int width;
  };
  // halfA is 2 / 2 = 1 pixel.
  const int halfA = advanceOf('A') / 2;
  // "A B" is 2 + 1 + 3 = 6; in the fixed case all five characters, space and '!' included, take 4
  // pixels each, 20 in all.
  const Case cases[] = {
      {"", 0, 0},
      {"A", 0, advanceOf('A')},
      {"ABCD", 0, advanceOf('A') + advanceOf('B') + advanceOf('C') + advanceOf('D')},
      {"A B", 0, advanceOf('A') + halfA + advanceOf('B')},
      {"!~\x7f", 0, 3 * halfA},  // below and above the font's range
      {"AB C!", TEXT_FIXED, 5 * (kCellW - 2)},
  };
  for (const Case& c : cases) EXPECT_EQ(textWidth(c.text, c.flags), c.width) << c.text;
}

TEST_F(FontTest, DrawTextPlacesGlyphsSideBySideAndSkipsMissingOnes) {
  // 'A' is drawn at 5, 'D' at 7, '!' advances the pen from 12 to 13 drawing nothing, and 'B' is
  // drawn at 13.
  drawText(5, 3, "AD!B", 0, ink, -1);
  EXPECT_EQ(actualScreen(), expectedScreen("AD!B", 5, 3));
}

TEST_F(FontTest, CentredTextStartsHalfItsWidthToTheLeft) {
  const std::string text = "ABCDa";
  // 2 + 3 + 4 + 5 + 2 = 16, since 'a' is 32 past 'A' and so has width 1.
  const int width = textWidth(text.c_str(), 0);
  drawText(40, 10, text.c_str(), TEXT_CENTRE, ink, -1);
  // Half of 16 puts the text's left edge at 32.
  EXPECT_EQ(actualScreen(), expectedScreen(text, 40 - width / 2, 10));
}

TEST_F(FontTest, SilhouetteTextTakesTheColour) {
  const Colour red = packRgb(255, 0, 0);
  drawText(2, 2, "B", TEXT_SILHOUETTE, red, -1);
  // 'B' is 2 pixels wide, so drawn at (2, 2) its bar covers x 3 to 4 and y 3 to 7.
  EXPECT_EQ(screenAt(3, 3), red);
  EXPECT_EQ(screenAt(4, 7), red);
  // The pixel just right of the bar stays ground.
  EXPECT_EQ(screenAt(5, 3), ground);
}

TEST_F(FontTest, GlyphModeIsTheFirstOfTintSilhouetteTintedBlend) {
  const Colour red = packRgb(255, 0, 0);
  auto drawn = [red](uint8_t flags) {
    // Each call refills the screen first, so every result starts from the same ground.
    fillImage(0, packRgb(40, 120, 200), 0);
    drawText(2, 2, "BD", flags, red, 40);
    return actualScreen();
  };
  struct Case {
    uint8_t flags;
    uint8_t winner;
  };
  // Each case drops the previous winner, so the three show that tint beats silhouette, tinted and
  // blend, silhouette beats tinted and blend, and tinted beats blend.
  const Case cases[] = {{TEXT_TINT | TEXT_SILHOUETTE | TEXT_TINTED | TEXT_BLEND, TEXT_TINT},
                        {TEXT_SILHOUETTE | TEXT_TINTED | TEXT_BLEND, TEXT_SILHOUETTE},
                        {TEXT_TINTED | TEXT_BLEND, TEXT_TINTED}};
  for (const Case& c : cases) EXPECT_EQ(drawn(c.flags), drawn(c.winner)) << int(c.flags);
  // The four modes really differ on this picture, so the comparisons above can fail.
  const std::vector<std::vector<Colour>> single = {drawn(TEXT_TINT), drawn(TEXT_SILHOUETTE), drawn(TEXT_TINTED),
                                                   drawn(TEXT_BLEND), drawn(0)};
  // All five results, plain drawing included, are compared pair by pair.
  for (size_t a = 0; a < single.size(); ++a) {
    for (size_t b = a + 1; b < single.size(); ++b) EXPECT_NE(single[a], single[b]) << a << " " << b;
  }
}

TEST_F(FontTest, TintShadowDarkensTheGroundDownAndRightOfTheGlyph) {
  // The shadow size comes from 'e': advance 2, so one copy at offset 1.
  drawText(10, 10, "A", TEXT_SHADOW, ink, -1);
  // 'A' has width 1, so its bar is the column x = 11, y 11 to 15.
  EXPECT_EQ(screenAt(11, 11), ink);
  uint8_t r, g, b, gr, gg, gb;
  unpackRgb(screenAt(12, 16), r, g, b);  // under the shifted glyph only
  unpackRgb(ground, gr, gg, gb);
  // Only green and blue are checked, against the ground's 120 and 200.
  EXPECT_LT(b, gb);
  EXPECT_LT(g, gg);
  EXPECT_EQ(screenAt(13, 16), ground);  // beyond the shadow
}

TEST_F(FontTest, WrappingKeepsLinesOfExactlyMaxWidthAndBreaksOneBelow) {
  const char* text = "AB CD BA";
  // "AB CD" is 2 + 3 + 1 + 4 + 5 = 15 pixels; the whole text is 15 + 1 + 3 + 2 = 21.
  const int twoWords = textWidth("AB CD", 0);
  const int all = textWidth(text, 0);
  struct Case {
    int maxWidth;
    int lines;
  };
  // 21 fits one line; 20 breaks before "BA"; 15 keeps "AB CD" at exactly the width; 14 gives each
  // word a line; at 1 every word is overlong and still takes just one line.
  for (const Case c : {Case{all, 1}, Case{all - 1, 2}, Case{twoWords, 2}, Case{twoWords - 1, 3}, Case{1, 3}}) {
    SCOPED_TRACE(c.maxWidth);
    // Measure-only returns the height the drawing would take, lines times the line height of 8.
    EXPECT_EQ(drawTextWrapped(0, 0, uint16_t(c.maxWidth), text, TEXT_MEASURE_ONLY, ink, -1), c.lines * kCellH);
  }
  // Empty text takes no lines and returns 0.
  EXPECT_EQ(drawTextWrapped(0, 0, 50, "", 0, ink, -1), 0);
}

TEST_F(FontTest, WrappedLinesAreDrawnOneBelowTheOther) {
  const int twoWords = textWidth("AB CD", 0);
  EXPECT_EQ(drawTextWrapped(4, 2, uint16_t(twoWords), "AB CD BA", 0, ink, -1), 2 * kCellH);
  std::vector<Colour> expected = expectedScreen("AB CD", 4, 2);
  // The second line starts one line height, 8 pixels, below the first.
  const std::vector<Colour> second = expectedScreen("BA", 4, 2 + kCellH);
  for (size_t i = 0; i < expected.size(); ++i) {
    // Only the second line's ink is merged, since both expected screens are ground everywhere
    // else.
    if (second[i] == ink) expected[i] = ink;
  }
  EXPECT_EQ(actualScreen(), expected);
}

TEST_F(FontTest, AnOverlongWordStandsAloneAndTheNextWordStartsANewLine) {
  // "ABCDABCD" is wider than 10 pixels; "A" fits.
  EXPECT_EQ(drawTextWrapped(0, 0, 10, "ABCDABCD A", 0, ink, -1), 2 * kCellH);
  EXPECT_EQ(screenAt(1, 1 + kCellH), ink);  // the 'A' on the second line
  // A short word before an overlong one keeps its own line too, giving three lines: "A", the long
  // word, "A".
  EXPECT_EQ(drawTextWrapped(0, 0, 10, "A ABCDABCD A", TEXT_MEASURE_ONLY, ink, -1), 3 * kCellH);
}

TEST_F(FontTest, MeasureOnlyReturnsTheDrawingHeightAndChangesNoPixel) {
  const char* text = "ABC DAB CCA BB DDDD A";
  for (uint8_t flags : {uint8_t(0), uint8_t(TEXT_CENTRE)}) {
    const std::vector<uint8_t> before = screenBytes();
    // The same wrapping is measured first, for left-aligned and centred text alike.
    const int measured = drawTextWrapped(3, 1, 24, text, uint8_t(flags | TEXT_MEASURE_ONLY), ink, -1);
    EXPECT_EQ(screenBytes(), before);
    const int drawn = drawTextWrapped(3, 1, 24, text, flags, ink, -1);
    // Measuring and drawing agree on the height.
    EXPECT_EQ(measured, drawn);
    EXPECT_GT(drawn, kCellH);
    // The real draw does change pixels, so the unchanged screen above is down to measure-only.
    EXPECT_NE(screenBytes(), before);
  }
}

TEST_F(FontTest, CentredWrappingCentresEveryLineInTheBox) {
  drawTextWrapped(10, 0, 40, "AB", TEXT_CENTRE, ink, -1);
  const int width = textWidth("AB", 0);
  // The box's centre is 10 + 40 / 2 = 30 and "AB" is 5 wide, so the text starts at 30 - 2 = 28.
  EXPECT_EQ(actualScreen(), expectedScreen("AB", 10 + 20 - width / 2, 0));
}

TEST_F(FontTest, VeryLongWordsAreCutIntoLinesThatFitTheLineBuffer) {
  const std::string word(3000, 'A');
  // 3000 'A's are 6000 pixels, so width alone would give far more than three lines at 30; the word
  // is cut by the line buffer's length instead.
  EXPECT_EQ(drawTextWrapped(0, 0, 30, word.c_str(), TEXT_MEASURE_ONLY, ink, -1), 3 * kCellH);
  const std::string words = std::string(1022, 'A') + " BB";
  // 1022 'A's, a space and "BB" are 1025 characters but only 2044 + 1 + 6 = 2051 pixels, well
  // under 60000, so the break comes from the buffer's length alone.
  EXPECT_EQ(drawTextWrapped(0, 0, 60000, words.c_str(), TEXT_MEASURE_ONLY, ink, -1), 2 * kCellH);
}

TEST_F(FontTest, FontSelectionAndDefinitionEdges) {
  selectFont(3);  // only fonts 0 to 2 exist
  // The out-of-range selection leaves font 0 selected.
  EXPECT_EQ(currentFont()->firstGlyphSlot, 1200 - 256);
  selectFont(2);
  EXPECT_EQ(currentFont()->firstGlyphSlot, 1200 - 3 * 256);
  // Font 2 was never defined, so widths and heights are 0.
  EXPECT_EQ(textWidth("AB", 0), 0);  // not loaded
  EXPECT_EQ(lineHeight(), 0);
  // A last character before the first makes no font.
  defineFont(kSheet, 0, 0, kCellW, kCellH, kCellsPerRow, 'z', 'a', 0, 10, colourBlack());
  EXPECT_FALSE(currentFont()->loaded);
  // Slot 77 holds no image, so there is no sheet to cut.
  defineFont(77, 0, 0, kCellW, kCellH, kCellsPerRow, kFirst, kLast, 0, 10, colourBlack());
  EXPECT_FALSE(currentFont()->loaded);
  // Cells past the sheet's bottom give empty glyphs with advance 1.
  defineFont(kSheet, 0, 0, kCellW, kCellH, kCellsPerRow, kFirst, 200, 0, 10, colourBlack());
  EXPECT_TRUE(currentFont()->loaded);
  // Index 130 is character 195, whose cell lies in row 13 of a sheet with four rows.
  EXPECT_EQ(currentFont()->advance[130], 1);
  EXPECT_FALSE(isImageValid(uint32_t(currentFont()->firstGlyphSlot + 130)));
}

// Found by fuzzing the cuts: a font redefined over soft-edged glyphs with
// cells that cannot be cut frees their pixels but keeps their masks
// (freeImage keeps a mask). Such a glyph must never be drawn, and the next
// cut into its slot must replace the stale mask.
TEST_F(FontTest, FailedRedefinitionOverMaskedGlyphsDrawsNothingAndRecovers) {
  // Soft-edged cuts give each glyph slot a mask.
  defineFont(kSheet, 0, 0, kCellW, kCellH, kCellsPerRow, kFirst, kLast, CUT_SOFT_EDGE, 10, colourBlack());
  const uint32_t glyphA = uint32_t(currentFont()->firstGlyphSlot);
  ASSERT_NE(imageSlotRecord(glyphA)->mask, nullptr);
  // A cell height of 0 cannot be cut, so the redefinition fails over the masked glyphs.
  defineFont(kSheet, 0, 0, kCellW, 0, kCellsPerRow, kFirst, kLast, CUT_SOFT_EDGE, 10, colourBlack());
  EXPECT_FALSE(isImageValid(glyphA));
  const std::vector<uint8_t> before = screenBytes();
  // Nothing may be drawn in plain, silhouette, shadow or tint mode.
  for (uint8_t flags : {uint8_t(0), TEXT_SILHOUETTE, TEXT_SHADOW, TEXT_TINT}) drawText(2, 2, "ABCe", flags, ink, 50);
  EXPECT_EQ(screenBytes(), before);
  defineFont(kSheet, 0, 0, kCellW, kCellH, kCellsPerRow, kFirst, kLast, 0, 10, colourBlack());
  const ImageSlot* glyph = imageSlot(glyphA);
  ASSERT_NE(glyph, nullptr);
  // The new plain cut replaced the stale mask instead of keeping it.
  EXPECT_EQ(glyph->mask, nullptr);
  // Colour 0 still matches the white bars of expectedScreen, so plain drawing takes its pixels
  // from the glyphs, not from the colour argument.
  drawText(2, 2, "ABCe", 0, 0, -1);
  EXPECT_EQ(actualScreen(), expectedScreen("ABCe", 2, 2));
}

TEST_F(FontTest, ZeroCellsPerRowKeepsEveryGlyphInTheFirstRow) {
  // The first sheet row holds 'A' to 'J'; with no row length the cells never wrap.
  defineFont(kSheet, 0, 0, kCellW, kCellH, 0, kFirst, kFirst + kCellsPerRow - 1, 0, 10, colourBlack());
  const Font* font = currentFont();
  ASSERT_TRUE(font->loaded);
  // With no row length every cell sits in the first row, so the first ten advances are those of
  // 'A' to 'J'.
  for (int i = 0; i < kCellsPerRow; ++i) EXPECT_EQ(font->advance[i], advanceOf(uint8_t(kFirst + i))) << i;
}

TEST(FontTableTest, TextOperationsDoNothingWithoutATable) {
  // Not a fixture test: the reset removes any tables, so no font or image table exists.
  gfxtest::resetGraphicsCore();
  EXPECT_EQ(textWidth("abc", 0), 0);
  EXPECT_EQ(lineHeight(), 0);
  EXPECT_EQ(drawTextWrapped(0, 0, 100, "abc", 0, 0, -1), 0);
  drawText(0, 0, "abc", 0, 0, -1);
  // The font count can be set without a table and reads back as set.
  EXPECT_EQ(setFontCount(5), 5u);
  EXPECT_EQ(fontCount(), 5u);
  // Leaves the core reset for the tests that follow.
  gfxtest::resetGraphicsCore();
}

}  // namespace
