// The hidden-word list under the board: one slot per hidden word, three to a
// row, each word shown as dashes with its revealed letters. While letters are
// selected, the words the selection could still be show it in yellow with a
// blinking cursor and the others go blank. A found (or revealed) word shows
// in full and drops off the bottom of the screen.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/application.h"
#include "game/assets.h"
#include "game/playfield.h"
#include "game/playfield_parts.h"

namespace meadowlex {

namespace {

// --- constants ---

constexpr int kSlotsPerRow = 3;
constexpr int kSlotPitch = 78;
constexpr int kOddRowShift = 4;
constexpr int kRowPitch = 16;
constexpr int kShortListTop = 269;  // under 4 words
constexpr int kListTop = 264;
constexpr int kSpacedListLimit = 7;  // under 7 words the rows are 4 pixels further apart
constexpr int kSpacedRowExtra = 4;
constexpr int kSpacedListDrop = 5;
constexpr int kSlotBackgroundX = 2;
constexpr int kTextCentre = 38;
constexpr int kTextTop = 4;
constexpr float kSlant = 0.4f;  // each character sits this much lower than the one before
constexpr int kFlyOffEnd = 528;
constexpr int kFlyOffTopSpeed = 25;
constexpr uint32_t kCursorBlinkMs = 500;
constexpr const char* kCursor = "_";

// --- types ---

// What a slot shows this frame.
struct SlotText {
  char text[kWordTextCapacity];
  int length;
  bool candidate;    // shows the selection in yellow and the cursor
  int selected;      // selected letters shown at the front
  bool revealed[kWordTextCapacity];
};

// --- internal helpers ---

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

SlotText hiddenSlotText(const GameState& game, int k, bool lettersShown) {
  SlotText slot{};
  slot.length = wordTextLength(game, k);
  std::fill(slot.text, slot.text + slot.length, '-');
  if (lettersShown) {
    for (const int16_t hint : game.wordHints[k]) {
      if (hint < 0 || hint >= slot.length) continue;
      slot.text[hint] = upper(game.wordText[k][hint]);
      slot.revealed[hint] = true;
    }
  }
  if (game.selectionLength > 0 && game.wordCandidate[k] != 0) {
    slot.candidate = true;
    slot.selected = std::min(static_cast<int>(strnlen(game.currentText, kWordTextCapacity - 1)), slot.length);
    for (int i = 0; i < slot.selected; ++i) slot.text[i] = upper(game.currentText[i]);
  }
  return slot;
}

SlotText flyingSlotText(const GameState& game, int k) {
  SlotText slot{};
  slot.length = wordTextLength(game, k);
  for (int i = 0; i < slot.length; ++i) slot.text[i] = upper(game.wordText[k][i]);
  return slot;
}

// The characters one by one, centred on the slot and slanting downwards.
void drawSlotText(const SlotText& slot, ScreenPoint at) {
  int x = at.x + kTextCentre - tarsel::textWidth(slot.text, 0) / 2;
  const bool cursorOn = (tarsel::elapsedMs() / kCursorBlinkMs) % 2 == 0;
  for (int i = 0; i <= slot.length; ++i) {
    const int y = at.y + kTextTop + static_cast<int>(kSlant * static_cast<float>(i));
    if (slot.candidate && i == slot.selected && cursorOn) {
      tarsel::drawText(x, y, kCursor, tarsel::TEXT_SHADOW, tarsel::colourWhite(), -1);
    }
    if (i == slot.length) break;
    const char one[2] = {slot.text[i], 0};
    if (slot.candidate && i < slot.selected && !slot.revealed[i]) {
      tarsel::drawText(x, y, one, tarsel::TEXT_SILHOUETTE | tarsel::TEXT_SHADOW, tarsel::packRgb(255, 255, 80), -1);
    } else {
      tarsel::drawText(x, y, one, tarsel::TEXT_SHADOW, tarsel::colourWhite(), -1);
    }
    x += tarsel::textWidth(one, 0);
  }
}

void drawSlot(const GameState& game, int k, bool lettersShown) {
  const bool flying = game.wordState[k] > 0;
  ScreenPoint at = wordSlotPosition(k, game.hiddenTotal);
  if (flying) at.y += game.wordState[k] / 2;
  tarsel::drawImage(SPRITE_WORD_SLOT, at.x + kSlotBackgroundX, at.y, tarsel::DRAW_ALPHA, tarsel::colourWhite(), -1);
  if (flying) {
    drawSlotText(flyingSlotText(game, k), at);
    return;
  }
  const SlotText slot = hiddenSlotText(game, k, lettersShown);
  if (game.selectionLength > 0 && !slot.candidate) return;  // the selection cannot be this word
  drawSlotText(slot, at);
}

// A flying word falls faster and faster; past the end its slot is emptied.
void flyOffStep(GameState& game, int k) {
  int16_t& state = game.wordState[k];
  state = static_cast<int16_t>(state + std::max(1, std::min(kFlyOffTopSpeed, state / 5) + 1));
  if (state <= kFlyOffEnd) return;
  state = WORD_EMPTY;
  std::memset(game.wordText[k], 0, sizeof game.wordText[k]);
}

}  // namespace

// --- operations ---

ScreenPoint wordSlotPosition(int k, int hiddenTotal) {
  const int row = k / kSlotsPerRow;
  const int column = k % kSlotsPerRow;
  const int x = kSlotPitch * column - (row % 2 == 1 ? kOddRowShift : 0);
  int y = kRowPitch * row + (hiddenTotal < 4 ? kShortListTop : kListTop);
  if (hiddenTotal < kSpacedListLimit) y += kSpacedRowExtra * row + kSpacedListDrop;
  return {x, y};
}

namespace playfield {

void drawWordList(bool lettersShown) {
  GameState& game = gameState();
  const int total = std::clamp<int>(game.hiddenTotal, 0, kMaxHiddenWords);
  for (int k = 0; k < total; ++k) {
    if (game.wordState[k] == WORD_HIDDEN) drawSlot(game, k, lettersShown);
  }
  for (int k = 0; k < total; ++k) {
    if (game.wordState[k] <= 0) continue;
    drawSlot(game, k, lettersShown);
    flyOffStep(game, k);
  }
}

}  // namespace playfield

}  // namespace meadowlex
