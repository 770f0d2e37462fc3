/*
 * Builds the review pictures. It cuts every sprite and glyph out of the painted sheets into one
 * Review, then writes a labelled contact sheet and three composed screens (play, title and
 * instructions) into the folder. Each screen is painted into a 240x320 software Frame in the
 * game's draw order and magnified into a Cairo canvas only when written. Draw order inside each
 * scene matters, because later calls paint over earlier ones with no depth test.
 */
#include "review.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "review_sprites.h"
#include "shapes.h"

namespace meadowlex::art {

// ---- constants ----

namespace {

// Each contact-sheet cell pixel becomes a 3x3 square, so a 10x10 sprite fills a 42x42 area plus
// its label strip.
constexpr int kContactZoom = 3;
// Width of the contact canvas; a cell that would cross it starts a new row.
constexpr int kContactWidth = 1400;
// Scene frames are written at three times their size, so 240x320 becomes 720x960.
constexpr int kSceneZoom = 3;
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

// ---- types ----

struct Review {
  // Sprites from all cut sheets, keyed by sprite id; a later sheet's run with the same id replaces
  // the earlier cut.
  SpriteSet sprites;
  // Game-font glyphs keyed by character code, kept apart from the sprite ids.
  SpriteSet glyphs;
  // The desktop sheet copied whole, with origin 0, so scenes can paint it as a backdrop.
  CutSprite desktop;
};

// ---- internal helpers ----

CutSprite wholeSheet(const Sheet& sheet) {
  // Copies the sheet row by row into a sprite with no mask and origin 0.
  CutSprite s;
  s.width = sheet.width;
  s.height = sheet.height;
  for (int y = 0; y < sheet.height; ++y) {
    for (int x = 0; x < sheet.width; ++x) s.pixels.push_back(sheet.at(x, y));
  }
  return s;
}

// Rows [top, top + rows) of a sprite, as their own sprite placed at its top-left.
CutSprite rowsOf(const CutSprite& s, int top, int rows, int columns) {
  CutSprite part;
  // Columns are clipped to the sprite's width, but rows are not, so callers must keep top + rows
  // within the sprite's height.
  part.width = std::min(columns, s.width);
  part.height = rows;
  for (int y = top; y < top + rows; ++y) {
    for (int x = 0; x < part.width; ++x) part.pixels.push_back(s.pixels[static_cast<size_t>(y) * s.width + x]);
  }
  return part;
}

// Paints each frame pixel as a filled zoom-by-zoom square, then returns writePng's result.
bool writeFrame(const Frame& frame, int zoom, const std::string& path) {
  Canvas canvas(frame.width() * zoom, frame.height() * zoom);
  cairo_t* cr = canvas.cr();
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      setColour(cr, frame.at(x, y));
      cairo_rectangle(cr, x * zoom, y * zoom, zoom, zoom);
      cairo_fill(cr);
    }
  }
  return writePng(canvas, path.c_str());
}

// One contact cell: the sprite drawn as the game draws it, on a checker.
Frame contactCell(const CutSprite& s, bool maskOnly) {
  // A 2-pixel margin on every side; drawing at 2 + origin cancels the origin subtraction in Frame,
  // so the crop always lands at (2, 2).
  Frame cell(s.width + 4, s.height + 4);
  for (int y = 0; y < cell.height(); ++y) {
    CutSprite dot;
    dot.width = cell.width();
    dot.height = 1;
    for (int x = 0; x < cell.width(); ++x) {
      // Alternating 4x4 grey squares, laid one opaque single-row sprite at a time.
      dot.pixels.push_back(((x / 4 + y / 4) % 2) ? Rgb{150, 160, 150} : Rgb{110, 120, 110});
    }
    cell.draw(dot, 0, y, true);
  }
  const int x = 2 + s.originX, y = 2 + s.originY;
  // Mask-only sprites hold black colour pixels, so they are shown as a white silhouette of their
  // mask; masked sprites mix by the mask; the rest are keyed copies.
  if (maskOnly) cell.drawAlpha(s, x, y, 100, &kWhite);
  else if (!s.mask.empty()) cell.drawAlpha(s, x, y, 100);
  else cell.draw(s, x, y);
  return cell;
}

