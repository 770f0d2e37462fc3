// The SDL2 host: window with its icon, input, frame buffer texture, audio
// queue and the single-instance lock file.
#include "platform/sdl/sdl_host.h"

#include <SDL.h>
#include <fcntl.h>
#include <png.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/startup_problems.h"

namespace tarsel {

namespace {

// Lower bound of defaultWindowScale, used also when the height or display size is unknown.
constexpr int kMinimumScale = 2;
constexpr int kDisplayShare = 85;  // percent of the display height used
constexpr uint16_t kAudioSamples = 1024;
// postMessage drops messages once this many are queued.
constexpr size_t kMaxQueuedMessages = 4096;
// Highest code point translateText passes on as a character (end of Latin-1).
constexpr int kMaxUtf8Latin1 = 0xFF;

// Virtual-key codes of the keys the desktop delivers.
constexpr uint32_t VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10,
                   VK_CONTROL = 0x11, VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_PRIOR = 0x21,
                   VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26,
                   VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
                   VK_F1 = 0x70;

struct KeyPair {
  int32_t sdlKey;
  uint32_t virtualKey;
};

// Searched in order by virtualKeyForSdlKey; several SDL keys share one virtual key, such as both
// Shifts, or Enter and keypad Enter.
constexpr KeyPair kNamedKeys[] = {
    {SDLK_BACKSPACE, VK_BACK}, {SDLK_TAB, VK_TAB},       {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN}, {SDLK_LSHIFT, VK_SHIFT},  {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},  {SDLK_RCTRL, VK_CONTROL}, {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},      {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},  {SDLK_END, VK_END},       {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},      {SDLK_UP, VK_UP},         {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},      {SDLK_INSERT, VK_INSERT}, {SDLK_DELETE, VK_DELETE},
};

// Position i maps to VK_F1 + i, so the order must stay F1 to F12.
constexpr int32_t kFunctionKeys[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4,  SDLK_F5,  SDLK_F6,
                                     SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};

// Tells why the display could not be opened: the step that failed, SDL's own
// words, and which display servers the environment names.
void noteDisplayProblem(const char* step) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::string servers = "; neither DISPLAY nor WAYLAND_DISPLAY is set";
  if (x11 != nullptr || wayland != nullptr) {
    // With only WAYLAND_DISPLAY set the text starts empty and gets just the Wayland part appended.
    servers = x11 != nullptr ? std::string("; DISPLAY is \"") + x11 + "\"" : std::string();
    if (wayland != nullptr) servers += std::string("; WAYLAND_DISPLAY is \"") + wayland + "\"";
  }
  noteStartupProblem("the display could not be opened: %s (SDL: %s)%s", step, SDL_GetError(), servers.c_str());
}

// Lock file name from the class name: letters and digits kept, the rest '_'.
std::string lockFileName(const char* className) {
  // Copying stops once the name reaches 64 characters, prefix included; the user id suffix gives
  // each user a separate lock.
  std::string name = "tarsel-";
  for (const char* c = className; c != nullptr && *c != '\0' && name.size() < 64; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name + "-" + std::to_string(getuid()) + ".lock";
}

// Scales 16-bit or 8-bit PCM by volume / 65535 into out.
void applyVolume(const uint8_t* data, uint32_t bytes, uint16_t bits, uint32_t volume,
                 std::vector<uint8_t>& out) {
  // The clip is always copied, so the caller's bytes stay untouched; a volume of 0xFFFF or more
  // sends the copy unscaled.
  out.assign(data, data + bytes);
  if (volume >= 0xFFFF) return;
  if (bits == 8) {
    // 8-bit samples are unsigned around 128: sample 255 at volume 0x8000 gives 128 +
    // 127*32768/65535 = 128 + 63 = 191.
    for (uint8_t& sample : out) sample = static_cast<uint8_t>(128 + (static_cast<int32_t>(sample) - 128) * static_cast<int32_t>(volume) / 0xFFFF);
    return;
  }
  // Stepping while i + 1 < size leaves a trailing odd byte unscaled. Example: 1000 at volume
  // 0x8000 becomes 1000*32768/65535 = 500.
  for (size_t i = 0; i + 1 < out.size(); i += 2) {
    int16_t sample;
    std::memcpy(&sample, &out[i], 2);
    sample = static_cast<int16_t>(static_cast<int32_t>(sample) * static_cast<int32_t>(volume) / 0xFFFF);
    std::memcpy(&out[i], &sample, 2);
  }
}

// Next code point of UTF-8 text, advancing text; -1 for a malformed byte.
int32_t nextCodePoint(const char*& text) {
  auto byte = static_cast<unsigned char>(*text++);
  if (byte < 0x80) return byte;
  // A continuation byte (0x80 to 0xBF) cannot start a character and gives -1.
  int extra = (byte >= 0xF0) ? 3 : (byte >= 0xE0) ? 2 : (byte >= 0xC0) ? 1 : -1;
  if (extra < 0) return -1;
  // Keeps the lead byte's payload bits: "é" is C3 A9, 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 233.
  int32_t code = byte & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    auto next = static_cast<unsigned char>(*text);
    // The terminating zero also fails this test, so a truncated sequence never reads past the
    // text; the bad byte is not consumed and is read again as a lead.
    if ((next & 0xC0) != 0x80) return -1;
    ++text;
    code = (code << 6) | (next & 0x3F);
  }
  return code;
}

}  // namespace

