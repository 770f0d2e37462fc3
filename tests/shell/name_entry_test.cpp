// The name-entry keyboard: which key a tap hits (and that borders hit none),
// what each kind of key types and does to the shift state, the clicks it
// plays at full volume, and the press animation read from the frame.
#include <string>
#include <vector>

#include "audio/sound.h"
#include "shell_support.h"

namespace meadowlex::shelltest {
namespace {

constexpr Colour kGround = tarsel::packRgb565(0, 64, 0);
constexpr Colour kCap = tarsel::packRgb565(240, 240, 200);

// A mono 16-bit PCM WAVE image of frames samples.
std::vector<uint8_t> wave(uint32_t frames) {
  std::vector<uint8_t> w = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                            1, 0, 1, 0};
  auto le32 = [&w](uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  le32(22050);
  le32(44100);
  w.insert(w.end(), {2, 0, 16, 0, 'd', 'a', 't', 'a'});
  le32(frames * 2);
  w.resize(w.size() + frames * 2, 1);
  const uint32_t riff = static_cast<uint32_t>(w.size() - 8);
  for (int i = 0; i < 4; ++i) w[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
  return w;
}

class NameEntryTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    setLayout(240, 320, 16, 1);
    setFeatureFlags(FEATURE_KEY_IMAGES);
    makeFrame(240, 320, kGround);
    for (uint32_t i = 0; i < 3; ++i) {
      ASSERT_TRUE(tarsel::createImage(100 + i, 13, 18, 16));
      tarsel::fillImage(100 + i, kCap, 0);
    }
    setImageId(IMAGE_ID_KEY_CAPS, 100);
    tarsel::clearCharacters();
  }
  void TearDown() override {
    tarsel::resetSoundForTests();
    ShellTest::TearDown();
  }
  // One frame of the keyboard with a stylus press at (x, y).
  static void tap(int x, int y) {
    tarsel::pointerMoved(x, y);
    drawKeyboard(true);
  }
  // Taps the middle of the key at (row, column).
  static void tapKey(int row, int column) {
    int x = 0;
    int width = 0;
    ASSERT_TRUE(keyBounds(row, column, x, width));
    tap(x + width / 2, kKeyboardTop + kKeyRowSpacing * row + 8);
  }
  static std::string typed() {
    std::string text;
    for (uint8_t c; (c = tarsel::nextCharacter()) != 0;) text += static_cast<char>(c);
    return text;
  }
};

TEST_F(NameEntryTest, RowsAreCentredAndKeysOnePixelApart) {
  // No font here: every label key is 15 wide, the space 39. Row 0 has 13
  // keys: (240 - 13 x 16) / 2 = 16. Row 3 has 9 keys of 15 and the space:
  // (240 - 9 x 16 - 40) / 2 = 28.
  int x = 0;
  int width = 0;
  ASSERT_TRUE(keyBounds(0, 0, x, width));
  EXPECT_EQ(x, 16);
  EXPECT_EQ(width, 15);
  ASSERT_TRUE(keyBounds(0, 12, x, width));
  EXPECT_EQ(x, 16 + 12 * 16);
  EXPECT_FALSE(keyBounds(0, 13, x, width));
  ASSERT_TRUE(keyBounds(3, 0, x, width));
  EXPECT_EQ(x, 28);
  ASSERT_TRUE(keyBounds(3, 8, x, width));
  EXPECT_EQ(x, 28 + 8 * 16);
  EXPECT_EQ(width, 39);
  char label[kKeyLabelCapacity];
  const std::pair<std::pair<int, int>, const char*> labels[] = {
      {{0, 12}, "<<"}, {{2, 11}, "OK"}, {{3, 0}, "Sh"}, {{3, 8}, " "}, {{1, 0}, "Q"}, {{0, 0}, "1"}};
  for (const auto& [at, text] : labels) {
    keyLabel(at.first, at.second, label);
    EXPECT_STREQ(label, text);
  }
  EXPECT_EQ(keyLabel(2, 12, label), 0);
  EXPECT_STREQ(label, "");
}

TEST_F(NameEntryTest, TapsOnBordersAndEdgesTypeNothing) {
  // Key "q" spans x 16 to 31 and y 249 to 266 (all strict); "w" starts at 32.
  struct Case {
    int x, y;
    const char* typed;
  };
  const Case cases[] = {{23, 257, "Q"}, {17, 250, "q"}, {30, 265, "q"}, {16, 257, ""}, {31, 257, ""},
                        {32, 257, ""},  {33, 257, "w"}, {23, 249, ""},  {23, 266, ""}};
  for (const Case& c : cases) {
    tap(c.x, c.y);
    EXPECT_EQ(typed(), c.typed) << c.x << "," << c.y;
  }
  drawKeyboard(false);
  EXPECT_EQ(typed(), "") << "no press, no key";
}

TEST_F(NameEntryTest, KeysTypeTheirCharactersAndSetShift) {
  const ScreenManager& m = screenManager();
  ASSERT_EQ(m.keyboardShift, 1);
  tapKey(3, 0);  // Sh: shift off, nothing typed
  EXPECT_EQ(m.keyboardShift, 0);
  tapKey(3, 0);
  EXPECT_EQ(m.keyboardShift, 1);
  EXPECT_EQ(typed(), "");
  tapKey(1, 1);  // W, then shift goes off
  tapKey(1, 1);
  EXPECT_EQ(m.keyboardShift, 0);
  tapKey(3, 8);  // space: shift on
  EXPECT_EQ(m.keyboardShift, 1);
  tapKey(0, 4);  // a digit is typed as it is, and clears shift
  EXPECT_EQ(m.keyboardShift, 0);
  tapKey(0, 11);  // "=" is typed as "="
  tapKey(0, 12);  // "<<" types backspace, shift unchanged
  EXPECT_EQ(m.keyboardShift, 0);
  tapKey(2, 10);  // "."
  tapKey(2, 11);  // OK: Enter, shift on
  EXPECT_EQ(m.keyboardShift, 1);
  EXPECT_EQ(typed(), std::string("Ww 5=\b.\r"));
  // editText applies the queue: "=" and the backspace each remove one.
  for (const char* key : {"a", "b", "c"}) tarsel::characterTyped(static_cast<uint8_t>(key[0]));
  tapKey(0, 11);
  tapKey(0, 12);
  char name[21] = "";
  EXPECT_TRUE(tarsel::editText(name, 20));
  EXPECT_STREQ(name, "a");
}

TEST_F(NameEntryTest, ClicksPlayAtFullVolumeFromTheManagersSoundIds) {
  tarsel::configureSound(2, 16, 22050);
  ASSERT_TRUE(tarsel::openSound());
  const int32_t ids[kSoundIdCount] = {9, 24, 1, 5, 12};
  for (int i = 0; i < kSoundIdCount; ++i) {
    std::vector<uint8_t> clip = wave(10 + i);  // lengths tell the clips apart
    ASSERT_TRUE(tarsel::loadSound(static_cast<uint32_t>(ids[i]), clip.data(), static_cast<uint32_t>(clip.size()), false));
    setSoundId(i, ids[i]);
  }
  struct Case {
    int row, column;
    int clip;  // sound id entry
  };
  const Case cases[] = {{3, 0, 0}, {0, 12, 1}, {2, 11, 2}, {3, 8, 3}, {1, 3, 4}, {0, 0, 4}};
  for (const Case& c : cases) {
    host_.clearSoundLog();
    tapKey(c.row, c.column);
    std::vector<uint32_t> writes;
    uint32_t volume = 0;
    for (const tarsel::SoundLogEntry& e : host_.soundLog()) {
      if (e.kind == tarsel::SoundLogEntry::WRITE) writes.push_back(e.value);
      if (e.kind == tarsel::SoundLogEntry::VOLUME) volume = e.value;
    }
    EXPECT_EQ(writes, std::vector<uint32_t>{static_cast<uint32_t>(2 * (10 + c.clip))}) << c.row << "," << c.column;
    EXPECT_EQ(volume & 0xFFFF, 65500u) << "full volume";
  }
  // An unbound id plays nothing.
  setSoundId(4, 3);
  host_.clearSoundLog();
  playKeySound(4);
  playKeySound(7);
  EXPECT_TRUE(host_.soundLog().empty());
}

TEST_F(NameEntryTest, TappedKeySinksTwoTwoOneOneZero) {
  // Key "1": face from (16, 230), 15 x 18 (left image at 16, right at 18).
  // Sunk by m the face starts at (16 + m, 230 + m); pixel (16, 230) shows the
  // face only when m is 0 (the shadow starts 3 - m to the right).
  std::vector<int> sinks;
  tap(23, 238);
  for (int frame = 0; frame < 6; ++frame) {
    if (frame > 0) {
      tarsel::fillImage(0, kGround, 0);
      drawKeyboard(false);
    }
    int m = 0;
    while (m < 4 && pixel(16 + m, 230 + m) != kCap) ++m;
    sinks.push_back(m);
  }
  EXPECT_EQ(sinks, (std::vector<int>{2, 2, 1, 1, 0, 0}));
  EXPECT_EQ(keyboardState().pressedKey, 0);
}

TEST_F(NameEntryTest, WithoutTheFeatureFlagNothingIsDrawn) {
  setFeatureFlags(0);
  tap(23, 238);
  EXPECT_EQ(pixel(20, 235), kGround);
  EXPECT_EQ(typed(), "");
}

}  // namespace
}  // namespace meadowlex::shelltest
