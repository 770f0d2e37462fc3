// The motion of the playfield's effects: petals fall under gravity until they
// leave the bottom of the screen, and flying letters spring up to the top of
// the screen in a row that holds together around its middle letter, then
// burst into petals.
#include <algorithm>

#include "game/assets.h"
#include "game/effects.h"
#include "game/playfield.h"
#include "game/playfield_parts.h"

namespace meadowlex {

namespace {

using playfield::kCentredShadowed;
using playfield::kMaskSilhouette;

// --- constants ---

constexpr int kPetalGone = 320;  // a petal below this has left the screen
constexpr int kGravity = 1;
constexpr float kLettersTop = 25.0f;  // the row flying letters gather in
constexpr float kRowCentre = 120.0f;
constexpr float kLetterSpacing = 13.0f;
constexpr float kSpringRate = 0.0333333f;
constexpr float kTopSpeed = 2.1f;
constexpr float kCreep = 0.15f;  // the step towards the target on top of the spring
constexpr int kTintShadowOffset = 11;
constexpr int kDarkShadowOffset = 15;

// --- internal helpers ---

// A group is done once no letter is below the row at the top.
bool groupArrived(const LetterGroup& group, int count) {
  for (int j = 0; j < count; ++j) {
    if (group.letters[j].y > kLettersTop) return false;
  }
  return true;
}

void drawFlyingLetter(const FlyingLetter& letter, tarsel::Colour colour) {
  const int x = static_cast<int>(letter.x);
  const int y = static_cast<int>(letter.y);
  const int middleY = y + tarsel::lineHeight() / 2;
  tarsel::drawImage(SPRITE_LETTER_SHADOW, x - kTintShadowOffset, middleY - kTintShadowOffset, kMaskSilhouette, colour,
                    -1);
  tarsel::drawImage(SPRITE_LETTER_SHADOW, x - kDarkShadowOffset, middleY - kDarkShadowOffset, kMaskSilhouette,
                    tarsel::colourBlack(), -1);
  const char text[2] = {letter.character, 0};
  tarsel::drawText(x, y, text, kCentredShadowed, tarsel::colourWhite(), -1);
}

void moveGroup(LetterGroup& group, int count) {
  const int half = count / 2;
  for (int j = 0; j < count; ++j) {
    FlyingLetter& letter = group.letters[j];
    drawFlyingLetter(letter, group.colour);
    letter.x += letter.vx;
    letter.y += letter.vy;
    const float place = kLetterSpacing * static_cast<float>(j - half);
    springStep(letter.x, letter.vx, kRowCentre + place);
    springStep(letter.y, letter.vy, kLettersTop);
    const FlyingLetter& middle = group.letters[half];
    springStep(letter.x, letter.vx, middle.x + place);
    springStep(letter.y, letter.vy, middle.y);
  }
}

}  // namespace

// --- operations ---

void springStep(float& position, float& velocity, float target) {
  velocity -= (position - target) * kSpringRate;
  velocity = std::clamp(velocity, -kTopSpeed, kTopSpeed);
  if (position < target) {
    position = std::min(position + kCreep, target);
  } else {
    position = std::max(position - kCreep, target);
  }
}

void updateFlyingLetters() {
  for (LetterGroup& group : gameState().letterGroups) {
    if (group.count <= 0) continue;
    const int count = std::min<int>(group.count, kFlyingLetterCount);
    if (!groupArrived(group, count)) {
      moveGroup(group, count);
      continue;
    }
    for (int j = 0; j < count; ++j) {
      spawnPetals(static_cast<int>(group.letters[j].x), static_cast<int>(group.letters[j].y), 1);
    }
    group.count = 0;
  }
}

namespace playfield {

void updatePetals() {
  for (Petal& petal : gameState().petals) {
    if (petal.active == 0) continue;
    tarsel::drawImage(SPRITE_PETAL, petal.x, petal.y, kMaskSilhouette, tarsel::colourWhite(), -1);
    const int16_t fall = petal.vy;
    petal.vy = static_cast<int16_t>(petal.vy + kGravity);
    petal.y = static_cast<int16_t>(petal.y + fall);
    petal.x = static_cast<int16_t>(petal.x + petal.vx);
    if (petal.y > kPetalGone) petal.active = 0;
  }
}

}  // namespace playfield

}  // namespace meadowlex