bool writeContactSheet(const Review& review, const std::string& path) {
  // The canvas has a fixed height of 1900; cells placed below it are not shown.
  Canvas canvas(kContactWidth, 1900);
  cairo_t* cr = canvas.cr();
  cairo_set_source_rgb(cr, 0.2, 0.22, 0.2);
  cairo_paint(cr);
  useBoldFont(cr, 12);
  int x = 8, y = 8, rowHeight = 0;
  // std::map walks ids in ascending order, so cells appear sorted by id.
  for (const auto& [id, s] : review.sprites) {
    const auto sprite = static_cast<uint32_t>(id);
    // These ids are drawn as mask silhouettes in the contact sheet.
    const bool maskOnly = sprite == SPRITE_TITLE_STRIP || sprite == SPRITE_LETTER_SHADOW ||
                          (sprite >= SPRITE_MESSAGE_BOX && sprite < SPRITE_MESSAGE_BOX + kMessageBoxParts);
    const Frame cell = contactCell(s, maskOnly);
    // The extra 16 pixels are the label strip under the cell; for a 10x10 sprite, w = 42 and h =
    // 58.
    const int w = cell.width() * kContactZoom, h = cell.height() * kContactZoom + 16;
    // Wraps to a new row when the cell would pass the right edge; rows are spaced by the tallest
    // cell seen in the row so far.
    if (x + w > kContactWidth) {
      x = 8;
      y += rowHeight + 8;
      rowHeight = 0;
    }
    for (int py = 0; py < cell.height(); ++py) {
      for (int px = 0; px < cell.width(); ++px) {
        setColour(cr, cell.at(px, py));
        cairo_rectangle(cr, x + px * kContactZoom, y + py * kContactZoom, kContactZoom, kContactZoom);
        cairo_fill(cr);
      }
    }
    // The label reads as the id followed by the cropped size, for example "12 (10x10)".
    const std::string label = std::to_string(id) + " (" + std::to_string(s.width) + "x" + std::to_string(s.height) + ")";
    cairo_move_to(cr, x, y + h - 3);
    cairo_set_source_rgb(cr, 1, 1, 0.8);
    cairo_show_text(cr, label.c_str());
    // Advances at least 80 pixels so a label under a narrow cell does not run into the next one.
    x += std::max(w, 80) + 8;
    rowHeight = std::max(rowHeight, h);
  }
  return writePng(canvas, path.c_str());
}

// Paints 234 opaque rows from y = 30 to y = 263, going from (90, 160, 235) at the top to (200,
// 235, 245) at the bottom.
void drawSky(Frame& frame) {
  for (int i = 0; i < 234; ++i) {
    const double t = i / 233.0;
    CutSprite line;
    line.width = 240;
    line.height = 1;
    const Rgb c{static_cast<uint8_t>(90 + 110 * t), static_cast<uint8_t>(160 + 75 * t), static_cast<uint8_t>(235 + 10 * t)};
    line.pixels.assign(240, c);
    frame.draw(line, 0, 30 + i, true);
  }
}

// Board cells sit on a 52-pixel grid, with each row shifted 3 pixels left; for example, baseX(1,
// 2) = 70 and baseY(2) = 139.
int baseX(int x, int y) { return x * 52 + 8 + 24 - 3 * y - 8; }
int baseY(int y) { return y * 52 + 8 + 27; }

void drawStem(Frame& frame, const Review& r, int x, int y) {
  const int by = baseY(y);
  // Leaves out the stem when the flower base is too low for one.
  if (by + 21 >= 256) return;
  // Stems are built from the bottom at y = 256 upward in 8-pixel segments, and shift is added to x
  // at each step so the stem leans under its flower; for row 0, by = 35, which gives 25 segments,
  // each shifted by -0.64 pixels.
  const int segments = (234 - by) / 8 + 1;
  const float shift = (8.0f * y - 16) / ((235 - by) * 0.125f);
  float sx = static_cast<float>(baseX(x, y) + 33 - 8 * y);
  for (int k = 0; k < segments; ++k, sx += shift) frame.draw(r.sprites.at(SPRITE_STEM), static_cast<int>(sx), 256 - 8 * k, true);
}

