// The browser host: canvas, input, focus, frame buffer and WebAudio through
// Emscripten's html5 interface and the page glue of web_glue.js.
#include "platform/web/web_host.h"

#if defined(__EMSCRIPTEN__)

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "platform/web/web_input.h"

// The page glue (web_glue.js).
extern "C" {
// Declared here and defined by the page glue; web_canvas_box fills four doubles (left, top, width,
// height in client coordinates, as the hit test in handleMouse reads them) and web_page_size fills
// two (width, height).
void web_canvas_setup(const char* canvas);
void web_canvas_box(const char* canvas, double* box);
void web_page_size(double* size);
void web_present(const uint8_t* rgba, int width, int height, const char* canvas);
int web_audio_open(void);
// A nonzero result means the clip was accepted; gain runs from 0 to 1.
int web_audio_play(const uint8_t* data, int bytes, int bits, int channels, int rate, double gain);
void web_audio_reset(void);
void web_audio_close(void);
void web_mount_saves(const char* folder, void (*ready)(int ok));
void web_flush_saves(void);
void web_flush_saves_now(void);
void web_closed(int code);
}

namespace tarsel {

namespace {

// postMessage drops new messages once this many wait, so a program that stops reading cannot grow
// the queue without bound.
constexpr size_t kMaxQueuedMessages = 4096;
// These are the bits kept in buttonsHeld_; the DOM numbers the left button 0 and the right 2, and
// every other button maps to no bit.
constexpr uint32_t kLeftButton = 1, kRightButton = 2;
constexpr unsigned short kDomLeftButton = 0, kDomRightButton = 2;
// Only the low 16 bits of volume_ set the gain: 0xFFFF plays at 1.0, 0x8000 at about 0.5.
constexpr double kVolumeFull = 0xFFFF;
// Clips longer than 64 MiB are refused, which also keeps the byte count inside the int passed to
// web_audio_play.
constexpr uint32_t kLongestClipBytes = 64u << 20;

// Keys the browser keeps for itself even when the game also takes them:
// reload, fullscreen and the developer tools.
bool browserKeepsKey(const char* key) {
  return std::strcmp(key, "F5") == 0 || std::strcmp(key, "F11") == 0 || std::strcmp(key, "F12") == 0;
}

// A result of 0 makes handleMouse ignore presses of that button and leave them to the page.
uint32_t buttonBit(unsigned short domButton) {
  if (domButton == kDomLeftButton) return kLeftButton;
  if (domButton == kDomRightButton) return kRightButton;
  return 0;
}

}  // namespace

WebHost::WebHost(const WebHostOptions& options) : options_(options) {}

// Both calls do nothing when already closed; unregistering the callbacks here keeps the browser
// from calling into a destroyed host.
WebHost::~WebHost() {
  destroyWindow();
  waveClose();
}

void WebHost::mountSaveFolder(const char* folder, void (*ready)(int ok)) { web_mount_saves(folder, ready); }

void WebHost::flushSaveFolder() { web_flush_saves(); }

void WebHost::flushSaveFolderNow() { web_flush_saves_now(); }

void WebHost::showClosed(int exitCode) { web_closed(exitCode); }

uint32_t WebHost::tickCount() {
  if (options_.virtualClock) return clock_;
  // emscripten_get_now gives milliseconds as a double; they are cut to whole milliseconds and wrap
  // at 2^32.
  return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
}

void WebHost::sleep(uint32_t ms) {
  // On the real clock this returns at once; the virtual clock advances only here.
  if (options_.virtualClock) clock_ += ms;
}

int WebHost::screenMetric(bool wide) {
  int width = 0, height = 0;
  emscripten_get_screen_size(&width, &height);
  return wide ? width : height;
}

// The class name is not used. Sizes and buffers are set before fitCanvas, which reads width_ and
// height_, and the visibility is read before listening so setActive compares against the page's
// real state.
bool WebHost::createWindow(const char*, const char* title, int width, int height) {
  if (windowOpen_ || width <= 0 || height <= 0) return false;
  if (emscripten_set_canvas_element_size(options_.canvas.c_str(), width, height) != EMSCRIPTEN_RESULT_SUCCESS)
    return false;
  emscripten_set_window_title(title);
  web_canvas_setup(options_.canvas.c_str());
  width_ = width;
  height_ = height;
  // One 16-bit word and four RGBA bytes per pixel: 320 by 240 gives 76800 words and 307200 bytes.
  frame_.assign(static_cast<size_t>(width) * height, 0);
  rgba_.assign(frame_.size() * 4, 0);
  windowOpen_ = true;
  EmscriptenVisibilityChangeEvent status{};
  if (emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS) visible_ = !status.hidden;
  listen(true);
  fitCanvas();
  return true;
}

void WebHost::destroyWindow() {
  if (!windowOpen_) return;
  listen(false);
  windowOpen_ = false;
  displayOpen_ = false;
  // The program learns of the close from the queue; the frame buffers are kept until the host is
  // destroyed.
  postMessage(Message{WM_DESTROY, 0, 0});
}

void WebHost::listen(bool on) {
  const char* canvas = options_.canvas.c_str();
  const char* document = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  // Turning off registers null callbacks with null data, which unregisters each listener set by
  // turning on.
  void* self = on ? this : nullptr;
  // Presses start on the canvas; moves and releases are followed on the
  // whole document, so a drag that leaves the canvas still ends.
  emscripten_set_mousedown_callback(canvas, self, true, on ? onMouse : nullptr);
  emscripten_set_mousemove_callback(document, self, true, on ? onMouse : nullptr);
  emscripten_set_mouseup_callback(document, self, true, on ? onMouse : nullptr);
  emscripten_set_touchstart_callback(canvas, self, true, on ? onTouch : nullptr);
  emscripten_set_touchmove_callback(canvas, self, true, on ? onTouch : nullptr);
  emscripten_set_touchend_callback(canvas, self, true, on ? onTouch : nullptr);
  emscripten_set_touchcancel_callback(canvas, self, true, on ? onTouch : nullptr);
  emscripten_set_keydown_callback(window, self, true, on ? onKey : nullptr);
  emscripten_set_keyup_callback(window, self, true, on ? onKey : nullptr);
  emscripten_set_focus_callback(window, self, true, on ? onFocus : nullptr);
  emscripten_set_blur_callback(window, self, true, on ? onFocus : nullptr);
  // This listener takes no target; it follows the document.
  emscripten_set_visibilitychange_callback(self, true, on ? onVisibility : nullptr);
  emscripten_set_resize_callback(window, self, true, on ? onResize : nullptr);
}

void WebHost::fitCanvas() {
  double page[2] = {0, 0};
  web_page_size(page);
  const double ratio = emscripten_get_device_pixel_ratio();
  // scale counts device pixels per logical pixel; dividing by the ratio gives CSS pixels: width
  // 320, ratio 2, scale 5 sets 800 CSS pixels wide.
  const int scale = canvasDeviceScale(page[0], page[1], ratio, width_, height_);
  emscripten_set_element_css_size(options_.canvas.c_str(), width_ * scale / ratio, height_ * scale / ratio);
}

void WebHost::postPointer(uint32_t id, double clientX, double clientY) {
  double box[4] = {0, 0, 0, 0};
  web_canvas_box(options_.canvas.c_str(), box);
  int x = 0, y = 0;
  // Points that logicalPoint cannot map are dropped whole, with no move and no press or release.
  if (!logicalPoint(CanvasBox{box[0], box[1], box[2], box[3]}, clientX, clientY, width_, height_, x, y)) return;
  // A move always goes first so the engine knows the position before a press or release at the
  // same point.
  postMessage(Message{WM_MOUSEMOVE, 0, packPointer(x, y)});
  if (id != WM_MOUSEMOVE) postMessage(Message{id, 0, packPointer(x, y)});
}

// A nonzero result asks Emscripten to cancel the browser's default action for the event.
int WebHost::onMouse(int type, const EmscriptenMouseEvent* event, void* self) {
  return static_cast<WebHost*>(self)->handleMouse(type, *event);
}

bool WebHost::handleMouse(int type, const EmscriptenMouseEvent& event) {
  const uint32_t bit = buttonBit(event.button);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    if (bit == 0) return false;
    buttonsHeld_ |= bit;
    postPointer(bit == kLeftButton ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, event.clientX, event.clientY);
    return true;  // no text selection or drag of the canvas image
  }
  if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
    // A release of a button not pressed on the canvas (or of a button with no bit) is left to the
    // page.
    if ((buttonsHeld_ & bit) == 0) return false;
    buttonsHeld_ &= ~bit;
    postPointer(bit == kLeftButton ? WM_LBUTTONUP : WM_RBUTTONUP, event.clientX, event.clientY);
    return true;
  }
  // Moves over the canvas, or anywhere while a press on it is held.
  double box[4] = {0, 0, 0, 0};
  web_canvas_box(options_.canvas.c_str(), box);
  // The right and bottom edges are outside the canvas.
  const bool over = event.clientX >= box[0] && event.clientY >= box[1] && event.clientX < box[0] + box[2] &&
                    event.clientY < box[1] + box[3];
  if (over || buttonsHeld_ != 0) postPointer(WM_MOUSEMOVE, event.clientX, event.clientY);
  // Moves never cancel the browser's default action.
  return false;
}

