// The SDL2 host under SDL's dummy video and audio drivers: window scaling,
// event translation, the audio queue, the lock file and a whole run.
#include <gtest/gtest.h>

#include <SDL.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/lifecycle.h"
#include "../app/recording_game.h"
#include "platform/sdl/sdl_host.h"
#include "platform/startup_problems.h"

using namespace tarsel;

namespace {

// The fixture forces SDL's dummy video and audio drivers through the environment before any host
// is built. It also sets a window scale of 2 and uses the current working folder as the lock
// folder.
class SdlHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final argument 1 makes setenv replace a value already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    options.scale = 2;
    options.lockDirectory = std::filesystem::current_path().string();
  }
  // Pushes an SDL event and returns the messages it became.
  std::vector<Message> deliver(SdlHost& host, SDL_Event event) {
    event.common.timestamp = SDL_GetTicks();
    // SDL_PushEvent returns 1 once the event is queued. The loop then drains every message, so
    // each call sees only what this one event produced.
    EXPECT_EQ(SDL_PushEvent(&event), 1);
    std::vector<Message> messages;
    Message m;
    while (host.peekMessage(m))
      if (m.id != WM_PAINT && m.id != WM_SETFOCUS && m.id != WM_MOUSEMOVE) messages.push_back(m);
    return messages;
  }
  // Builds a zeroed key event. The modifier defaults to none, and one test passes KMOD_LALT to
  // make Alt+Enter.
  SDL_Event key(SDL_Keycode sym, bool down, uint16_t mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
  }
  SdlHostOptions options;
};

TEST(SdlHostScale, DefaultScaleFits85PercentOfTheDisplayAndIsAtLeastTwo) {
  struct Case {
    int height, display, scale;
  };
  // Each case gives the logical height, the display height and the expected whole scale. For 1440,
  // 85% is 1224, and 1224 / 320 = 3.8, which gives 3. For 2160, 1836 / 320 = 5.7, which gives 5.
  // For 600 the ratio 1.59 is raised to the floor of 2, as are the zero cases.
  const Case cases[] = {{320, 1080, 2}, {320, 1440, 3}, {320, 2160, 5}, {320, 600, 2}, {320, 0, 2}, {0, 1080, 2}};
  for (const Case& c : cases) EXPECT_EQ(defaultWindowScale(c.height, c.display), c.scale) << c.display;
}

TEST(SdlHostKeys, KeysMapToVirtualKeyCodes) {
  struct Case {
    int32_t sdlKey;
    uint32_t virtualKey;
  };
  // Letters and digits map to their upper-case ASCII codes, and both Enter keys map to 0x0D.
  // Space, F13 and Caps Lock give 0, the value returned for keys with no mapping.
  const Case cases[] = {{SDLK_a, 0x41},      {SDLK_z, 0x5A},      {SDLK_0, 0x30},     {SDLK_9, 0x39},
                        {SDLK_ESCAPE, 0x1B}, {SDLK_RETURN, 0x0D}, {SDLK_KP_ENTER, 0x0D}, {SDLK_LEFT, 0x25},
                        {SDLK_DOWN, 0x28},   {SDLK_LSHIFT, 0x10}, {SDLK_RCTRL, 0x11}, {SDLK_LALT, 0x12},
                        {SDLK_F1, 0x70},     {SDLK_F12, 0x7B},    {SDLK_BACKSPACE, 0x08}, {SDLK_SPACE, 0},
                        {SDLK_F13, 0},       {SDLK_CAPSLOCK, 0}};
  for (const Case& c : cases) EXPECT_EQ(virtualKeyForSdlKey(c.sdlKey), c.virtualKey) << c.sdlKey;
}

