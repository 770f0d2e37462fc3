// Graphics start-up, screen modes and presentation into frame buffers of any
// layout: every pixel of slot 0 must land at x * pixelPitch + y * rowPitch
// from pixel (0, 0), and nothing else may be written.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx_core_fixture.h"
#include "platform/headless/headless_host.h"
#include "platform/startup_problems.h"

using namespace tarsel;

namespace {

// The frame is filled with this byte, so any byte still holding it after a present was not
// written.
constexpr uint8_t kUntouched = 0xEE;

// A headless host whose frame buffer is sized exactly for its layout, so a
// write past it is caught by the sanitizer and by the untouched-byte check.
class FrameHost : public HeadlessHost {
 public:
  // The buffer spans the lowest to the highest corner offset, so negative pitches work: 320 by 240
  // at pitches -480, 2 gives low -153120 and high 480, so 153600 bytes with pixel (0,0) at offset
  // 153120.
  void layout(uint32_t width, uint32_t height, int32_t px, int32_t py, int32_t bits = 16,
              uint32_t format = DISPLAY_565) {
    properties = {width, height, px, py, bits, format};
    const int64_t bytes = (bits + 7) / 8;
    const int64_t xs[] = {0, int64_t(width - 1) * px};
    const int64_t ys[] = {0, int64_t(height - 1) * py};
    const int64_t low = std::min(xs[0], xs[1]) + std::min(ys[0], ys[1]);
    const int64_t high = std::max(xs[0], xs[1]) + std::max(ys[0], ys[1]) + bytes;
    frame.assign(size_t(high - low), kUntouched);
    origin = size_t(-low);
  }
  // Address of pixel (x, y), worked out from the stored pitches the same way the presenter must.
  uint8_t* at(int x, int y) { return frame.data() + origin + int64_t(x) * properties.cbxPitch + int64_t(y) * properties.cbyPitch; }

  // Counts every open; refuseDisplay makes the open fail after counting.
  bool openDisplay() override {
    ++opens;
    return !refuseDisplay && HeadlessHost::openDisplay();
  }
  DisplayProperties displayProperties() override { return properties; }
  // The pointer given out is pixel (0,0), not the vector's start, and it is null while the display
  // is closed or noBuffer is set.
  uint8_t* beginDraw() override { return displayOpen() && !noBuffer ? frame.data() + origin : nullptr; }
  void closeDisplay() override {
    ++closes;
    HeadlessHost::closeDisplay();
  }

  DisplayProperties properties{};
  std::vector<uint8_t> frame;
  size_t origin = 0;
  int opens = 0;
  int closes = 0;
  bool refuseDisplay = false;
  bool noBuffer = false;
};

class DisplayTest : public ::testing::Test {
 protected:
  // The screen mode is stored before initGraphics, which builds the display from it.
  void SetUp() override {
    gfxtest::resetGraphicsCore();
    setHost(&host);
    setWindowActive(true);
    host.layout(240, 320, 2, 480);
    setImageSlotCount(1200);
    setFontCount(3);
    setScreenMode(240, 320, 16, 1);
  }
  // Loops call TearDown then SetUp so each case starts from a reset core and a new window.
  void TearDown() override {
    destroyApplicationWindow();
    gfxtest::resetGraphicsCore();
  }

  // Slot 0 gets a distinct value in every pixel.
  static void paintScreen() {
    auto* words = reinterpret_cast<uint16_t*>(imagePixels(0));
    for (int y = 0; y < imageHeight(0); ++y) {
      for (int x = 0; x < imageWidth(0); ++x) words[y * imageWidth(0) + x] = uint16_t(x * 7 + y * 1031 + 1);
    }
  }
  // Reads the 16-bit slot 0 pixel that presentation should copy to host.at(x, y).
  static uint16_t screenAt(int x, int y) { return reinterpret_cast<uint16_t*>(imagePixels(0))[y * imageWidth(0) + x]; }