int WebHost::onTouch(int type, const EmscriptenTouchEvent* event, void* data) {
  auto* self = static_cast<WebHost*>(data);
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    // Only touches that changed in this event are acted on.
    if (!touch.isChanged) continue;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      if (self->touchId_ != -1) continue;  // one finger is the stylus; others are ignored
      self->touchId_ = touch.identifier;
      self->postPointer(WM_LBUTTONDOWN, touch.clientX, touch.clientY);
    } else if (touch.identifier == self->touchId_) {
      // A cancelled touch ends like a lift, so the stylus is never left pressed.
      const bool ends = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
      self->postPointer(ends ? WM_LBUTTONUP : WM_MOUSEMOVE, touch.clientX, touch.clientY);
      if (ends) self->touchId_ = -1;
    }
  }
  return true;  // no scrolling, zooming or emulated mouse events
}

int WebHost::onKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
  return static_cast<WebHost*>(self)->handleKey(type, *event);
}

// Both key downs and key ups send the virtual key; typed characters are sent on key down only.
bool WebHost::handleKey(int type, const EmscriptenKeyboardEvent& event) {
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  const uint32_t virtualKey = virtualKeyForDomKey(event.key, event.code);
  const int32_t character = down ? typedCharacter(event.key, event.ctrlKey, event.altKey, event.metaKey) : -1;
  if (virtualKey != 0) postMessage(Message{down ? WM_KEYDOWN : WM_KEYUP, virtualKey, 0});
  if (character >= 0) postMessage(Message{WM_CHAR, static_cast<uint32_t>(character), 0});
  // Ctrl or Meta makes a browser shortcut, unless Ctrl and Alt are held together; such keys, and
  // F5, F11 and F12, still reach the game but are not cancelled.
  const bool shortcut = (event.ctrlKey || event.metaKey) && !(event.ctrlKey && event.altKey);
  return (virtualKey != 0 || character >= 0) && !shortcut && !browserKeepsKey(event.key);
}