TEST_F(SdlHostTest, WindowIsScaledAndTheFrameBufferIs565) {
  SdlHost host(options);
  ASSERT_TRUE(host.createWindow("SdlHostTestA", "Scaled", 240, 320));
  int width = 0, height = 0;
  // At scale 2 the window is twice the 240 x 320 logical size, 480 x 640.
  host.windowSize(width, height);
  EXPECT_EQ(width, 480);
  EXPECT_EQ(height, 640);
  ASSERT_TRUE(host.openDisplay());
  // The frame buffer keeps the logical size, not the window size: 2 bytes a pixel and 240 * 2 =
  // 480 bytes a row.
  DisplayProperties p = host.displayProperties();
  EXPECT_EQ(p.cxWidth, 240u);
  EXPECT_EQ(p.cyHeight, 320u);
  EXPECT_EQ(p.cbxPitch, 2);
  EXPECT_EQ(p.cbyPitch, 480);
  EXPECT_EQ(p.cBPP, 16);
  EXPECT_EQ(p.ffFormat, static_cast<uint32_t>(DISPLAY_565));
  uint8_t* pixels = host.beginDraw();
  ASSERT_NE(pixels, nullptr);
  pixels[240 * 320 * 2 - 1] = 0xF8;  // the last byte belongs to the buffer
  host.endDraw();
  host.closeDisplay();
  // After closeDisplay, beginDraw returns null.
  EXPECT_EQ(host.beginDraw(), nullptr);
  EXPECT_GT(host.screenMetric(true), 0);
}

TEST_F(SdlHostTest, EventsBecomeWindowMessages) {
  SdlHost host(options);
  ASSERT_TRUE(host.createWindow("SdlHostTestB", "Events", 240, 320));
  uint32_t windowId = host.windowId();
  // Messages queued by window creation are drained, so the first deliver sees only the click's
  // message.
  Message drop;
  while (host.peekMessage(drop)) {
  }

  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.windowID = windowId;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 100;  // window pixels at scale 2
  click.button.y = 200;
  std::vector<Message> m = deliver(host, click);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].id, static_cast<uint32_t>(WM_LBUTTONDOWN));
  // Window coordinates are divided by the scale of 2 before packing, so (100, 200) becomes (50,
  // 100).
  EXPECT_EQ(m[0].lParam, packPointer(50, 100));  // logical coordinates

  click.type = SDL_MOUSEBUTTONUP;
  click.button.button = SDL_BUTTON_RIGHT;
  m = deliver(host, click);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].id, static_cast<uint32_t>(WM_RBUTTONUP));

  // Q gives its key code 0x51 and no WM_CHAR. Enter and Backspace below each add a WM_CHAR
  // carrying 13 or 8.
  m = deliver(host, key(SDLK_q, true));
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].id, static_cast<uint32_t>(WM_KEYDOWN));
  EXPECT_EQ(m[0].wParam, 0x51u);

  m = deliver(host, key(SDLK_RETURN, true));
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].wParam, 0x0Du);
  EXPECT_EQ(m[1].id, static_cast<uint32_t>(WM_CHAR));
  EXPECT_EQ(m[1].wParam, 13u);

  m = deliver(host, key(SDLK_BACKSPACE, true));
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[1].wParam, 8u);

  m = deliver(host, key(SDLK_ESCAPE, false));
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].id, static_cast<uint32_t>(WM_KEYUP));

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The text is read as UTF-8, and each character inside Latin-1 becomes one WM_CHAR while the
  // others are left out. Four characters therefore give three messages.
  std::strcpy(text.text.text, "h\xc3\xa9\xe2\x82\xac!");  // h, e-acute, euro sign, !
  m = deliver(host, text);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].wParam, static_cast<uint32_t>('h'));
  EXPECT_EQ(m[1].wParam, 0xE9u);  // Latin-1 byte
  EXPECT_EQ(m[2].wParam, static_cast<uint32_t>('!'));  // the euro sign has no byte
}

// The keys switch the window and tell the engine the new state, never as
// keys; a switch the program asks for itself is not reported back.
TEST_F(SdlHostTest, FullscreenKeysToggleAndReportWithoutReachingTheGame) {
  SdlHost host(options);
  ASSERT_TRUE(host.createWindow("SdlHostTestC", "Fullscreen", 240, 320));
  EXPECT_FALSE(host.fullscreen());
  // F11 down switches to fullscreen and posts WM_APP_FULLSCREEN with wParam 1 for the new state.
  // The key's release produces nothing.
  std::vector<Message> m = deliver(host, key(SDLK_F11, true));
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].id, static_cast<uint32_t>(WM_APP_FULLSCREEN));
  EXPECT_EQ(m[0].wParam, 1u);
  EXPECT_TRUE(host.fullscreen());
  EXPECT_TRUE(deliver(host, key(SDLK_F11, false)).empty());
  // Alt+Enter switches back, reported with wParam 0, and neither a key message nor a WM_CHAR for
  // Enter reaches the queue.
  m = deliver(host, key(SDLK_RETURN, true, KMOD_LALT));
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].id, static_cast<uint32_t>(WM_APP_FULLSCREEN));
  EXPECT_EQ(m[0].wParam, 0u);
  EXPECT_FALSE(host.fullscreen());
  // setFullscreen changes the state without posting anything, so the queue is found empty.
  EXPECT_TRUE(host.setFullscreen(true));
  EXPECT_TRUE(host.fullscreen());
  Message left;
  EXPECT_FALSE(host.peekMessage(left));
}