// Both outputs are reset first, so every false return leaves the sizes at 0; the size cap runs
// before PNG_IMAGE_SIZE bytes are allocated.
bool readIconPixels(const std::string& path, int& width, int& height, std::vector<uint8_t>& pixels) {
  pixels.clear();
  width = height = 0;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  if (image.width == 0 || image.height == 0 || image.width > kMaxWindowIconSize ||
      image.height > kMaxWindowIconSize) {
    png_image_free(&image);
    return false;
  }
  // Set after the header read so finish_read converts to 4-byte RGBA pixels, the layout and
  // 4*width pitch showIcon hands to SDL.
  image.format = PNG_FORMAT_RGBA;
  pixels.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
    pixels.clear();
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

// Largest whole scale filling 85% of the display: height 320 on a 1080-pixel display gives 918/320
// = 2, on 2160 gives 1836/320 = 5; a display height of 0 gives 2.
int defaultWindowScale(int height, int displayHeight) {
  if (height <= 0) return kMinimumScale;
  int scale = displayHeight * kDisplayShare / 100 / height;
  return std::max(scale, kMinimumScale);
}

uint32_t virtualKeyForSdlKey(int32_t sdlKey) {
  // SDL letter keycodes are lowercase ASCII, and virtual keys for letters are the uppercase codes.
  if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return 'A' + static_cast<uint32_t>(sdlKey - SDLK_a);
  if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) return '0' + static_cast<uint32_t>(sdlKey - SDLK_0);
  for (int i = 0; i < 12; ++i)
    if (kFunctionKeys[i] == sdlKey) return VK_F1 + static_cast<uint32_t>(i);
  for (const KeyPair& pair : kNamedKeys)
    if (pair.sdlKey == sdlKey) return pair.virtualKey;
  // 0 means unmapped; translateKey then posts nothing.
  return 0;
}

// fullscreen_ starts from the options so createWindow opens the window in that mode.
SdlHost::SdlHost(const SdlHostOptions& options) : options_(options), fullscreen_(options.fullscreen) {}

// destroyWindow must run before SDL_Quit; closing the lock file last releases the single-instance
// lock.
SdlHost::~SdlHost() {
  destroyWindow();
  if (audioDevice_ != 0) SDL_CloseAudioDevice(audioDevice_);
  SDL_Quit();
  if (lockFd_ >= 0) close(lockFd_);
}