  FrameHost host;
};

TEST_F(DisplayTest, StartUpBuildsTablesWindowAndAClearedPresentedScreen) {
  // After initGraphics, fontCount is checked to be 4 (1200 slots / 256, per the comment) rather
  // than the 10 set here.
  setFontCount(10);  // lowered to 1200 / 256 = 4 at start-up
  ASSERT_TRUE(initGraphics());
  EXPECT_TRUE(displayOpen());
  EXPECT_TRUE(presenting());
  EXPECT_EQ(displayMode(), DISPLAY_FULLSCREEN);
  EXPECT_EQ(host.windowWidth(), 240);
  EXPECT_EQ(host.windowHeight(), 320);
  EXPECT_EQ(imageWidth(0), 240);
  EXPECT_EQ(imageHeight(0), 320);
  EXPECT_EQ(imageSlot(0)->bytesPerPixel, 2);
  EXPECT_EQ(currentTarget(), 0);
  EXPECT_EQ(fontCount(), 4u);
  EXPECT_EQ(colourWhite(), 0xFFFF);
  // Cleared to black and presented once.
  EXPECT_EQ(host.endDrawCount(), 2u);  // the format check and the first present
  // The last pixel shows the cleared screen was presented.
  EXPECT_EQ(*host.at(239, 319), 0);
  EXPECT_FALSE(initGraphics());  // the tables exist already

  shutdownGraphics();
  EXPECT_FALSE(presenting());
  EXPECT_FALSE(host.displayOpen());
  EXPECT_FALSE(imageTableExists());
  EXPECT_EQ(currentFont(), nullptr);
  // Shutdown sleeps for at least 200 ms on the host.
  EXPECT_GE(host.sleptMs(), 200u);
}

TEST_F(DisplayTest, StartUpFailsOnDisplaysItCannotUse) {
  struct Case {
    const char* name;
    int32_t bits;
    uint32_t format;
    bool refuse;
    bool noBuffer;
    bool noWindow;
  };
  // Every case stops start-up at a different step: depth, format, open, buffer or window.
  const Case cases[] = {{"12-bit", 12, DISPLAY_565, false, false, false},
                        {"no format", 16, 0, false, false, false},
                        {"888 at 16 bits", 16, DISPLAY_888, false, false, false},
                        {"refused", 16, DISPLAY_565, true, false, false},
                        {"no buffer", 16, DISPLAY_565, false, true, false},
                        {"no window", 16, DISPLAY_565, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    host.layout(240, 320, 2, 480, c.bits, c.format);
    host.refuseDisplay = c.refuse;
    host.noBuffer = c.noBuffer;
    host.setWindowCreationFails(c.noWindow);
    EXPECT_FALSE(initGraphics());
    EXPECT_FALSE(host.displayOpen());
    // The window switch is cleared again so the next TearDown works on a normal host.
    host.setWindowCreationFails(false);
  }
}

// A display that cannot be used leaves one line for the player saying why.
TEST_F(DisplayTest, AFailedStartUpSaysWhatWasWrongWithTheDisplay) {
  struct Case {
    void (*arrange)(FrameHost&);
    const char* line;
  };
  const Case cases[] = {
      {[](FrameHost& h) { h.layout(240, 320, 2, 480, 12); },
       "the display could not be used: it shows 12 bits per pixel, fewer than 15"},
      {[](FrameHost& h) { h.layout(240, 320, 3, 720, 24, 0x20); },  // no format bit it knows
       "the display could not be used: its pixel format (flags 0x20, 24 bits per pixel) is not supported"},
      {[](FrameHost& h) { h.noBuffer = true; }, "the display could not be used: its frame buffer cannot be reached"},
      {[](FrameHost& h) { h.setDisplayOpenFails(true); },
       "the display could not be opened (the headless host was told to fail)"},
      {[](FrameHost& h) { h.setWindowCreationFails(true); },
       "the window could not be created (the headless host was told to fail)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TearDown();
    SetUp();
    // The host is a member that outlives SetUp, so the failure switches set by the previous case
    // are cleared here.
    host.setDisplayOpenFails(false);
    host.setWindowCreationFails(false);
    c.arrange(host);
    // Cleared just before the attempt so exactly one line from this start-up is counted.
    resetStartupProblems();
    EXPECT_FALSE(initGraphics());
    ASSERT_EQ(startupProblemCount(), 1);
    EXPECT_STREQ(startupProblem(0), c.line);
  }
  resetStartupProblems();
}

// DISPLAY_555 selects the 15-bit family, where white has no top bit.
TEST_F(DisplayTest, FormatFlagsChooseThePixelFamily) {
  host.layout(240, 320, 2, 480, 16, DISPLAY_555);
  ASSERT_TRUE(initGraphics());
  EXPECT_EQ(formatId(), FORMAT_555);
  EXPECT_EQ(colourWhite(), 0x7FFF);
}

TEST_F(DisplayTest, PresentationLandsEveryPixelWhereThePitchesSay) {
  struct Case {
    uint16_t width;
    uint16_t height;
    int32_t px;
    int32_t py;
  };
  // Packed, padded rows, rotated both ways (a landscape screen on a portrait
  // device and the reverse), mirrored, and pixel gaps.
  for (const Case c : {Case{240, 320, 2, 480}, Case{240, 320, 2, 512}, Case{320, 240, -480, 2},
                       Case{240, 320, 640, -2}, Case{240, 320, 2, -480}, Case{240, 320, -2, 480},
                       Case{240, 320, 4, 960}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.px << "," << c.py);
    TearDown();
    SetUp();
    // The screen size must match the layout before initGraphics reads it.
    setScreenMode(c.width, c.height, 16, 1);
    host.layout(c.width, c.height, c.px, c.py);
    ASSERT_TRUE(initGraphics());
    // The fill comes after start-up, so bytes written by the first present do not count.
    std::fill(host.frame.begin(), host.frame.end(), kUntouched);
    paintScreen();
    present();
    std::vector<bool> written(host.frame.size(), false);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        uint16_t value;
        std::memcpy(&value, host.at(x, y), 2);
        ASSERT_EQ(value, screenAt(x, y)) << x << "," << y;
        const size_t offset = size_t(host.at(x, y) - host.frame.data());
        // Each pixel's two bytes are marked, and afterwards every unmarked byte must still hold
        // kUntouched.
        written[offset] = written[offset + 1] = true;
      }
    }
    for (size_t i = 0; i < host.frame.size(); ++i) {
      if (!written[i]) {
        ASSERT_EQ(host.frame[i], kUntouched) << "byte " << i;
      }
    }
  }
}

TEST_F(DisplayTest, OddPitchesAreRoundedDownToEven) {
  host.layout(240, 320, 2, 481);
  ASSERT_TRUE(initGraphics());
  paintScreen();
  present();
  uint16_t value;
  // The row pitch 481 is used as 480, so pixel (3,5) sits at 480 * 5 + 2 * 3.
  std::memcpy(&value, host.frame.data() + 480 * 5 + 2 * 3, 2);
  EXPECT_EQ(value, screenAt(3, 5));
}

TEST_F(DisplayTest, ADeviceSmallerThanTheScreenIsNotWrittenPast) {
  // The device is 200 by 300 against a 240 by 320 screen; the frame is sized exactly, so a write
  // past it would be caught.
  host.layout(200, 300, 2, 400);
  ASSERT_TRUE(initGraphics());
  paintScreen();
  present();
  uint16_t value;
  std::memcpy(&value, host.at(199, 299), 2);
  EXPECT_EQ(value, screenAt(199, 299));
  std::memcpy(&value, host.at(0, 1), 2);
  EXPECT_EQ(value, screenAt(0, 1));
}

TEST_F(DisplayTest, TwentyFourAndThirtyTwoBitDevicesGetConvertedPixels) {
  struct Case {
    int32_t bits;
    int32_t px;
    int32_t py;
  };
  for (const Case c : {Case{24, 3, 720}, Case{32, 4, 960}, Case{32, -1280, 4}}) {
    SCOPED_TRACE(c.bits);
    TearDown();
    SetUp();
    host.layout(240, 320, c.px, c.py, c.bits, DISPLAY_888);
    ASSERT_TRUE(initGraphics());
    EXPECT_EQ(formatId(), FORMAT_565);  // drawing stays 5-6-5
    paintScreen();
    present();
    for (int y = 0; y < 320; y += 7) {
      for (int x = 0; x < 240; x += 3) {
        const uint16_t p = screenAt(x, y);
        // 5-6-5 fields are widened by repeating their top bits, e.g. r 31 becomes 248 | 7 = 255.
        // Blue goes to byte 0 and red to byte 2, and the fourth byte of a 32-bit pixel is 0xFF.
        const int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
        const uint8_t* d = host.at(x, y);
        ASSERT_EQ(d[2], (r << 3) | (r >> 2)) << x << "," << y;
        ASSERT_EQ(d[1], (g << 2) | (g >> 4));
        ASSERT_EQ(d[0], (b << 3) | (b >> 2));
        if (c.bits == 32) {
          ASSERT_EQ(d[3], 0xFF);
        }
      }
    }
  }
}

TEST_F(DisplayTest, PresentWithoutFocusOrWhileStoppedLeavesTheBufferAlone) {
  ASSERT_TRUE(initGraphics());
  std::fill(host.frame.begin(), host.frame.end(), kUntouched);
  paintScreen();
  // With the window inactive, present must leave every byte untouched; after shutdown it must do
  // the same.
  setWindowActive(false);
  present();
  EXPECT_EQ(std::count(host.frame.begin(), host.frame.end(), kUntouched), std::ptrdiff_t(host.frame.size()));
  setWindowActive(true);
  shutdownGraphics();
  present();
  EXPECT_EQ(std::count(host.frame.begin(), host.frame.end(), kUntouched), std::ptrdiff_t(host.frame.size()));
}

TEST_F(DisplayTest, ScreenModeBeforeStartUpOnlyStoresAndToggles) {
  // Before start-up nothing is opened: the size and mode are only stored, TOGGLE swaps modes 1 and
  // 2, and KEEP leaves the mode as it is.
  EXPECT_TRUE(setScreenMode(100, 80, 16, 2));
  EXPECT_EQ(screenWidth(), 100);
  EXPECT_EQ(screenHeight(), 80);
  EXPECT_EQ(displayMode(), 2);
  EXPECT_TRUE(setScreenMode(100, 80, 16, SCREEN_MODE_TOGGLE));
  EXPECT_EQ(displayMode(), 1);
  EXPECT_TRUE(setScreenMode(100, 80, 16, SCREEN_MODE_TOGGLE));
  EXPECT_EQ(displayMode(), 2);
  EXPECT_TRUE(setScreenMode(100, 80, 16, SCREEN_MODE_KEEP));
  EXPECT_EQ(displayMode(), 2);
  EXPECT_EQ(host.opens, 0);
}

TEST_F(DisplayTest, ScreenModeChangeOfAnOpenDisplayReopensItAndKeepsThePicture) {
  ASSERT_TRUE(initGraphics());
  paintScreen();
  const uint16_t corner = screenAt(239, 319);
  EXPECT_TRUE(setScreenMode(240, 320, 16, SCREEN_MODE_KEEP));  // nothing to do
  EXPECT_EQ(host.opens, 1);

  // Toggling an open display closes and reopens it, and slot 0's picture survives the reopen.
  ASSERT_TRUE(setScreenMode(240, 320, 16, SCREEN_MODE_TOGGLE));
  EXPECT_EQ(displayMode(), DISPLAY_WINDOWED);
  EXPECT_EQ(host.opens, 2);
  EXPECT_EQ(host.closes, 1);
  EXPECT_TRUE(presenting());
  EXPECT_TRUE(host.displayOpen());
  EXPECT_EQ(screenAt(239, 319), corner);
  std::fill(host.frame.begin(), host.frame.end(), kUntouched);
  present();
  uint16_t value;
  std::memcpy(&value, host.at(239, 319), 2);
  EXPECT_EQ(value, corner);

  // Same byte count, other shape: the bytes are kept.
  ASSERT_TRUE(setScreenMode(320, 240, 16, SCREEN_MODE_KEEP));
  EXPECT_EQ(imageWidth(0), 320);
  EXPECT_EQ(reinterpret_cast<uint16_t*>(imagePixels(0))[320 * 240 - 1], corner);
  // Another byte count: a fresh black screen.
  ASSERT_TRUE(setScreenMode(100, 100, 16, SCREEN_MODE_KEEP));
  EXPECT_EQ(imageWidth(0), 100);
  EXPECT_EQ(screenAt(99, 99), 0);

  // If the reopen fails, setScreenMode returns false and presentation stops.
  host.refuseDisplay = true;
  EXPECT_FALSE(setScreenMode(120, 100, 16, SCREEN_MODE_KEEP));
  EXPECT_FALSE(presenting());
}

}  // namespace