void drawFlower(Frame& frame, const Review& r, int x, int y, char letter, int uses, bool selected) {
  const int bx = baseX(x, y), by = baseY(y);
  frame.draw(r.sprites.at(SPRITE_PETAL_RING), bx - 11, by - 11);
  // Centre sprite by use count: uses 1 to 5 pick parts 0 to 4, and any higher count stays at part
  // 4.
  frame.draw(r.sprites.at(SPRITE_FLOWER_CENTRE + std::min(uses - 1, 4)), bx, by);
  const CutSprite& glyph = r.sprites.at(letter + kLetterSpriteOffset);
  // Letter glyphs are centred 21 pixels right of and below the flower base.
  const int lx = bx - glyph.width / 2 + 21, ly = by - glyph.height / 2 + 21;
  // Selected flowers get a dark offset shadow under the letter and then two glow passes, the first
  // tinted and the second in the sprite's own colours 2 pixels up and left.
  if (selected) {
    const Rgb shadowColour{20, 20, 40};
    frame.drawAlpha(glyph, lx + 2, ly + 2, 100, &shadowColour);
  }
  frame.drawAlpha(glyph, lx, ly, 100);
  if (selected) {
    const Rgb glowColour{150, 150, 96};
    frame.drawAlpha(r.sprites.at(SPRITE_GLOW), bx, by, 100, &glowColour);
    frame.drawAlpha(r.sprites.at(SPRITE_GLOW), bx - 2, by - 2, 100);
  }
}

void drawWordList(Frame& frame, const Review& r) {
  // Shown word placeholders: six slots laid out in two rows of three.
  static const char* const kShown[] = {"ST--", "---", "S----", "-----", "----", "---"};
  for (int k = 0; k < 6; ++k) {
    const int row = k / 3, column = k % 3;
    // Slots are 78 pixels apart, with the second row shifted 4 pixels left; the rows fall at y =
    // 269 and y = 289.
    const int x = 78 * column - (row % 2 ? 4 : 0), y = 16 * row + 264 + 4 * row + 5;
    frame.drawAlpha(r.sprites.at(SPRITE_WORD_SLOT), x + 2, y, 100);
    const int width = frame.textWidth(r.glyphs, kShown[k]);
    // Centres the word on the slot's midpoint, 38 pixels in from its left edge.
    int cx = x + 38 - width / 2;
    for (int i = 0; kShown[k][i] != 0; ++i) {
      const char one[2] = {kShown[k][i], 0};
      // Letters are drawn one at a time so each can drop by 0.4 * i truncated; the fourth letter
      // (i = 3) sits 1 pixel lower.
      frame.text(r.glyphs, cx, y + 4 + static_cast<int>(0.4 * i), one, false, true);
      cx += frame.textWidth(r.glyphs, one);
    }
  }
}