int WebHost::onFocus(int type, const EmscriptenFocusEvent*, void* data) {
  auto* self = static_cast<WebHost*>(data);
  // Focus and blur change only the focus half; the page's visibility is kept.
  self->setActive(type == EMSCRIPTEN_EVENT_FOCUS, self->visible_);
  return false;
}

int WebHost::onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
  auto* self = static_cast<WebHost*>(data);
  // A visibility change keeps the focus half as it was.
  self->setActive(self->focused_, !event->hidden);
  return false;
}

int WebHost::onResize(int, const EmscriptenUiEvent*, void* data) {
  static_cast<WebHost*>(data)->fitCanvas();
  return false;
}

// The game has the focus while the page is shown and its window focused;
// only a change of that is told.
void WebHost::setActive(bool focused, bool visible) {
  // The old state is taken before the fields change, so repeated focus or blur events post
  // nothing.
  const bool wasActive = focused_ && visible_;
  focused_ = focused;
  visible_ = visible;
  const bool active = focused_ && visible_;
  if (active != wasActive) postMessage(Message{active ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0});
}

// Messages come out in the order they were posted.
bool WebHost::peekMessage(Message& out) {
  if (queue_.empty()) return false;
  out = queue_.front();
  queue_.pop_front();
  return true;
}

void WebHost::postMessage(const Message& message) {
  if (queue_.size() < kMaxQueuedMessages) queue_.push_back(message);
}