// The window icon is read from a PNG as RGBA rows; anything else, or a
// picture too large for an icon, is refused.
TEST(SdlHostIcon, ReadsTheShippedIconAndRefusesOtherFiles) {
  // The data folder comes from the MEADOWLEX_DATA environment variable, and the test cannot run
  // without it.
  const char* data = std::getenv("MEADOWLEX_DATA");
  ASSERT_NE(data, nullptr);
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  ASSERT_TRUE(readIconPixels(std::string(data) + "/icons/meadowlex-64.png", width, height, pixels));
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 64);
  ASSERT_EQ(pixels.size(), 64u * 64u * 4u);
  // Pixels are 4 bytes each in RGBA order. Byte 3 is the top-left pixel's alpha, and (32 * 64 +
  // 32) * 4 + 3 = 8323 is the alpha of the middle pixel.
  EXPECT_EQ(pixels[3], 0) << "the corner is transparent";
  EXPECT_EQ(pixels[(32 * 64 + 32) * 4 + 3], 255) << "the middle is opaque";

  EXPECT_FALSE(readIconPixels("no-such-icon.png", width, height, pixels));
  // A failed read leaves the pixel vector empty.
  EXPECT_TRUE(pixels.empty());
  std::ofstream("not-a.png") << "GIF89a, not a PNG";
  EXPECT_FALSE(readIconPixels("not-a.png", width, height, pixels));

  // A valid RGBA PNG, one pixel wider than kMaxWindowIconSize and one row high, is written with
  // libpng's simplified API. Only its size is out of bounds.
  png_image wide{};
  wide.version = PNG_IMAGE_VERSION;
  wide.width = kMaxWindowIconSize + 1;
  wide.height = 1;
  wide.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> row(PNG_IMAGE_SIZE(wide), 200);
  ASSERT_NE(png_image_write_to_file(&wide, "wide.png", 0, row.data(), 0, nullptr), 0);
  EXPECT_FALSE(readIconPixels("wide.png", width, height, pixels));
  // The refusal also sets the width back to 0.
  EXPECT_EQ(width, 0);
  EXPECT_TRUE(pixels.empty());
}

TEST_F(SdlHostTest, FocusAndCloseArriveAsMessages) {
  SdlHost host(options);
  ASSERT_TRUE(host.createWindow("SdlHostTestD", "Focus", 240, 320));
  SDL_Event window{};
  window.type = SDL_WINDOWEVENT;
  // Focus loss becomes WM_KILLFOCUS. A close request and SDL_QUIT both become WM_CLOSE.
  window.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  std::vector<Message> m = deliver(host, window);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].id, static_cast<uint32_t>(WM_KILLFOCUS));
  window.window.event = SDL_WINDOWEVENT_CLOSE;
  m = deliver(host, window);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].id, static_cast<uint32_t>(WM_CLOSE));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  m = deliver(host, quit);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].id, static_cast<uint32_t>(WM_CLOSE));
}

TEST_F(SdlHostTest, AudioDeviceQueuesClipsAndResets) {
  SdlHost host(options);
  // The dummy audio driver reports at least one output device.
  EXPECT_GE(host.waveDeviceCount(), 1);
  EXPECT_FALSE(host.waveWrite(reinterpret_cast<const uint8_t*>("ab"), 2));  // not open
  WaveFormat format;
  ASSERT_TRUE(host.waveOpen(kWaveMapper, format));
  uint32_t caps = 0;
  EXPECT_TRUE(host.waveCaps(caps));
  EXPECT_TRUE(caps & WAVECAPS_VOLUME);
  // The clip is 2205 samples of 2 bytes each, so 4410 bytes are queued.
  std::vector<int16_t> clip(2205, 12000);
  EXPECT_TRUE(host.waveSetVolume(0x80008000u));
  EXPECT_TRUE(host.waveWrite(reinterpret_cast<const uint8_t*>(clip.data()), 2 * 2205));
  EXPECT_TRUE(host.waveReset());
  // A default WaveFormat with only bitsPerSample changed to 12 is refused by a fresh host.
  WaveFormat odd;
  odd.bitsPerSample = 12;
  SdlHost other(options);
  EXPECT_FALSE(other.waveOpen(kWaveMapper, odd));
}