// Draw order: desktop, sky, every stem, then every flower over the stems, then links. The
// desktop's lower rows are then repainted over stem ends, and the bars, texts, word list and
// petals go on top.
Frame playScene(const Review& r) {
  Frame frame(240, 320);
  frame.draw(r.desktop, 0, 0, true);
  drawSky(frame);
  static const char* const kBoard[] = {"SEAL", "TARN", "OMEI", "DPRG"};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) drawStem(frame, r, x, y);
  }
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      // Selects S, T and A, the cells (0,0), (0,1) and (1,1) that the links join.
      const bool selected = (y == 0 && x == 0) || (y == 1 && x <= 1);
      // Board letters are lowercased ('S' becomes 's') before the glyph sprite is looked up.
      drawFlower(frame, r, x, y, static_cast<char>(kBoard[y][x] - 'A' + 'a'), 1 + (x + 2 * y) % 5, selected);
    }
  }
  // Links S -> T (down, 4) and T -> A (right, 2).
  frame.draw(r.sprites.at(SPRITE_LINK + 4), (0 * 52) / 2 + 18 + 7, 8 + (1 * 52) / 2 + 34);
  // Second link, from T to A.
  frame.draw(r.sprites.at(SPRITE_LINK + 2), (1 * 52) / 2 + 18 + 7, 8 + (2 * 52) / 2 + 34);
  // Repaints desktop rows 264 to 319 opaquely, covering the stem segments that reach below the
  // sky.
  frame.draw(rowsOf(r.desktop, 264, 56, 240), 0, 264, true);
  frame.draw(r.sprites.at(SPRITE_WORD_BAR), 73, 250);
  frame.text(r.glyphs, 120, 251, "STA", true, true);
  // Only the top 13 rows and 40 columns of the clock bar are shown.
  frame.draw(rowsOf(r.sprites.at(SPRITE_CLOCK_BAR), 0, 13, 40), 175, 8, true);
  frame.text(r.glyphs, 32, 7, "1230", true, true);
  drawWordList(frame, r);
  const Rgb petalColour{255, 220, 235};
  frame.drawAlpha(r.sprites.at(SPRITE_PETAL), 200, 120, 100, &petalColour);
  frame.drawAlpha(r.sprites.at(SPRITE_PETAL + 3), 180, 150, 100, &petalColour);
  return frame;
}

void drawBackground(Frame& frame, const Review& r) {
  // Tiles every 60 pixels in x, with 7 tiles down from y = -40, so the 320-pixel frame is covered.
  for (int x = 0; x < 240; x += 60) {
    for (int k = 0; k < 7; ++k) frame.draw(r.sprites.at(SPRITE_BACKGROUND_TILE), x, 60 * k - 40, true);
  }
  const Rgb colours[] = {{240, 200, 80}, {120, 230, 90}, {250, 140, 60}, {200, 220, 70}};
  for (int i = 0; i < 8; ++i) {
    // Spreads eight flowers across the frame; for i = 3 the flower lands at x = 80, y = 271.
    const int x = 32 * i - 16, y = (i * 97) % 300 - 20;
    frame.drawAlpha(r.sprites.at(SPRITE_FALLING_FLOWER + i % kFallingFlowerFrames), x, y, 100, &colours[i % 4]);
    frame.drawAlpha(r.sprites.at(SPRITE_PETAL + i), x + 8, y + 8, 100);
  }
}

void drawButton(Frame& frame, const Review& r, int cx, int y, int tiles, const char* label) {
  const int tw = r.sprites.at(SPRITE_BUTTON).width;
  // Centres the run of tiles on cx; the first tile uses part 0, the last part 2 and the middle
  // ones part 1, and a single tile uses part 0.
  const int left = cx - tw * tiles / 2;
  for (int k = 0; k < tiles; ++k) {
    const uint32_t tile = SPRITE_BUTTON + (k == 0 ? 0 : (k == tiles - 1 ? 2 : 1));
    // Every shadow is painted before any face, so a tile's shadow never covers its neighbour's
    // face.
    frame.drawAlpha(r.sprites.at(tile), left + tw * k + 3, y + 3, 50, &kBlack);
  }
  for (int k = 0; k < tiles; ++k) {
    const uint32_t tile = SPRITE_BUTTON + (k == 0 ? 0 : (k == tiles - 1 ? 2 : 1));
    frame.drawAlpha(r.sprites.at(tile), left + tw * k, y, 100);
  }
  frame.text(r.glyphs, cx, y + 4, label, true, true);
}