// With no display server SDL falls back to a driver that shows nothing, and
// the game would run unseen for ever: such a driver is taken only when
// SDL_VIDEODRIVER asks for it (tests do).
bool SdlHost::ensureVideo() {
  // The outcome is cached: success in videoReady_, a failure's text in videoError_, so later calls
  // neither retry nor lose the first reason.
  if (videoReady_) return true;
  if (videoError_.empty() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool unseen = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    // A driver that shows nothing is kept only when its name appears in SDL_VIDEODRIVER (e.g.
    // "dummy").
    if (!unseen || (chosen != nullptr && std::strstr(chosen, driver) != nullptr)) return videoReady_ = true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoError_ = std::string("no display server answered; only the '") + driver + "' driver, which shows nothing, started";
  } else if (videoError_.empty()) {
    videoError_ = SDL_GetError();
  }
  // Restated on every failing call so SDL_GetError in noteDisplayProblem reports the stored
  // reason.
  SDL_SetError("%s", videoError_.c_str());
  return false;
}

uint32_t SdlHost::tickCount() { return SDL_GetTicks(); }

void SdlHost::sleep(uint32_t ms) { SDL_Delay(ms); }

int SdlHost::screenMetric(bool wide) {
  SDL_Rect bounds;
  // 0 when video cannot start or the first display's bounds are unavailable.
  if (!ensureVideo() || SDL_GetDisplayBounds(0, &bounds) != 0) return 0;
  return wide ? bounds.w : bounds.h;
}

std::string SdlHost::executablePath() {
  // The option wins over /proc/self/exe; a failed lookup gives "".
  if (!options_.executablePath.empty()) return options_.executablePath;
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

bool SdlHost::findRunningInstance(const char* className, const char*) {
  // Once this host holds the lock, later calls report no other copy.
  if (lockFd_ >= 0) return false;
  std::error_code error;
  std::filesystem::path folder = options_.lockDirectory.empty()
                                     ? std::filesystem::temp_directory_path(error)
                                     : std::filesystem::path(options_.lockDirectory);
  std::string path = (folder / lockFileName(className)).string();
  // The descriptor stays open in lockFd_, holding the flock until the destructor closes it;
  // O_CLOEXEC keeps launched programs from inheriting it.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;  // no lock possible: do not stop the game for it
  // LOCK_NB fails at once instead of waiting; any failure of flock counts as another copy running.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return true;  // another copy holds the lock
  }
  lockFd_ = fd;
  return false;
}

bool SdlHost::createWindow(const char*, const char* title, int width, int height) {
  if (window_ != nullptr || width <= 0 || height <= 0) return false;
  if (!ensureVideo()) {
    noteDisplayProblem("SDL's video could not start");
    return false;
  }
  // "0" asks for nearest-pixel scaling so the scaled pixels stay sharp.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // The window is the logical size times the scale, e.g. 240x320 at scale 2 opens 480x640.
  scale_ = options_.scale > 0 ? options_.scale : defaultWindowScale(height, screenMetric(false));
  uint32_t flags = SDL_WINDOW_RESIZABLE | (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale_,
                             height * scale_, flags);
  if (window_ != nullptr) {
    showIcon();  // a window without its icon is still a window
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
  }
  if (renderer_ != nullptr) {
    // The renderer keeps the logical size and scales by whole factors only when the window is
    // resized or fullscreen.
    SDL_RenderSetLogicalSize(renderer_, width, height);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
  }
  // Each step runs only after the one before succeeded, so a null texture covers all three
  // failures; clearing the queue drops the WM_DESTROY that destroyWindow posts.
  if (texture_ == nullptr) {
    noteDisplayProblem(window_ == nullptr ? "no window" : renderer_ == nullptr ? "no renderer for the window"
                                                                                : "no texture for the window");
    destroyWindow();
    queue_.clear();
    return false;
  }
  width_ = width;
  height_ = height;
  // One element per pixel, matching the 2-byte pixels and 2*width row pitch displayProperties
  // reports.
  frame_.assign(static_cast<size_t>(width) * height, 0);
  // Without this SDL sends no SDL_TEXTINPUT events and translateText gets no characters.
  SDL_StartTextInput();
  return true;
}

void SdlHost::destroyWindow() {
  // No window: nothing is destroyed and no WM_DESTROY is posted.
  if (window_ == nullptr) return;
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  // beginDraw and endDraw stop working until openDisplay runs on a new window.
  displayOpen_ = false;
  postMessage(Message{WM_DESTROY, 0, 0});
}