TEST_F(SdlHostTest, LockFileLetsOneCopyRun) {
  {
    SdlHost first(options);
    // The first host finds no running copy of "Lock Test", but a second host with the same name
    // does. A different name is not seen as running.
    EXPECT_FALSE(first.findRunningInstance("Lock Test", "t"));
    SdlHost second(options);
    EXPECT_TRUE(second.findRunningInstance("Lock Test", "t"));
    EXPECT_FALSE(second.findRunningInstance("Other Name", "t"));
  }
  SdlHost third(options);
  EXPECT_FALSE(third.findRunningInstance("Lock Test", "t"));  // released with its holder
}

// Sets or (value null) removes an environment variable until the end of the
// scope, then puts back what was there.
class ScopedEnv {
 public:
  // Records whether the variable existed and its old value before setting or removing it.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    // The old value is copied into a string because the pointer from getenv may no longer be valid
    // after the setenv or unsetenv that follows.
    if (had_) old_ = old;
    if (value != nullptr) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the caller's pointer is kept, so the name must outlive the object. The tests pass string
  // literals.
  const char* name_;
  bool had_ = false;
  std::string old_;
};

// With no display server to be had SDL falls back to a video driver that
// shows nothing; the host refuses it, saying so, unless it was asked for.
TEST_F(SdlHostTest, AnUnseenFallbackDriverIsRefusedUnlessAskedFor) {
  // The test relies on SDL finding no display at all, so it is skipped where /dev/dri exists.
  if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "a display device is there to be found";
  // A runtime folder of its own with no display socket in it (short: socket paths are bounded).
  char runtimeTemplate[] = "/tmp/sdl-runtime-XXXXXX";
  // mkdtemp creates the folder and replaces the six X characters in place, so runtimeTemplate then
  // holds its real path.
  ASSERT_NE(mkdtemp(runtimeTemplate), nullptr);
  const std::string runtime = runtimeTemplate;
  // With DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER removed and XDG_RUNTIME_DIR pointing at the
  // empty folder, SDL has no display server to find. This also undoes the fixture's dummy driver,
  // and the ScopedEnv objects restore every variable when the test ends.
  ScopedEnv x11("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", nullptr),
      xdg("XDG_RUNTIME_DIR", runtime.c_str());
  resetStartupProblems();
  {
    SdlHost host(options);
    // Window creation fails, the screen metric reads 0, and exactly one start-up problem is noted.
    EXPECT_FALSE(host.createWindow("Unseen", "t", 240, 320));
    EXPECT_EQ(host.screenMetric(false), 0);
    ASSERT_EQ(startupProblemCount(), 1);
    const std::string line = startupProblem(0);
    // rfind with position 0 returns 0 only when the line starts with the given prefix.
    EXPECT_EQ(line.rfind("the display could not be opened: SDL's video could not start (SDL: no display server", 0), 0u)
        << line;
    EXPECT_NE(line.find("; neither DISPLAY nor WAYLAND_DISPLAY is set"), std::string::npos) << line;
  }
  resetStartupProblems();
  // Naming the offscreen driver explicitly counts as asking for it, so the window opens and no
  // problem is noted.
  ScopedEnv asked("SDL_VIDEODRIVER", "offscreen");
  SdlHost host(options);
  EXPECT_TRUE(host.createWindow("Asked", "t", 240, 320));
  EXPECT_EQ(startupProblemCount(), 0);
  std::filesystem::remove_all(runtime);
}

TEST_F(SdlHostTest, WholeRunUnderTheDummyDriver) {
  SdlHost host(options);
  // resetEngine is given the headless host, while the SDL host installed next is the one
  // runApplication drives.
  HeadlessHost bystander;  // the recorder reads its state; the SDL host runs
  testgame::resetEngine(bystander);
  setHost(&host);
  // The frame callback asks to quit once the fourth frame is counted. runApplication then returns
  // 0 after four frames and one exit call.
  testgame::recorder().onFrame = [] {
    if (testgame::recorder().frames == 4) requestQuit();
  };
  EXPECT_EQ(runApplication(), 0);
  EXPECT_EQ(testgame::recorder().frames, 4);
  EXPECT_EQ(testgame::recorder().exitCalls, 1);
  setHost(nullptr);
}

}  // namespace