Frame titleScene(const Review& r) {
  Frame frame(240, 320);
  drawBackground(frame, r);
  const CutSprite& logo = r.sprites.at(SPRITE_LOGO);
  frame.drawAlpha(logo, 120 - logo.width / 2, 30, 100);
  static const char* const kMenu[] = {"Play Game", "High Scores", "Options", "Instructions", "Exit"};
  // Five 7-tile buttons centred on x = 120, 32 pixels apart from y = 114.
  for (int i = 0; i < 5; ++i) drawButton(frame, r, 120, 114 + 32 * i, 7, kMenu[i]);
  const CutSprite& strip = r.sprites.at(SPRITE_TITLE_STRIP);
  frame.drawAlpha(strip, 120 - strip.width / 2, 301, 75, &kWhite);
  const uint32_t version[] = {SPRITE_VERSION_V,    SPRITE_VERSION_DIGIT + 1, SPRITE_VERSION_DOT,
                              SPRITE_VERSION_DIGIT, SPRITE_VERSION_DOT,       SPRITE_VERSION_DIGIT + 1};
  // The start x is taken from the V sprite's height, as the code stands.
  int vx = 240 - 32 - r.sprites.at(SPRITE_VERSION_V).height;
  for (const uint32_t id : version) {
    frame.blend(r.sprites.at(id), vx, 8, 50);
    // A dot advances 4 pixels and every other glyph 6; each one is blended at 50 percent.
    vx += id == SPRITE_VERSION_DOT ? 4 : 6;
  }
  return frame;
}

void drawMessageBox(Frame& frame, const Review& r, int columns, int rows, int lift) {
  // Rows are stretched by 1.4 and truncated, so 10 rows become 14 tiles.
  const int tileRows = static_cast<int>(rows * 1.4);
  // Centres 16-pixel tiles on (120, 160); with 14 columns and 14 tile rows, left = 8 and top = 48.
  const int left = 120 - 8 * columns, top = 160 - 8 * tileRows - static_cast<int>(lift * 1.4);
  for (int row = 0; row < tileRows; ++row) {
    for (int column = 0; column < columns; ++column) {
      // Chooses one of nine parts: row offset 0, 3 or 6 for top, middle or bottom, plus column
      // offset 0, 1 or 2 for left, middle or right.
      const int part = (row == 0 ? 0 : row == tileRows - 1 ? 6 : 3) + (column == 0 ? 0 : column == columns - 1 ? 2 : 1);
      frame.drawAlpha(r.sprites.at(SPRITE_MESSAGE_BOX + part), left + 16 * column, top + 16 * row, 50, &kBlack);
    }
  }
}

Frame instructionsScene(const Review& r) {
  Frame frame(240, 320);
  drawBackground(frame, r);
  drawMessageBox(frame, r, 14, 10, 0);
  frame.text(r.glyphs, 120, 25, "Instructions (1/4)", true, true);
  static const char* const kLines[] = {"Tap adjacent", "letters to link", "them. Find the", "hidden words!"};
  for (int i = 0; i < 4; ++i) frame.text(r.glyphs, 8, 70 + 16 * i, kLines[i], false, true);
  frame.draw(r.sprites.at(SPRITE_PICTURE_BOARD), 140, 80, true);
  frame.draw(r.sprites.at(SPRITE_PICTURE_WORD_BAR), 140, 180, true);
  drawButton(frame, r, 120, 280, 4, "Back");
  // A line of digits and punctuation in the game font, drawn without a shadow.
  frame.text(r.glyphs, 120, 250, "0123456789 !?.,:;'()-+*/@#$%&", true, false);
  return frame;
}

}  // namespace

// ---- operations ----

bool writeReview(const PaintedSheets& sheets, const std::string& folder) {
  Review review;
  // Sprites from the three sheets share one map, so later cuts replace earlier ones with the same
  // id.
  cutRuns(sheets.graphics, kGraphicsRuns, review.sprites);
  cutRuns(sheets.logo, kLogoRuns, review.sprites);
  cutRuns(sheets.desktop, kDesktopRuns, review.sprites);
  cutGlyphs(sheets.font, review.glyphs);
  review.desktop = wholeSheet(sheets.desktop);
  // && stops at the first write that fails, so the later pictures are then not written.
  return writeContactSheet(review, folder + "/contact.png") &&
         writeFrame(playScene(review), kSceneZoom, folder + "/play.png") &&
         writeFrame(titleScene(review), kSceneZoom, folder + "/title.png") &&
         writeFrame(instructionsScene(review), kSceneZoom, folder + "/instructions.png");
}

}  // namespace meadowlex::art