void SdlHost::windowSize(int& width, int& height) const {
  width = height = 0;
  if (window_ != nullptr) SDL_GetWindowSize(window_, &width, &height);
}

uint32_t SdlHost::windowId() const { return window_ != nullptr ? SDL_GetWindowID(window_) : 0; }

bool SdlHost::setFullscreen(bool on) {
  // With no window only the flag changes, so the next createWindow opens in that mode, and true is
  // returned.
  if (window_ != nullptr && SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  fullscreen_ = on;
  return true;
}

void SdlHost::toggleFullscreen() {
  // Posted only when the switch succeeded, with wParam carrying the new state.
  if (setFullscreen(!fullscreen_)) postMessage(Message{WM_APP_FULLSCREEN, fullscreen_ ? 1u : 0u, 0});
}

void SdlHost::showIcon() {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  if (options_.iconPath.empty() || !readIconPixels(options_.iconPath, width, height, pixels)) return;
  // The surface borrows pixels without copying, so it is freed before pixels goes out of scope.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, 4 * width,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window_, icon);  // SDL keeps a copy
  SDL_FreeSurface(icon);
}

bool SdlHost::peekMessage(Message& out) {
  // SDL is polled only when the queue is empty, so messages already posted are delivered before
  // newer events.
  if (queue_.empty()) pollEvents();
  if (queue_.empty()) return false;
  out = queue_.front();
  queue_.pop_front();
  return true;
}

void SdlHost::postMessage(const Message& message) {
  if (queue_.size() < kMaxQueuedMessages) queue_.push_back(message);
}

void SdlHost::pollEvents() {
  // Before video starts there is nothing to poll.
  if (!videoReady_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) translateEvent(event);
}

void SdlHost::translateEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      postMessage(Message{WM_CLOSE, 0, 0});
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) postMessage(Message{WM_CLOSE, 0, 0});
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) postMessage(Message{WM_SETFOCUS, 0, 0});
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) postMessage(Message{WM_KILLFOCUS, 0, 0});
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) postMessage(Message{WM_PAINT, 0, 0});
      break;
    case SDL_MOUSEMOTION:
      postMessage(Message{WM_MOUSEMOVE, 0, packPointer(event.motion.x, event.motion.y)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool down = event.type == SDL_MOUSEBUTTONDOWN;
      int32_t where = packPointer(event.button.x, event.button.y);
      // Only the left and right buttons post messages; other buttons are dropped.
      if (event.button.button == SDL_BUTTON_LEFT) postMessage(Message{down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, where});
      if (event.button.button == SDL_BUTTON_RIGHT) postMessage(Message{down ? WM_RBUTTONDOWN : WM_RBUTTONUP, 0, where});
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      translateKey(event, event.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT:
      translateText(event.text.text);
      break;
    default:
      break;
  }
}

void SdlHost::translateKey(const SDL_Event& event, bool down) {
  SDL_Keycode key = event.key.keysym.sym;
  bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
  bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
  // F11 and Alt+Enter are taken by the host on press and release, so the engine never sees them;
  // key repeat is ignored so holding the key toggles once.
  if (key == SDLK_F11 || (enter && alt)) {
    if (down && event.key.repeat == 0) toggleFullscreen();
    return;
  }
  uint32_t virtualKey = virtualKeyForSdlKey(key);
  if (virtualKey == 0) return;
  postMessage(Message{down ? WM_KEYDOWN : WM_KEYUP, virtualKey, 0});
  // Backspace and Enter produce no text input: they arrive as characters too.
  if (down && (key == SDLK_BACKSPACE || enter)) postMessage(Message{WM_CHAR, key == SDLK_BACKSPACE ? 8u : 13u, 0});
}

void SdlHost::translateText(const char* text) {
  while (*text != '\0') {
    // The -1 of a malformed byte is below 32 and is dropped by the test below.
    int32_t code = nextCodePoint(text);
    // Characters are 8-bit; anything beyond Latin-1 has no byte and is dropped.
    if (code >= 32 && code <= kMaxUtf8Latin1 && code != 127) postMessage(Message{WM_CHAR, static_cast<uint32_t>(code), 0});
  }
}

bool SdlHost::openDisplay() {
  // The display needs a window; opening also ends any suspension.
  if (window_ == nullptr) return false;
  displayOpen_ = true;
  suspended_ = false;
  return true;
}

DisplayProperties SdlHost::displayProperties() {
  // Matches frame_: 16-bit RGB565 pixels, 2 bytes apart, rows 2*width bytes apart, as the texture
  // expects.
  return DisplayProperties{static_cast<uint32_t>(width_), static_cast<uint32_t>(height_), 2, 2 * width_, 16, DISPLAY_565};
}

uint8_t* SdlHost::beginDraw() {
  // Null while the display is closed or no window has been created.
  if (!displayOpen_ || frame_.empty()) return nullptr;
  return reinterpret_cast<uint8_t*>(frame_.data());
}

void SdlHost::endDraw() {
  if (!displayOpen_ || texture_ == nullptr) return;
  // The whole frame is uploaded each time and stretched to the renderer's logical size.
  SDL_UpdateTexture(texture_, nullptr, frame_.data(), 2 * width_);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

int SdlHost::waveDeviceCount() {
  // An open device counts as one.
  if (audioDevice_ != 0) return 1;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  int count = SDL_GetNumAudioDevices(0);
  // -1 means the driver cannot list devices; its default may still open.
  return count < 0 ? 1 : count;
}

bool SdlHost::waveOpen(int, const WaveFormat& format) {
  // A second open keeps the first device and its format and reports success.
  if (audioDevice_ != 0) return true;
  // Only PCM (tag 1), 8- or 16-bit samples and mono or stereo are accepted.
  if (format.formatTag != 1 || (format.bitsPerSample != 8 && format.bitsPerSample != 16) ||
      format.channels < 1 || format.channels > 2 || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    return false;
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(format.samplesPerSec);
  // 8-bit is unsigned and 16-bit signed little-endian, the layouts applyVolume scales.
  want.format = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  want.channels = static_cast<uint8_t>(format.channels);
  want.samples = kAudioSamples;
  // Default output device; with no allowed changes SDL converts to exactly the requested format.
  audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (audioDevice_ == 0) return false;
  audioFormat_ = format;
  // Unpaused at once so queued clips start playing as soon as they arrive.
  SDL_PauseAudioDevice(audioDevice_, 0);
  return true;
}

bool SdlHost::waveCaps(uint32_t& support) {
  if (audioDevice_ == 0) return false;
  // The same two bits every time; left and right are not scaled separately.
  support = WAVECAPS_VOLUME | WAVECAPS_LRVOLUME;
  return true;
}

bool SdlHost::waveWrite(const uint8_t* data, uint32_t bytes) {
  if (audioDevice_ == 0 || data == nullptr) return false;
  // Only the low 16 bits (the left volume) scale every sample, on all channels.
  applyVolume(data, bytes, audioFormat_.bitsPerSample, volume_ & 0xFFFF, scratch_);
  // The clip is appended after whatever is still queued.
  return SDL_QueueAudio(audioDevice_, scratch_.data(), static_cast<uint32_t>(scratch_.size())) == 0;
}

bool SdlHost::waveReset() {
  if (audioDevice_ == 0) return false;
  // The device stays open and unpaused, so the next write plays at once.
  SDL_ClearQueuedAudio(audioDevice_);
  return true;
}

bool SdlHost::waveSetVolume(uint32_t volume) {
  if (audioDevice_ == 0) return false;
  // Only stored: it scales later writes, not audio already queued.
  volume_ = volume;
  return true;
}

void SdlHost::waveClose() {
  if (audioDevice_ == 0) return;
  SDL_CloseAudioDevice(audioDevice_);
  // A zero id marks the device closed, so waveOpen opens a new one next time.
  audioDevice_ = 0;
}

}  // namespace tarsel