bool WebHost::openDisplay() {
  // A display needs a created window; opening it also clears any suspension.
  if (!windowOpen_) return false;
  displayOpen_ = true;
  suspended_ = false;
  return true;
}

DisplayProperties WebHost::displayProperties() {
  // Two bytes per pixel and rows of 2 * width bytes: a width of 320 gives 640-byte rows.
  return DisplayProperties{static_cast<uint32_t>(width_), static_cast<uint32_t>(height_), 2, 2 * width_, 16, DISPLAY_565};
}

uint8_t* WebHost::beginDraw() {
  // suspended_ is not checked; only a closed display or an empty buffer gives null.
  if (!displayOpen_ || frame_.empty()) return nullptr;
  return reinterpret_cast<uint8_t*>(frame_.data());
}

void WebHost::endDraw() {
  // Ending a draw only marks the frame; paint puts it on the canvas later.
  if (displayOpen_ && !frame_.empty()) unpainted_ = true;
}

void WebHost::paint() {
  if (!unpainted_ || !displayOpen_) return;
  // The mark is cleared first, so one paint presents each ended frame at most once.
  unpainted_ = false;
  expandFrameToRgba(frame_.data(), frame_.size(), rgba_.data());
  web_present(rgba_.data(), width_, height_, options_.canvas.c_str());
}

// While no device is open this calls web_audio_open to ask whether WebAudio is there, and reports
// one device or none.
int WebHost::waveDeviceCount() { return audioOpen_ || web_audio_open() != 0 ? 1 : 0; }

// The device number is ignored, and a second open succeeds while keeping the first format; only
// PCM (tag 1) of 8 or 16 bits, one or two channels and 3000 to 192000 Hz is accepted.
bool WebHost::waveOpen(int, const WaveFormat& format) {
  if (audioOpen_) return true;
  if (format.formatTag != 1 || (format.bitsPerSample != 8 && format.bitsPerSample != 16) || format.channels < 1 ||
      format.channels > 2 || format.samplesPerSec < 3000 || format.samplesPerSec > 192000 || web_audio_open() == 0)
    return false;
  audioFormat_ = format;
  audioOpen_ = true;
  return true;
}

bool WebHost::waveCaps(uint32_t& support) {
  if (!audioOpen_) return false;
  support = WAVECAPS_VOLUME | WAVECAPS_LRVOLUME;
  return true;
}

bool WebHost::waveWrite(const uint8_t* data, uint32_t bytes) {
  if (!audioOpen_ || data == nullptr || bytes > kLongestClipBytes) return false;
  const double gain = static_cast<double>(volume_ & 0xFFFF) / kVolumeFull;
  return web_audio_play(data, static_cast<int>(bytes), audioFormat_.bitsPerSample, audioFormat_.channels,
                        static_cast<int>(audioFormat_.samplesPerSec), gain) != 0;
}

bool WebHost::waveReset() {
  if (!audioOpen_) return false;
  web_audio_reset();
  return true;
}

bool WebHost::waveSetVolume(uint32_t volume) {
  if (!audioOpen_) return false;
  // The volume is only stored; each later waveWrite reads it, so clips already playing keep their
  // gain.
  volume_ = volume;
  return true;
}

void WebHost::waveClose() {
  if (!audioOpen_) return;
  web_audio_close();
  audioOpen_ = false;
}

}  // namespace tarsel

#endif  // __EMSCRIPTEN__
