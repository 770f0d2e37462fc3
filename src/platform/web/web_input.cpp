// The browser host's key, character, pointer and pixel translations.
#include "platform/web/web_input.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarsel {

namespace {

constexpr uint32_t VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10,
                   VK_CONTROL = 0x11, VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_PRIOR = 0x21,
                   VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26,
                   VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
                   VK_F1 = 0x70;
constexpr int kFunctionKeys = 12;
constexpr int32_t kLatin1Last = 0xFF;
constexpr int32_t kDeleteCharacter = 127;
constexpr int kPointerMin = -32768;
constexpr int kPointerMax = 32767;

struct NamedKey {
  const char* key;
  uint32_t virtualKey;
};

// DOM key values of the keys the desktop host maps by name ("Esc", "Left"
// and friends are older browsers' spellings).
constexpr NamedKey kNamedKeys[] = {
    {"Backspace", VK_BACK}, {"Tab", VK_TAB},         {"Enter", VK_RETURN},     {"Shift", VK_SHIFT},
    {"Control", VK_CONTROL}, {"Alt", VK_MENU},        {"AltGraph", VK_MENU},   {"Escape", VK_ESCAPE},
    {"Esc", VK_ESCAPE},     {"PageUp", VK_PRIOR},     {"PageDown", VK_NEXT},   {"End", VK_END},
    {"Home", VK_HOME},      {"ArrowLeft", VK_LEFT},   {"Left", VK_LEFT},       {"ArrowUp", VK_UP},
    {"Up", VK_UP},          {"ArrowRight", VK_RIGHT}, {"Right", VK_RIGHT},     {"ArrowDown", VK_DOWN},
    {"Down", VK_DOWN},      {"Insert", VK_INSERT},    {"Delete", VK_DELETE},   {"Del", VK_DELETE},
};

// The one code point that text consists of, or -1 when it is empty, longer
// or not well-formed UTF-8.
int32_t singleCodePoint(const char* text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const unsigned char lead = bytes[0];
  if (lead == 0) return -1;
  if (lead < 0x80) return bytes[1] == 0 ? lead : -1;
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || lead >= 0xF8) return -1;
  int32_t code = lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    if ((bytes[i] & 0xC0) != 0x80) return -1;
    code = (code << 6) | (bytes[i] & 0x3F);
  }
  return bytes[extra + 1] == 0 ? code : -1;
}

// The digit of a digit-row or keypad code ("Digit4", "Numpad4"), or -1.
int digitOfCode(const char* code) {
  for (const char* prefix : {"Digit", "Numpad"}) {
    const size_t length = std::strlen(prefix);
    if (std::strncmp(code, prefix, length) == 0 && code[length] >= '0' && code[length] <= '9' &&
        code[length + 1] == '\0')
      return code[length] - '0';
  }
  return -1;
}

int boundPointer(double value) {
  if (!(value > kPointerMin)) return kPointerMin;  // NaN lands here too
  if (value >= kPointerMax) return kPointerMax;
  return static_cast<int>(std::floor(value));
}

}  // namespace

uint32_t virtualKeyForDomKey(const char* key, const char* code) {
  if (key == nullptr) key = "";
  if (code == nullptr) code = "";
  if (key[0] != '\0' && key[1] == '\0') {
    const char c = key[0];
    if (c >= 'a' && c <= 'z') return static_cast<uint32_t>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<uint32_t>(c);
  }
  for (int i = 0; i < kFunctionKeys; ++i) {
    char name[4];
    std::snprintf(name, sizeof name, "F%d", i + 1);
    if (std::strcmp(key, name) == 0) return VK_F1 + static_cast<uint32_t>(i);
  }
  for (const NamedKey& named : kNamedKeys)
    if (std::strcmp(key, named.key) == 0) return named.virtualKey;
  const int digit = digitOfCode(code);
  return digit >= 0 ? static_cast<uint32_t>('0' + digit) : 0;
}

int32_t typedCharacter(const char* key, bool control, bool alt, bool meta) {
  if (key == nullptr) return -1;
  if (std::strcmp(key, "Backspace") == 0) return 8;
  if (std::strcmp(key, "Enter") == 0) return 13;
  // Control or Meta with a key is a shortcut; AltGr arrives as Control+Alt
  // and types the character of its layout.
  if ((control || meta) && !(control && alt)) return -1;
  const int32_t code = singleCodePoint(key);
  if (code < 32 || code > kLatin1Last || code == kDeleteCharacter) return -1;
  return code;
}

bool logicalPoint(const CanvasBox& box, double x, double y, int logicalWidth, int logicalHeight,
                  int& logicalX, int& logicalY) {
  if (!(box.width > 0) || !(box.height > 0) || logicalWidth <= 0 || logicalHeight <= 0) return false;
  logicalX = boundPointer((x - box.left) * logicalWidth / box.width);
  logicalY = boundPointer((y - box.top) * logicalHeight / box.height);
  return true;
}

void expandFrameToRgba(const uint16_t* pixels, size_t count, uint8_t* rgba) {
  // The channel bytes land in memory order r, g, b, a as the words
  // r | g << 8 | b << 16 | a << 24 of a little-endian machine (WebAssembly
  // and x86 alike).
  static_assert(std::endian::native == std::endian::little);
  size_t i = 0;
#if defined(__SSE2__)
  // Eight pixels a step (in the browser build on WebAssembly SIMD).
  const __m128i low6 = _mm_set1_epi16(0x3F), low5 = _mm_set1_epi16(0x1F), alpha = _mm_set1_epi16(0xFF00);
  for (; i + 8 <= count; i += 8) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
    const __m128i r = _mm_srli_epi16(p, 11);
    const __m128i g = _mm_and_si128(_mm_srli_epi16(p, 5), low6);
    const __m128i b = _mm_and_si128(p, low5);
    const __m128i r8 = _mm_or_si128(_mm_slli_epi16(r, 3), _mm_srli_epi16(r, 2));
    const __m128i g8 = _mm_or_si128(_mm_slli_epi16(g, 2), _mm_srli_epi16(g, 4));
    const __m128i b8 = _mm_or_si128(_mm_slli_epi16(b, 3), _mm_srli_epi16(b, 2));
    const __m128i redGreen = _mm_or_si128(r8, _mm_slli_epi16(g8, 8));
    const __m128i blueAlpha = _mm_or_si128(b8, alpha);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rgba + 4 * i), _mm_unpacklo_epi16(redGreen, blueAlpha));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rgba + 4 * i + 16), _mm_unpackhi_epi16(redGreen, blueAlpha));
  }
#endif
  for (; i < count; ++i) {
    const uint32_t p = pixels[i];
    const uint32_t r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
    const uint32_t word = ((r << 3) | (r >> 2)) | (((g << 2) | (g >> 4)) << 8) | (((b << 3) | (b >> 2)) << 16) | 0xFF000000u;
    std::memcpy(rgba + 4 * i, &word, sizeof word);
  }
}

int canvasDeviceScale(double pageWidth, double pageHeight, double devicePixelRatio, int logicalWidth,
                      int logicalHeight) {
  if (logicalWidth <= 0 || logicalHeight <= 0) return 1;
  const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
  const double fit = std::min(pageWidth * ratio / logicalWidth, pageHeight * ratio / logicalHeight);
  if (!(fit >= 1)) return 1;
  return static_cast<int>(std::min(fit, 64.0));
}

}  // namespace tarsel
