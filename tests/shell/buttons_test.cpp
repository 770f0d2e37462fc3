// Buttons: where they count as hit, which slot wins, what the disabled and
// hidden flags do, the pressed look read back from the frame's pixels, the
// text limit, the key event each update takes and the release rule.
#include <string>

#include "gfx/draw_reference.h"
#include "shell_support.h"

namespace meadowlex::shelltest {
namespace {

constexpr Colour kGround = tarsel::packRgb565(96, 96, 96);
constexpr Colour kFace = tarsel::packRgb565(248, 248, 248);
constexpr Colour kFontFace = tarsel::packRgb565(40, 200, 80);

// Slot 0 as a 3-tile menu button centred on x = 60 with its top at y = 100:
// tiles 16 x 24 from x = 36 to 84 (exclusive), y = 100 to 124.
constexpr int kLeft = 36;
constexpr int kTop = 100;
constexpr int kRight = 84;
constexpr int kBottom = 124;

class ButtonsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    makeFrame(240, 320, kGround);
    for (uint32_t i = 0; i < 3; ++i) {
      makeSolidImage(90 + i, 16, 24, kFace);
      makeSolidImage(95 + i, 16, 24, kFontFace);
    }
    setImageId(IMAGE_ID_BUTTON, 90);
    setImageId(IMAGE_ID_FONT_BUTTON, 95);
  }
  // Redraws the frame and the buttons with the stylus at (x, y).
  static int16_t updateAt(int x, int y) {
    tarsel::fillImage(0, kGround, 0);
    tarsel::pointerMoved(x, y);
    return updateButtons();
  }
};

