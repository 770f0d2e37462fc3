/*
 * Shows the four instruction pages from the constant table kPages inside a message box, with "<",
 * ">" and "Back" buttons. instructionsEnter defines the buttons and opens page 0; each
 * instructionsFrame then redraws the whole screen from instructions.page and only afterwards acts
 * on a released button, so a page turned in one frame first appears in the next. turnPage and
 * setPageButtons keep the fading of "<" and ">" in step with the page index.
 */
#include "shell/instructions_screen.h"

#include <cstdio>

#include "game/game_sounds.h"
#include "game/playfield.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "shell/buttons.h"
#include "shell/front_end.h"
#include "shell/screen_manager.h"

namespace meadowlex {

using namespace tarsel;

// ---- constants ----

namespace {

// Slot numbers passed to defineButton and matched against releasedButton in instructionsFrame.
enum InstructionSlot : int { SLOT_PREVIOUS = 0, SLOT_BACK = 1, SLOT_NEXT = 2 };

constexpr int kPageButtonInset = 30;
constexpr int kPageButtonTop = 20;
constexpr int kPageButtonTiles = 2;
constexpr int kBackTiles = 4;
constexpr int kBackLift = 40;
constexpr int kHeadingTop = 25;
constexpr int kBoxColumns = 19;
constexpr int kBoxRows = 14;
constexpr uint8_t kTextFlags = TEXT_CENTRE | TEXT_SHADOW;
// A text of width 0 spans the layout less a margin of 8 pixels each side.
constexpr int kFullWidth = 0;
constexpr int kFullWidthMargin = 16;

// ---- types ----

struct PageText {
  // Left edge, passed unchanged to drawTextWrapped; unlike y it is never scaled.
  int x;
  int y;
  bool scaledY;  // y is multiplied by the layout scale
  // Wrap width in pixels, or kFullWidth to follow the layout's width.
  int width;
  const char* text;
};

struct PagePicture {
  uint32_t sprite;
  int x;
  int y;
};

struct Page {
  // Only the first textCount entries are drawn; the rest of the array stays zero-initialised.
  PageText texts[8];
  int textCount;
  PagePicture pictures[2];
  int pictureCount;
};

// Each textCount and pictureCount must equal the number of entries written before it, because
// drawPage reads exactly that many. Pages without pictures give {} and a count of 0.
constexpr Page kPages[kInstructionPages] = {
    {{{8, 70, false, 120, "Tap adjacent letters to link them. Find the hidden words to complete a level!"},
      {8, 160, false, 120,
       "Tap the last letter again or tap the word bar (bottom of screen) to complete a word! "}},
     2,
     {{SPRITE_PICTURE_BOARD, 140, 80}, {SPRITE_PICTURE_WORD_BAR, 140, 180}},
     2},
    {{{8, 80, false, 120, "Locate all the hidden words before the time runs out!"},
      {8, 160, false, 120, "Make bonus points and extra time by finding extra words!"}},
     2,
     {{SPRITE_PICTURE_WORD_BAR, 140, 80}, {SPRITE_PICTURE_WORD_LIST, 140, 150}},
     2},
    {{{30, 60, true, 180, "Skip levels by finding all the words in the shortest time!"},
      {30, 110, true, 180, "You'll also get extra bonus points for skipping levels!"}},
     2,
     {},
     0},
    {{{8, 78, false, kFullWidth, "Controls..."},
      {8, 90, false, kFullWidth, "Stylus: Select Letters"},
      {8, 102, false, kFullWidth, "Tap Word Bar: Finish Word"},
      {8, 114, false, kFullWidth, "Tap Score Bar: In-Game Menu"},
      {8, 142, false, kFullWidth, "PDA Buttons..."},
      {8, 154, false, kFullWidth, "Contacts: Undo"},
      {8, 166, false, kFullWidth, "Mail: Pause"},
      {8, 178, false, kFullWidth, "iTask: Menu"}},
     8,
     {},
     0},
};

// ---- module state ----

struct InstructionsState {
  // Index into kPages, kept within 0 to kInstructionPages - 1 by turnPage.
  int page;
};
InstructionsState instructions{0};

// ---- internal helpers ----

void drawPage(const Page& page, const ScreenLayout& layout) {
  for (int i = 0; i < page.textCount; ++i) {
    const PageText& text = page.texts[i];
    // For example, a layout 240 pixels wide gives the full-width texts a wrap width of 224.
    const int width = text.width == kFullWidth ? layout.width - kFullWidthMargin : text.width;
    // Only the third page's texts set scaledY; the other pages use fixed y positions.
    const int y = text.scaledY ? text.y * layout.scale : text.y;
    drawTextWrapped(text.x, y, static_cast<uint16_t>(width), text.text, kTextFlags, colourWhite(), -1);
  }
  for (int i = 0; i < page.pictureCount; ++i) {
    const PagePicture& picture = page.pictures[i];
    drawImage(picture.sprite, picture.x, picture.y, DRAW_OPAQUE, colourWhite(), -1);
  }
}

// "<" works on every page but the first and ">" on every page but the last.
// (Changing them only when an end is reached would leave "<" disabled on the
// second and third pages, with no way back but to the last page.)
void setPageButtons() {
  // Runs on entry and after every turn, so both buttons always match the current page.
  setButtonFlags(SLOT_PREVIOUS, instructions.page > 0 ? BUTTON_SHOWN : kButtonFaded);
  setButtonFlags(SLOT_NEXT, instructions.page < kInstructionPages - 1 ? BUTTON_SHOWN : kButtonFaded);
}

// Turns by step (-1 or +1) when a page lies that way.
void turnPage(int step) {
  const int next = instructions.page + step;
  // Ignoring a step that would leave the table keeps kPages from being indexed out of range, even
  // if a faded button still reports a release.
  if (next < 0 || next >= kInstructionPages) return;
  // The transition starts before the page index changes.
  startTransition();
  instructions.page = next;
  setPageButtons();
  playGameSound(SOUND_PAGE_TURN, 0);
}

}  // namespace

// ---- operations ----

bool instructionsEnter(uint8_t) {
  const ScreenLayout layout = screenLayout();
  const int s = layout.scale;
  // "<" is defined as shown but faded straight away by the setPageButtons call below, since the
  // page is reset to 0.
  defineButton(SLOT_PREVIOUS, kPageButtonInset * s, kPageButtonTop * s, kPageButtonTiles, "<", BUTTON_SHOWN);
  defineButton(SLOT_NEXT, layout.width - kPageButtonInset * s, kPageButtonTop * s, kPageButtonTiles, ">",
               BUTTON_SHOWN);
  defineButton(SLOT_BACK, layout.width / 2, layout.height - kBackLift * s, kBackTiles, "Back", BUTTON_SHOWN);
  instructions.page = 0;
  setPageButtons();
  return true;
}

void instructionsFrame() {
  const ScreenLayout layout = screenLayout();
  drawFrontEndBackground();
  drawMessageBox(kBoxColumns, kBoxRows, 0, 0);
  char heading[32];
  // The largest heading, "Instructions (4/4)", fits easily in the 32-byte buffer.
  std::snprintf(heading, sizeof heading, "Instructions (%d/%d)", instructions.page + 1, kInstructionPages);
  drawHeading(kHeadingTop * layout.scale, heading);
  drawPage(kPages[instructions.page], layout);
  // Drawing comes before this check, so the page drawn this frame is still the old one.
  switch (releasedButton(updateButtons())) {
    case SLOT_PREVIOUS:
      turnPage(-1);
      break;
    case SLOT_NEXT:
      turnPage(+1);
      break;
    case SLOT_BACK:
      startTransition();
      gotoTitle(0);
      playGameSound(SOUND_SEL1, 0);
      break;
    default:
      break;
  }
}

int instructionPage() { return instructions.page; }

}  // namespace meadowlex
