/*
 * Runs two front-end screens through enter and frame callbacks: each enter function lays out
 * buttons with defineButton, and each frame draws the screen, polls updateButtons and acts on the
 * slot that releasedButton reports. On the title, the button slot is an index into kTitleMenu,
 * whose function pointer does the work. The level choice uses ChooseLevelSlot values and either
 * stores a difficulty before the intro or resumes the saved game. The logo's hop lives in module
 * state, moves on every titleFrame, and goes back to its start values through resetTitleScreens.
 */
#include "shell/title_screens.h"

#include "app/application.h"
#include "game/game_sounds.h"
#include "game/game_state.h"
#include "game/saved_game.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "shell/buttons.h"
#include "shell/front_end.h"
#include "shell/game_version.h"
#include "shell/screen_manager.h"

namespace meadowlex {

using namespace tarsel;

// ---- constants ----

namespace {

constexpr int kMenuBandHeight = 160;  // the menu buttons share 160 pixels
constexpr int kMenuLift = 30;
constexpr int kMenuTiles = 7;
constexpr int kLogoTop = 30;
// Upward speed in pixels per titleFrame; kLogoGravity takes 0.2 from it on each frame.
constexpr float kLogoHopSpeed = 1.5f;
constexpr float kLogoGravity = 0.2f;
constexpr int kStripPercent = 75;
constexpr int kStripLift = 19;
constexpr int kVersionRightMargin = 32;
constexpr int kVersionTop = 8;
constexpr int kVersionDotAdvance = 4;
constexpr int kVersionAdvance = 6;

// Level choice.
enum ChooseLevelSlot : int { SLOT_EASY = 0, SLOT_MEDIUM = 1, SLOT_HARD = 2, SLOT_LEVEL_BACK = 3, SLOT_CONTINUE = 4 };
constexpr int kLevelTiles = 10;
constexpr int kBackTiles = 4;
constexpr int kContinueTop = 55;
// A saved game pushes the first level button down from 70 to 103, clearing room for "Continue Last
// Game" at 55.
constexpr int kFirstLevelTopWithSave = 103;
constexpr int kFirstLevelTop = 70;
constexpr int kLevelSpacing = 30;
constexpr int kBackLift = 40;
constexpr int kHeadingTop = 30;
constexpr uint8_t kContinueSavedGame = 1;  // the play screen's argument: continue the saved game

// ---- types ----

struct TitleEntry {
  const char* text;  // up to 15 characters
  void (*action)();
  bool visible;
};

// ---- module state ----

struct TitleState {
  float logoHeight;
  float logoSpeed;
  // The raw updateButtons result from the last title frame, before releasedButton reads it; -1 at
  // start.
  int16_t titleChoice;
};

constexpr TitleState kInitialTitle{0.0f, kLogoHopSpeed, -1};
TitleState title = kInitialTitle;

// ---- internal helpers ----

void playGame() {
  // Each menu action starts the transition before changing screen and plays its own selection
  // sound.
  startTransition();
  gotoChooseLevel(0);
  playGameSound(SOUND_SEL1, 0);
}

void showHighScores() {
  startTransition();
  gotoHiScores(0);
  playGameSound(SOUND_SEL3, 0);
}

void showOptions() {
  startTransition();
  gotoOptions(0);
  playGameSound(SOUND_SEL4, 0);
}

void showInstructions() {
  startTransition();
  gotoInstructions(0);
  playGameSound(SOUND_SEL3, 0);
}

// Quitting plays no sound.
void exitGame() {
  startTransition();
  requestQuit();
}

// The menu: an entry's position is its button slot.
constexpr TitleEntry kTitleMenu[] = {
    {"Play Game", playGame, true},
    {"High Scores", showHighScores, true},
    {"Options", showOptions, true},
    {"Instructions", showInstructions, true},
    {"Exit", exitGame, true},
};
// Bounds the slot titleFrame accepts, so a released slot outside the menu is ignored.
constexpr int kTitleEntries = sizeof kTitleMenu / sizeof kTitleMenu[0];

// The logo rises while its speed lasts and is thrown up again once it falls
// below its rest line.
void hopLogo() {
  // Starting at 0 with speed 1.5, the height goes 1.5, 2.8, 3.9 and so on, peaks near 6 and then
  // falls; the first frame below 0 resets the speed to 1.5. The height is not clamped, so the logo
  // can sit slightly below its rest line for one frame.
  title.logoHeight += title.logoSpeed;
  title.logoSpeed -= kLogoGravity;
  if (title.logoHeight < 0) title.logoSpeed = kLogoHopSpeed;
}

// The version from its own glyphs: "v", then the dots and digits of the
// game's version.
void drawVersion(int width) {
  // The "v" glyph is placed first; every later glyph moves x right by its advance.
  int x = width - kVersionRightMargin - imageHeight(SPRITE_VERSION_V);
  drawImage(SPRITE_VERSION_V, x, kVersionTop, DRAW_BLEND, colourWhite(), -1);
  x += kVersionAdvance;
  for (const char* c = kGameVersion; *c != 0; ++c) {
    if (*c != '.' && (*c < '0' || *c > '9')) continue;
    // Digit glyph ids are SPRITE_VERSION_DIGIT plus the digit, so '7' uses SPRITE_VERSION_DIGIT +
    // 7.
    const uint32_t glyph = *c == '.' ? SPRITE_VERSION_DOT : SPRITE_VERSION_DIGIT + static_cast<uint32_t>(*c - '0');
    drawImage(glyph, x, kVersionTop, DRAW_BLEND, colourWhite(), -1);
    x += *c == '.' ? kVersionDotAdvance : kVersionAdvance;
  }
}

void drawTitle(const ScreenLayout& layout) {
  drawFrontEndBackground();
  // A positive hop height lifts the logo above its top of 30.
  drawImage(SPRITE_LOGO, layout.width / 2 - imageWidth(SPRITE_LOGO) / 2,
            kLogoTop - static_cast<int>(title.logoHeight), DRAW_ALPHA, colourWhite(), -1);
  drawImage(SPRITE_TITLE_STRIP, layout.width / 2 - imageWidth(SPRITE_TITLE_STRIP) / 2, layout.height - kStripLift,
            DRAW_ALPHA | DRAW_SILHOUETTE, colourWhite(), kStripPercent);
  drawVersion(layout.width);
}

void startNewGame(int difficulty) {
  startTransition();
  // The difficulty is set before the intro screen is entered.
  gameState().difficulty = static_cast<int16_t>(difficulty);
  gotoGameIntro(0);
  playGameSound(SOUND_SEL2, 0);
}

}  // namespace

// ---- operations ----

bool titleEnter(uint8_t) {
  const ScreenLayout layout = screenLayout();
  int visible = 0;
  for (const TitleEntry& entry : kTitleMenu) visible += entry.visible ? 1 : 0;
  if (visible == 0) return true;
  // Five visible entries give 160 / 5 = 32 pixels between buttons; hidden entries keep their slot
  // but take no space.
  const int spacing = kMenuBandHeight / visible;
  // Centres the band 30 scaled pixels above mid-screen; the spacing itself is not scaled.
  int y = layout.height / 2 - kMenuLift * layout.scale - spacing / 2;
  for (int slot = 0; slot < kTitleEntries; ++slot) {
    if (!kTitleMenu[slot].visible) continue;
    defineButton(slot, layout.width / 2, y, kMenuTiles, kTitleMenu[slot].text, BUTTON_SHOWN);
    y += spacing;
  }
  return true;
}

void titleFrame() {
  hopLogo();
  drawTitle(screenLayout());
  title.titleChoice = updateButtons();
  const int16_t choice = releasedButton(title.titleChoice);
  if (choice >= 0 && choice < kTitleEntries) kTitleMenu[choice].action();
}

bool chooseLevelEnter(uint8_t) {
  const ScreenLayout layout = screenLayout();
  const int s = layout.scale;
  int first = kFirstLevelTop;
  if (savedGameAvailable()) {
    defineButton(SLOT_CONTINUE, layout.width / 2, kContinueTop * s, kLevelTiles, "Continue Last Game", BUTTON_SHOWN);
    first = kFirstLevelTopWithSave;
  }
  defineButton(SLOT_EASY, layout.width / 2, first * s, kLevelTiles, "New Easy Game", BUTTON_SHOWN);
  defineButton(SLOT_MEDIUM, layout.width / 2, (first + kLevelSpacing) * s, kLevelTiles, "New Medium Game",
               BUTTON_SHOWN);
  defineButton(SLOT_HARD, layout.width / 2, (first + 2 * kLevelSpacing) * s, kLevelTiles, "New Hard Game",
               BUTTON_SHOWN);
  defineButton(SLOT_LEVEL_BACK, layout.width / 2, layout.height - kBackLift * s, kBackTiles, "Back", BUTTON_SHOWN);
  return true;
}

void chooseLevelFrame() {
  drawFrontEndBackground();
  drawHeading(kHeadingTop * screenLayout().scale, "Play a Game");
  const int16_t choice = releasedButton(updateButtons());
  switch (choice) {
    case SLOT_EASY:
    case SLOT_MEDIUM:
    case SLOT_HARD:
      // The slot plus one gives the difficulty: easy 1, medium 2, hard 3.
      startNewGame(choice + 1);
      break;
    case SLOT_LEVEL_BACK:
      startTransition();
      gotoTitle(0);
      playGameSound(SOUND_SEL3, 0);
      break;
    case SLOT_CONTINUE:
      startTransition();
      gotoInGame(kContinueSavedGame);
      playGameSound(SOUND_SEL5, 0);
      break;
    default:
      break;
  }
}

// Puts the logo back at rest with its full hop speed and clears the last title choice.
void resetTitleScreens() { title = kInitialTitle; }

}  // namespace meadowlex