TEST_F(ButtonsTest, StylusMustBeStrictlyInsideTheTiles) {
  defineButton(0, 60, kTop, 3, "Play", BUTTON_SHOWN);
  struct Case {
    int x, y;
    int16_t hit;
  };
  const Case cases[] = {
      {kLeft, 110, -1},      {kLeft + 1, 110, 0},    {kRight - 1, 110, 0},   {kRight, 110, -1},
      {60, kTop, -1},        {60, kTop + 1, 0},      {60, kBottom - 1, 0},   {60, kBottom, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(updateAt(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST_F(ButtonsTest, ButtonsReachingPastTheLeftEdge) {
  // 16 x 3 = 48: left = -5 - 24 = -29, right 19; a one-tile button at x = 7: left = -1, right 15.
  defineButton(0, -5, 10, 3, "", BUTTON_SHOWN);
  EXPECT_EQ(updateAt(18, 20), 0);
  EXPECT_EQ(updateAt(19, 20), -1);
  clearButton(0);
  defineButton(1, 7, 10, 1, "", BUTTON_SHOWN);
  EXPECT_EQ(updateAt(0, 20), 1);
  EXPECT_EQ(updateAt(14, 20), 1);
  EXPECT_EQ(updateAt(15, 20), -1);
}

TEST_F(ButtonsTest, HigherSlotWinsAndDisabledOrHiddenButtonsAreNeverReported) {
  defineButton(2, 60, kTop, 3, "Two", BUTTON_SHOWN);
  defineButton(5, 70, kTop, 3, "Five", BUTTON_SHOWN);
  EXPECT_EQ(updateAt(65, 110), 5);
  setButtonFlags(5, BUTTON_SHOWN | BUTTON_DISABLED);
  EXPECT_EQ(updateAt(65, 110), 2);
  setButtonFlags(5, BUTTON_HIDDEN);
  EXPECT_EQ(updateAt(65, 110), 2);
  setButtonFlags(2, BUTTON_DISABLED);
  EXPECT_EQ(updateAt(65, 110), -1);
  // A button with its own font ignores its flags when drawn, but a hidden or
  // disabled one is still not reported.
  defineFontButton(7, 60, kTop, 3, "Name", BUTTON_HIDDEN);
  EXPECT_EQ(updateAt(65, 110), -1);
  EXPECT_EQ(pixel(kLeft + 1, kTop + 1), kFontFace) << "drawn although hidden";
  setButtonFlags(7, BUTTON_SHOWN);
  EXPECT_EQ(updateAt(65, 110), 7);
  // Unknown kinds are neither drawn nor hit.
  screenManager().buttons[7].kind = 2;
  EXPECT_EQ(updateAt(65, 110), -1);
}

TEST_F(ButtonsTest, PressedLookMovesTheFaceAndShrinksTheShadow) {
  defineButton(0, 60, kTop, 3, "", BUTTON_SHOWN);
  const Colour shadow = drawref::mix(kGround, 127, 0, 128, false);
  // Away from the button: face at (36, 100), shadow 3 down and right.
  updateAt(200, 300);
  EXPECT_EQ(pixel(kLeft, kTop), kFace);
  EXPECT_EQ(pixel(kRight - 1, kBottom - 1), kFace);
  EXPECT_EQ(pixel(kRight + 2, kBottom + 2), shadow);
  EXPECT_EQ(pixel(kRight + 3, kBottom + 3), kGround);
  EXPECT_EQ(pixel(kLeft + 2, kBottom + 1), kGround);
  EXPECT_EQ(pixel(kLeft + 3, kBottom + 1), shadow);
  // Pressed: face 1 down and right, shadow 2.
  updateAt(60, 110);
  EXPECT_EQ(pixel(kLeft, kTop), kGround);
  EXPECT_EQ(pixel(kLeft + 1, kTop + 1), kFace);
  EXPECT_EQ(pixel(kRight, kBottom), kFace);
  EXPECT_EQ(pixel(kRight + 1, kBottom + 1), shadow);
  EXPECT_EQ(pixel(kRight + 2, kBottom + 2), kGround);
}

TEST_F(ButtonsTest, DisabledButtonIsFadedOneStepDownWithoutShadow) {
  defineButton(0, 60, kTop, 3, "", BUTTON_SHOWN | BUTTON_DISABLED);
  EXPECT_EQ(updateAt(200, 300), -1);
  // DRAW_BLEND at 75: the face keeps 255 - 191 = 64 of 256 over the ground.
  const Colour faded = drawref::mix(kFace, 64, kGround, 191, false);
  EXPECT_EQ(pixel(kLeft, kTop), kGround);
  EXPECT_EQ(pixel(kLeft + 1, kTop + 1), faded);
  EXPECT_EQ(pixel(kRight, kBottom), faded);
  EXPECT_EQ(pixel(kRight + 1, kBottom + 1), kGround) << "no shadow";
}

TEST_F(ButtonsTest, HiddenMenuButtonAndMissingTilesDrawNothing) {
  defineButton(0, 60, kTop, 3, "", BUTTON_HIDDEN);
  EXPECT_EQ(updateAt(60, 110), -1);
  EXPECT_EQ(pixel(60, 110), kGround);
  setButtonFlags(0, BUTTON_SHOWN);
  tarsel::freeImage(90);
  EXPECT_EQ(updateAt(60, 110), -1);
  EXPECT_EQ(pixel(60, 110), kGround);
  EXPECT_FALSE(pointerOverButton(0));
}

TEST_F(ButtonsTest, FontButtonStandsHigherAndPressesByOne) {
  defineFontButton(1, 60, kTop, 3, "", BUTTON_SHOWN);
  const Colour shadow = drawref::mix(kGround, 127, 0, 128, false);
  updateAt(200, 300);
  EXPECT_EQ(pixel(kRight + 4, kBottom + 4), shadow);
  EXPECT_EQ(pixel(kRight + 5, kBottom + 5), kGround);
  updateAt(60, 110);
  EXPECT_EQ(pixel(kLeft, kTop), kGround);
  EXPECT_EQ(pixel(kRight + 3, kBottom + 3), shadow);
  EXPECT_EQ(pixel(kRight + 4, kBottom + 4), kGround);
}

TEST_F(ButtonsTest, DefinitionsAndTextLimits) {
  EXPECT_FALSE(defineButton(12, 0, 0, 1, "x", 1));
  EXPECT_FALSE(defineButton(-1, 0, 0, 1, "x", 1));
  EXPECT_TRUE(defineFontButton(11, 5, 6, 7, "y", 1));
  const ButtonSlot* b = buttonSlot(11);
  EXPECT_EQ(b->inUse, 1);
  EXPECT_EQ(b->kind, BUTTON_OWN_FONT);
  EXPECT_EQ(b->x, 5);
  EXPECT_EQ(b->y, 6);
  EXPECT_EQ(b->tiles, 7);
  for (size_t length : {size_t{0}, size_t{127}, size_t{128}, size_t{500}}) {
    const std::string text(length, 'k');
    setButtonText(11, text.c_str());
    EXPECT_EQ(std::string(b->text), text.substr(0, 127)) << length;
  }
  setButtonText(11, nullptr);
  EXPECT_STREQ(b->text, "");
  screenManager().buttons[11].font = 2;
  defineButton(11, 0, 0, 1, "z", 1);
  EXPECT_EQ(b->font, 2) << "a definition leaves the font as it was";
  clearButton(11);
  EXPECT_EQ(b->inUse, 0);
  EXPECT_EQ(b->font, 0);
  defineButton(4, 0, 0, 1, "a", 1);
  resetButtons();
  for (int slot = 0; slot < kButtonSlotCount; ++slot) EXPECT_EQ(buttonSlot(slot)->inUse, 0);
  EXPECT_EQ(buttonSlot(12), nullptr);
}

TEST_F(ButtonsTest, EachUpdateTakesOneKeyEventAndTheReleaseRuleNeedsTheStylusLifted) {
  tarsel::keyDown('A');
  tarsel::keyUp('A');
  updateButtons();
  EXPECT_EQ(tarsel::nextKeyEvent().kind, tarsel::EVENT_RELEASE);
  EXPECT_EQ(tarsel::nextKeyEvent().kind, tarsel::EVENT_NONE);
  defineButton(0, 60, kTop, 3, "Go", BUTTON_SHOWN);
  // A press over the button is not a release.
  pressAt(60, 110);
  EXPECT_EQ(releasedButton(updateAt(60, 110)), kNoButton);
  // The stylus lifted over it fires it.
  releaseAt(60, 110);
  EXPECT_EQ(releasedButton(updateAt(60, 110)), 0);
  // Pressed on it, slid off and lifted elsewhere: nothing.
  pressAt(60, 110);
  releasedButton(updateAt(60, 110));
  releaseAt(150, 200);
  EXPECT_EQ(releasedButton(updateAt(150, 200)), kNoButton);
  // The other pointer button does not count.
  tarsel::pointerMoved(60, 110);
  tarsel::pointerDown(1);
  tarsel::pointerUp(1);
  releasedButton(updateAt(60, 110));
  EXPECT_EQ(releasedButton(updateAt(60, 110)), kNoButton);
}

TEST_F(ButtonsTest, CentreIsTheMiddleOfTheTiles) {
  defineButton(3, 60, kTop, 3, "Mid", BUTTON_SHOWN);
  int x = 0;
  int y = 0;
  ASSERT_TRUE(buttonCentre(3, x, y));
  EXPECT_EQ(x, 60);
  EXPECT_EQ(y, kTop + 12);
  EXPECT_EQ(updateAt(x, y), 3);
  EXPECT_FALSE(buttonCentre(4, x, y));
}

}  // namespace
}  // namespace meadowlex::shelltest
