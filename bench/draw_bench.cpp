// Drawing kernels side by side with pixman and SDL2's software blitter, on
// the same 240 x 320 RGB565 work in the same run. Every benchmark is named
// "<work>/<implementation>": tarsel is ours; pixman gets premultiplied
// a8r8g8b8 sprites (its fastest path onto r5g6b5) and solid or a8 masks;
// SDL gets RGB565 surfaces with a colour key, with RLE and with alpha
// modulation, and ARGB8888 surfaces with per-pixel alpha.
// scripts/bench-draw prints the ratio of ours to the best library per work.
// --tarsel_baseline runs our kernels without AVX2 (the SSE2 build).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "gfx/draw.h"
#include "gfx/draw_spans.h"
#include "gfx/image.h"

using namespace tarsel;

namespace {

// ---------------------------------------------------------------- constants

constexpr int kScreenWidth = 240;
// With kScreenWidth, this bounds where scatter places sprites and sizes every screen buffer and
// the screen image: 240 x 320 = 76,800 pixels of 16 bits.
constexpr int kScreenHeight = 320;
constexpr int kBigSprite = 42;                       // 42 x 42 flower heads
constexpr int kSmallWidth = 24, kSmallHeight = 25;   // 24 x 25 buttons and petals
constexpr int kGlyphSize = 10;                       // 10 x 10 letters
constexpr int kBigCount = 25, kSmallCount = 25, kGlyphCount = 20;
constexpr uint8_t kBlend30Source = 179;  // DRAW_BLEND at 30 %: the source keeps 70 %
constexpr uint8_t kTintColourShare = 153;  // DRAW_TINT at 40 %: the colour takes 60 %
// The percent handed to drawImage for DRAW_TINT; pixman and SDL get kTintColourShare instead,
// since 60 % of 255 is 153.
constexpr int kTintPercent = 40;
// The one colour that the silhouette and tint work paints in all three implementations.
constexpr uint16_t kTintColour = 0x3A6B;
// Passed to setColourKey and packed by rgb565 into scene().key: 128 >> 3 = 16 and 168 >> 3 = 21
// give (16 << 11) | 21 = 0x8015.
constexpr uint8_t kKeyRed = 128, kKeyGreen = 0, kKeyBlue = 168;

// Engine slots.
constexpr uint32_t kScreenSlot = 0, kBackgroundSlot = 1, kBigSlot = 2, kSmallSlot = 3, kGlyphSlot = 4,
                   kBigKeyedSlot = 5;

// ---------------------------------------------------------------- types

// One piece of art: 5-6-5 colours and an alpha per pixel.
struct Art {
  // colour and alpha each hold width x height entries in row order, pushed y-major by every
  // builder below.
  int width = 0, height = 0;
  std::vector<uint16_t> colour;
  std::vector<uint8_t> alpha;
};

// The top-left corner at which one sprite is drawn on the screen.
struct Point {
  int x, y;
};

// The same work for all three implementations.
struct Scene {
  // background fills the screen; big, small and glyph are the sprites, placed at bigAt, smallAt
  // and glyphAt in that order by every implementation.
  Art background, big, small, glyph;
  std::vector<Point> bigAt, smallAt, glyphAt;
  // The packed colour key, written into clear pixels by the keyed builders.
  uint16_t key = 0;
};

// ---------------------------------------------------------------- art

uint16_t rgb565(int r, int g, int b) { return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); }

// A shaded ellipse filling the box: opaque inside, a partial edge about a
// pixel and a half wide, clear outside.
Art ellipse(int w, int h, int hue) {
  Art art{w, h, {}, {}};
  // The radii are a pixel short of half the box, so the edge ramp ends inside the box.
  const double rx = w / 2.0 - 1, ry = h / 2.0 - 1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Offsets from the box centre to the pixel centre, scaled so that 1 lies on the ellipse.
      const double dx = (x + 0.5 - w / 2.0) / rx, dy = (y + 0.5 - h / 2.0) / ry;
      // Roughly the distance inside the ellipse in pixels, over 1.5: for a 42 box, rx = 20, so a
      // normalised distance of 1 gives 0 and 1 - 1.5 / 20 = 0.925 gives 1.
      const double edge = (1.0 - std::sqrt(dx * dx + dy * dy)) * std::min(rx, ry) / 1.5;
      // Truncation means only pixels with edge >= 1 reach 255; outside the ellipse edge is
      // negative and clamps to 0.
      const int a = static_cast<int>(std::clamp(edge, 0.0, 1.0) * 255);
      art.alpha.push_back(static_cast<uint8_t>(a));
      // (4 * y) % 200 and (5 * x) % 220 give stripes, and 200 + hue % 56 stays at most 255: hue 11
      // gives red 211, hue 37 gives 237.
      art.colour.push_back(rgb565(200 + hue % 56, 40 + 4 * y % 200, 30 + 5 * x % 220));
    }
  }
  return art;
}

// A blocky letter: strokes of a 10 x 10 cell, clear elsewhere.
Art glyph() {
  Art art{kGlyphSize, kGlyphSize, {}, {}};
  for (int y = 0; y < kGlyphSize; ++y) {
    for (int x = 0; x < kGlyphSize; ++x) {
      // Columns 0-1 and 8-9 plus rows 4-5: 40 + 12 = 52 opaque pixels of the 100.
      const bool stroke = x < 2 || x > 7 || (y > 3 && y < 6);
      art.alpha.push_back(stroke ? 255 : 0);
      // Clear pixels get the same colour; the keyed builders replace them with the key.
      art.colour.push_back(rgb565(250, 250, 240));
    }
  }
  return art;
}

Art background() {
  Art art{kScreenWidth, kScreenHeight, {}, {}};
  // A fixed seed, so every run draws the same noise.
  std::mt19937 random(7);
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
    // Red cycles every 60 pixels, green changes by row, blue adds 0 to 15 of noise.
    art.colour.push_back(rgb565(40 + i % 60, 120 + (i / kScreenWidth) % 100, 60 + random() % 16));
    art.alpha.push_back(255);
  }
  return art;
}

// Positions for count sprites of w x h.
std::vector<Point> scatter(int count, int w, int h, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<Point> points;
  for (int i = 0; i < count; ++i) {
    // x < 240 - w and y < 320 - h, so no sprite reaches past the screen edge: a 42 x 42 head
    // starts at x 0 to 197.
    points.push_back({static_cast<int>(random() % (kScreenWidth - w)), static_cast<int>(random() % (kScreenHeight - h))});
  }
  return points;
}

const Scene& scene() {
  // Built once on the first call and shared by all three implementations; distinct seeds give each
  // sprite kind its own positions.
  static const Scene s = [] {
    Scene made;
    made.background = background();
    made.big = ellipse(kBigSprite, kBigSprite, 11);
    made.small = ellipse(kSmallWidth, kSmallHeight, 37);
    made.glyph = glyph();
    made.bigAt = scatter(kBigCount, kBigSprite, kBigSprite, 1);
    made.smallAt = scatter(kSmallCount, kSmallWidth, kSmallHeight, 2);
    made.glyphAt = scatter(kGlyphCount, kGlyphSize, kGlyphSize, 3);
    made.key = rgb565(kKeyRed, kKeyGreen, kKeyBlue);
    return made;
  }();
  return s;
}

// ---------------------------------------------------------------- tarsel

void engineSlot(uint32_t slot, const Art& art, bool keyed, bool masked) {
  // A 16-bit image of the art's size; the casts assume sizes that fit in uint16_t, which holds
  // here.
  createImage(slot, static_cast<uint16_t>(art.width), static_cast<uint16_t>(art.height), 16);
  auto* pixels = reinterpret_cast<uint16_t*>(imagePixels(slot));
  // When keyed, only fully clear pixels become the key; partial edge pixels keep their colour and
  // are drawn whole.
  for (size_t i = 0; i < art.colour.size(); ++i) pixels[i] = keyed && art.alpha[i] == 0 ? scene().key : art.colour[i];
  // Runs after the pixels are in place.
  refreshKeyFlag(slot);
  if (masked) {
    createMask(slot, static_cast<uint16_t>(art.width), static_cast<uint16_t>(art.height));
    // One mask byte per pixel, art.alpha.size() = width x height bytes copied straight, in row
    // order.
    std::memcpy(imageSlot(slot)->mask, art.alpha.data(), art.alpha.size());
  }
}

void engineSetUp() {
  // Every run() calls this, so the guard keeps the slots from being rebuilt per benchmark.
  static bool ready = false;
  if (ready) return;
  ready = true;
  // Room for 16 slots; slots 0 to 5 are used.
  setImageSlotCount(16);
  allocateImageTable();
  setPixelFormat(FORMAT_565);
  setStandardColours();
  // The same components that scene().key packs, so the key the engine tests matches the one
  // written into keyed slots.
  setColourKey(kKeyRed, kKeyGreen, kKeyBlue);
  createImage(kScreenSlot, kScreenWidth, kScreenHeight, 16);
  // Every drawImage below draws into slot 0.
  setTarget(kScreenSlot);
  const Scene& s = scene();
  engineSlot(kBackgroundSlot, s.background, false, false);
  // The two alpha sprites carry masks for DRAW_ALPHA; the glyph and the keyed head rely on the key
  // instead.
  engineSlot(kBigSlot, s.big, false, true);
  engineSlot(kSmallSlot, s.small, false, true);
  engineSlot(kGlyphSlot, s.glyph, true, false);
  engineSlot(kBigKeyedSlot, s.big, true, false);
}

void engineSprites(uint32_t slot, const std::vector<Point>& at, uint8_t mode, Colour colour, int16_t percent) {
  // mode, colour and percent are forwarded unchanged to each drawImage.
  for (const Point& p : at) drawImage(slot, p.x, p.y, mode, colour, percent);
}

void engineFrame() {
  const Scene& s = scene();
  // Mode 0 with percent -1: the plain copy that OpaqueCopy/tarsel also times.
  drawImage(kBackgroundSlot, 0, 0, 0, 0, -1);
  engineSprites(kBigSlot, s.bigAt, DRAW_ALPHA, 0, -1);
  engineSprites(kSmallSlot, s.smallAt, DRAW_ALPHA, 0, -1);
  // The same background, heads, buttons and glyphs, in the same order, as pixmanFrame and
  // sdlFrame.
  engineSprites(kGlyphSlot, s.glyphAt, 0, 0, -1);
}

// ---------------------------------------------------------------- pixman

struct PixmanArt {
  // The storage that sprite points into.
  std::vector<uint32_t> premultiplied;  // a8r8g8b8
  // The storage that mask points into, padded per row once pixmanArt is done.
  std::vector<uint8_t> shape;           // a8: the alpha, or 255 inside a keyed shape
  pixman_image_t* sprite = nullptr;
  pixman_image_t* mask = nullptr;
};

uint32_t premultiply(uint16_t c, uint8_t a) {
  // 5 and 6 bits widened by shifting, so full red reads 31 << 3 = 248 and full green 63 << 2 =
  // 252.
  const uint32_t r = ((c >> 11) & 31) << 3, g = ((c >> 5) & 63) << 2, b = (c & 31) << 3;
  // Each channel is scaled by a / 255: red 248 at a = 128 becomes 248 * 128 / 255 = 124.
  return (uint32_t{a} << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
}

PixmanArt pixmanArt(const Art& art, bool binary) {
  PixmanArt out;
  for (size_t i = 0; i < art.colour.size(); ++i) {
    // binary turns any nonzero alpha into 255, matching the key builders, which clear only alpha
    // 0.
    const uint8_t a = binary ? (art.alpha[i] ? 255 : 0) : art.alpha[i];
    out.premultiplied.push_back(premultiply(art.colour[i], a));
    out.shape.push_back(a);
  }
  // The image points into out.premultiplied's buffer; moving a PixmanArt keeps that buffer in
  // place.
  out.sprite = pixman_image_create_bits(PIXMAN_a8r8g8b8, art.width, art.height, out.premultiplied.data(),
                                        art.width * 4);
  // a8 rows are padded to four bytes.
  const int stride = (art.width + 3) & ~3;
  // stride rounds the width up to a multiple of 4: 42 becomes 44, 24 stays 24 and 10 becomes 12.
  std::vector<uint8_t> padded(static_cast<size_t>(stride) * art.height);
  for (int y = 0; y < art.height; ++y) std::memcpy(&padded[y * stride], &out.shape[y * art.width], art.width);
  out.shape = std::move(padded);
  // Created after shape takes the padded buffer, so the mask points at the padded rows.
  out.mask = pixman_image_create_bits(PIXMAN_a8, art.width, art.height, reinterpret_cast<uint32_t*>(out.shape.data()),
                                      stride);
  return out;
}

struct PixmanScene {
  // The r5g6b5 target that dst wraps.
  std::vector<uint16_t> screen = std::vector<uint16_t>(kScreenWidth * kScreenHeight);
  // A copy of the background colours for bg to wrap.
  std::vector<uint16_t> background;
  pixman_image_t* dst = nullptr;
  pixman_image_t* bg = nullptr;
  PixmanArt big, bigKeyed, small, glyph;
  // Solid fills: half and blend30 are masks, tint and silhouette are sources.
  pixman_image_t* half = nullptr;
  pixman_image_t* blend30 = nullptr;
  pixman_image_t* tint = nullptr;
  pixman_image_t* silhouette = nullptr;
};

pixman_image_t* solid(uint16_t colour, uint8_t alpha) {
  const uint32_t argb = premultiply(colour, alpha);
  // pixman_color_t takes 16 bits per channel; times 257 maps 0 to 255 onto 0 to 65535, and the
  // colour stays premultiplied.
  const pixman_color_t c{static_cast<uint16_t>(((argb >> 16) & 255) * 257), static_cast<uint16_t>(((argb >> 8) & 255) * 257),
                         static_cast<uint16_t>((argb & 255) * 257), static_cast<uint16_t>(alpha * 257)};
  return pixman_image_create_solid_fill(&c);
}

PixmanScene& pixmanScene() {
  // Built on the first call, which comes inside a benchmark's loop.
  static PixmanScene p = [] {
    PixmanScene made;
    const Scene& s = scene();
    made.background = s.background.colour;
    made.dst = pixman_image_create_bits(PIXMAN_r5g6b5, kScreenWidth, kScreenHeight,
                                        reinterpret_cast<uint32_t*>(made.screen.data()), kScreenWidth * 2);
    made.bg = pixman_image_create_bits(PIXMAN_r5g6b5, kScreenWidth, kScreenHeight,
                                       reinterpret_cast<uint32_t*>(made.background.data()), kScreenWidth * 2);
    made.big = pixmanArt(s.big, false);
    made.bigKeyed = pixmanArt(s.big, true);
    made.small = pixmanArt(s.small, false);
    made.glyph = pixmanArt(s.glyph, true);
    // 0xFFFF at 128; used as the mask for Blend50, where pixman scales the sprite by its alpha.
    made.half = solid(0xFFFF, 128);
    made.blend30 = solid(0xFFFF, kBlend30Source);
    // OVER through the binary bigKeyed mask gives 60 % colour and 40 % background inside the
    // shape.
    made.tint = solid(kTintColour, kTintColourShare);
    // Opaque, so the big mask alone sets how much colour each pixel gets.
    made.silhouette = solid(kTintColour, 255);
    return made;
  }();
  return p;
}

void pixmanSprites(pixman_image_t* src, pixman_image_t* mask, const std::vector<Point>& at, int w, int h) {
  pixman_image_t* dst = pixmanScene().dst;
  // Source and mask are read from their origin; the w x h box lands at p.x, p.y with OVER.
  for (const Point& p : at) pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, p.x, p.y, w, h);
}

void pixmanFrame() {
  PixmanScene& p = pixmanScene();
  const Scene& s = scene();
  // SRC replaces the screen, so each frame starts from the same picture.
  pixman_image_composite32(PIXMAN_OP_SRC, p.bg, nullptr, p.dst, 0, 0, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
  pixmanSprites(p.big.sprite, nullptr, s.bigAt, kBigSprite, kBigSprite);
  pixmanSprites(p.small.sprite, nullptr, s.smallAt, kSmallWidth, kSmallHeight);
  pixmanSprites(p.glyph.sprite, nullptr, s.glyphAt, kGlyphSize, kGlyphSize);
}

// ---------------------------------------------------------------- SDL

SDL_Surface* surface565(std::vector<uint16_t>& pixels, int w, int h) {
  // The surface wraps pixels without copying, with a pitch of two bytes per pixel; the vector must
  // outlive it.
  return SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 16, w * 2, SDL_PIXELFORMAT_RGB565);
}

struct SdlKeyed {
  std::vector<uint16_t> pixels;
  // keyed and rle both wrap the one pixels buffer.
  SDL_Surface* keyed = nullptr;
  SDL_Surface* rle = nullptr;
};

SdlKeyed sdlKeyed(const Art& art, const uint16_t* solidColour = nullptr) {
  SdlKeyed out;
  for (size_t i = 0; i < art.colour.size(); ++i) {
    // Fully clear pixels become the key; the rest take solidColour when given, otherwise their own
    // colour.
    out.pixels.push_back(art.alpha[i] == 0 ? scene().key : solidColour ? *solidColour : art.colour[i]);
  }
  out.keyed = surface565(out.pixels, art.width, art.height);
  out.rle = surface565(out.pixels, art.width, art.height);
  SDL_SetColorKey(out.keyed, SDL_TRUE, scene().key);
  SDL_SetColorKey(out.rle, SDL_TRUE, scene().key);
  // rle is set up like keyed and differs only in this flag.
  SDL_SetSurfaceRLE(out.rle, 1);
  return out;
}

struct SdlAlpha {
  std::vector<uint32_t> pixels;
  SDL_Surface* surface = nullptr;
};

// ARGB8888 with straight alpha; colourOverride paints every pixel one colour.
SdlAlpha sdlAlpha(const Art& art, const uint16_t* colourOverride = nullptr, uint8_t alphaScale = 255) {
  SdlAlpha out;
  for (size_t i = 0; i < art.colour.size(); ++i) {
    const uint16_t c = colourOverride ? *colourOverride : art.colour[i];
    const uint32_t r = ((c >> 11) & 31) << 3, g = ((c >> 5) & 63) << 2, b = (c & 31) << 3;
    // Alpha is scaled by alphaScale while the colour stays unscaled: an opaque pixel at 153 keeps
    // alpha 153.
    const uint32_t a = art.alpha[i] * alphaScale / 255;
    out.pixels.push_back((a << 24) | (r << 16) | (g << 8) | b);
  }
  out.surface = SDL_CreateRGBSurfaceWithFormatFrom(out.pixels.data(), art.width, art.height, 32, art.width * 4,
                                                   SDL_PIXELFORMAT_ARGB8888);
  // Blends each pixel by its alpha rather than copying it.
  SDL_SetSurfaceBlendMode(out.surface, SDL_BLENDMODE_BLEND);
  return out;
}

struct SdlScene {
  std::vector<uint16_t> screen = std::vector<uint16_t>(kScreenWidth * kScreenHeight);
  std::vector<uint16_t> background;
  SDL_Surface* dst = nullptr;
  SDL_Surface* bg = nullptr;
  // Keyed surfaces without modulation; tintShape is modulated too, in modulated.
  SdlKeyed bigKeyed, glyph, tintShape;
  SdlKeyed half, blend30;  // keyed sprites with alpha modulation
  // ARGB8888 surfaces with per-pixel alpha.
  SdlAlpha big, small, silhouette, tint;
};

SdlKeyed modulated(const Art& art, uint8_t alpha, const uint16_t* solidColour = nullptr) {
  SdlKeyed s = sdlKeyed(art, solidColour);
  // The same alpha modulation and blend mode go to both surfaces, so the key and RLE runs are
  // timed on equal work.
  for (SDL_Surface* surface : {s.keyed, s.rle}) {
    SDL_SetSurfaceAlphaMod(surface, alpha);
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
  }
  return s;
}

SdlScene& sdlScene() {
  static SdlScene p = [] {
    SdlScene made;
    const Scene& s = scene();
    made.background = s.background.colour;
    made.dst = surface565(made.screen, kScreenWidth, kScreenHeight);
    made.bg = surface565(made.background, kScreenWidth, kScreenHeight);
    made.bigKeyed = sdlKeyed(s.big);
    made.glyph = sdlKeyed(s.glyph);
    made.half = modulated(s.big, 128);
    made.blend30 = modulated(s.big, kBlend30Source);
    // Keyed pixels in kTintColour at 153 of 255, the counterpart of pixman's tint fill.
    made.tintShape = modulated(s.big, kTintColourShare, &kTintColour);
    made.big = sdlAlpha(s.big);
    made.small = sdlAlpha(s.small);
    // The colour is replaced and each pixel keeps its own alpha.
    made.silhouette = sdlAlpha(s.big, &kTintColour);
    // Alpha becomes alpha x 153 / 255, so opaque pixels get 153 and edge pixels less.
    made.tint = sdlAlpha(s.big, &kTintColour, kTintColourShare);
    return made;
  }();
  return p;
}

void sdlSprites(SDL_Surface* sprite, const std::vector<Point>& at) {
  for (const Point& p : at) {
    // The destination rect's width and height are not read; a fresh rect each time means SDL's
    // clipping write-back never carries to the next sprite.
    SDL_Rect where{p.x, p.y, 0, 0};
    SDL_BlitSurface(sprite, nullptr, sdlScene().dst, &where);
  }
}

void sdlFrame() {
  SdlScene& p = sdlScene();
  const Scene& s = scene();
  SDL_BlitSurface(p.bg, nullptr, p.dst, nullptr);
  sdlSprites(p.big.surface, s.bigAt);
  sdlSprites(p.small.surface, s.smallAt);
  // The glyphs through the RLE surface.
  sdlSprites(p.glyph.rle, s.glyphAt);
}

// ---------------------------------------------------------------- benchmarks

template <class Work>
void run(benchmark::State& state, Work work) {
  // Called for every benchmark, so the engine is ready whichever benchmark runs first.
  engineSetUp();
  for (auto _ : state) {
    work();
    // Keeps the writes into the screen buffers from being optimised away.
    benchmark::ClobberMemory();
  }
}

// A short name for the lambdas below.
const Scene& S() { return scene(); }

// Each name is "<work>/<implementation>"; the work runs the same scene on each.
void registerAll() {
  using B = benchmark::State;
  // Opaque full-screen copy.
  benchmark::RegisterBenchmark("OpaqueCopy/tarsel", [](B& st) { run(st, [] { drawImage(kBackgroundSlot, 0, 0, 0, 0, -1); }); });
  // SRC copy of the whole background, as OpaqueCopy/tarsel copies slot 1.
  benchmark::RegisterBenchmark("OpaqueCopy/pixman", [](B& st) {
    run(st, [] {
      PixmanScene& p = pixmanScene();
      pixman_image_composite32(PIXMAN_OP_SRC, p.bg, nullptr, p.dst, 0, 0, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
    });
  });
  benchmark::RegisterBenchmark("OpaqueCopy/sdl", [](B& st) {
    run(st, [] { SDL_BlitSurface(sdlScene().bg, nullptr, sdlScene().dst, nullptr); });
  });
  // Keyed copies: 25 large sprites, 20 glyphs.
  benchmark::RegisterBenchmark("KeyedSprites/tarsel", [](B& st) { run(st, [] { engineSprites(kBigKeyedSlot, S().bigAt, 0, 0, -1); }); });
  // OVER with the binary-alpha sprite: opaque where the key would keep a pixel, clear where it
  // would skip.
  benchmark::RegisterBenchmark("KeyedSprites/pixman", [](B& st) {
    run(st, [] { pixmanSprites(pixmanScene().bigKeyed.sprite, nullptr, S().bigAt, kBigSprite, kBigSprite); });
  });
  benchmark::RegisterBenchmark("KeyedSprites/sdl_key", [](B& st) { run(st, [] { sdlSprites(sdlScene().bigKeyed.keyed, S().bigAt); }); });
  benchmark::RegisterBenchmark("KeyedSprites/sdl_rle", [](B& st) { run(st, [] { sdlSprites(sdlScene().bigKeyed.rle, S().bigAt); }); });
  benchmark::RegisterBenchmark("KeyedGlyphs/tarsel", [](B& st) { run(st, [] { engineSprites(kGlyphSlot, S().glyphAt, 0, 0, -1); }); });
  benchmark::RegisterBenchmark("KeyedGlyphs/pixman", [](B& st) {
    run(st, [] { pixmanSprites(pixmanScene().glyph.sprite, nullptr, S().glyphAt, kGlyphSize, kGlyphSize); });
  });
  benchmark::RegisterBenchmark("KeyedGlyphs/sdl_key", [](B& st) { run(st, [] { sdlSprites(sdlScene().glyph.keyed, S().glyphAt); }); });
  benchmark::RegisterBenchmark("KeyedGlyphs/sdl_rle", [](B& st) { run(st, [] { sdlSprites(sdlScene().glyph.rle, S().glyphAt); }); });
  // Translucent keyed sprites at 50 % and with the source at 70 % (DRAW_BLEND 30).
  benchmark::RegisterBenchmark("Blend50/tarsel", [](B& st) { run(st, [] { engineSprites(kBigKeyedSlot, S().bigAt, DRAW_BLEND, 0, 50); }); });
  // The binary sprite through the 128 mask, 50 % of each kept pixel.
  benchmark::RegisterBenchmark("Blend50/pixman", [](B& st) {
    run(st, [] { pixmanSprites(pixmanScene().bigKeyed.sprite, pixmanScene().half, S().bigAt, kBigSprite, kBigSprite); });
  });
  benchmark::RegisterBenchmark("Blend50/sdl_alphamod", [](B& st) { run(st, [] { sdlSprites(sdlScene().half.keyed, S().bigAt); }); });
  benchmark::RegisterBenchmark("Blend50/sdl_rle_alphamod", [](B& st) { run(st, [] { sdlSprites(sdlScene().half.rle, S().bigAt); }); });
  // Percent 30 for DRAW_BLEND: per kBlend30Source, the source keeps 70 %.
  benchmark::RegisterBenchmark("Blend30/tarsel", [](B& st) { run(st, [] { engineSprites(kBigKeyedSlot, S().bigAt, DRAW_BLEND, 0, 30); }); });
  benchmark::RegisterBenchmark("Blend30/pixman", [](B& st) {
    run(st, [] { pixmanSprites(pixmanScene().bigKeyed.sprite, pixmanScene().blend30, S().bigAt, kBigSprite, kBigSprite); });
  });
  benchmark::RegisterBenchmark("Blend30/sdl_alphamod", [](B& st) { run(st, [] { sdlSprites(sdlScene().blend30.keyed, S().bigAt); }); });
  benchmark::RegisterBenchmark("Blend30/sdl_rle_alphamod", [](B& st) { run(st, [] { sdlSprites(sdlScene().blend30.rle, S().bigAt); }); });
  // Per-pixel alpha.
  benchmark::RegisterBenchmark("Alpha42/tarsel", [](B& st) { run(st, [] { engineSprites(kBigSlot, S().bigAt, DRAW_ALPHA, 0, -1); }); });
  // The soft-edged premultiplied head with OVER and no mask.
  benchmark::RegisterBenchmark("Alpha42/pixman", [](B& st) {
    run(st, [] { pixmanSprites(pixmanScene().big.sprite, nullptr, S().bigAt, kBigSprite, kBigSprite); });
  });
  benchmark::RegisterBenchmark("Alpha42/sdl", [](B& st) { run(st, [] { sdlSprites(sdlScene().big.surface, S().bigAt); }); });
  // The 24 x 25 sprites at their own 25 positions.
  benchmark::RegisterBenchmark("Alpha24/tarsel", [](B& st) { run(st, [] { engineSprites(kSmallSlot, S().smallAt, DRAW_ALPHA, 0, -1); }); });
  benchmark::RegisterBenchmark("Alpha24/pixman", [](B& st) {
    run(st, [] { pixmanSprites(pixmanScene().small.sprite, nullptr, S().smallAt, kSmallWidth, kSmallHeight); });
  });
  benchmark::RegisterBenchmark("Alpha24/sdl", [](B& st) { run(st, [] { sdlSprites(sdlScene().small.surface, S().smallAt); }); });
  // A solid colour through the alpha mask.
  benchmark::RegisterBenchmark("SilhouetteAlpha/tarsel", [](B& st) {
    // kTintColour through the big slot's mask.
    run(st, [] { engineSprites(kBigSlot, S().bigAt, DRAW_ALPHA | DRAW_SILHOUETTE, kTintColour, -1); });
  });
  benchmark::RegisterBenchmark("SilhouetteAlpha/pixman", [](B& st) {
    // The opaque fill through the head's soft mask.
    run(st, [] { pixmanSprites(pixmanScene().silhouette, pixmanScene().big.mask, S().bigAt, kBigSprite, kBigSprite); });
  });
  benchmark::RegisterBenchmark("SilhouetteAlpha/sdl", [](B& st) { run(st, [] { sdlSprites(sdlScene().silhouette.surface, S().bigAt); }); });
  // The background under a keyed shape mixed with a colour.
  benchmark::RegisterBenchmark("Tint/tarsel", [](B& st) {
    // DRAW_TINT at 40 % over the keyed head; pixman and SDL mix the colour in at 153 of 255.
    run(st, [] { engineSprites(kBigKeyedSlot, S().bigAt, DRAW_TINT, kTintColour, kTintPercent); });
  });
  benchmark::RegisterBenchmark("Tint/pixman", [](B& st) {
    run(st, [] { pixmanSprites(pixmanScene().tint, pixmanScene().bigKeyed.mask, S().bigAt, kBigSprite, kBigSprite); });
  });
  benchmark::RegisterBenchmark("Tint/sdl_argb", [](B& st) { run(st, [] { sdlSprites(sdlScene().tint.surface, S().bigAt); }); });
  // Keyed, modulated copies of the shape in the tint colour.
  benchmark::RegisterBenchmark("Tint/sdl_key_alphamod", [](B& st) { run(st, [] { sdlSprites(sdlScene().tintShape.keyed, S().bigAt); }); });
  benchmark::RegisterBenchmark("Tint/sdl_rle_alphamod", [](B& st) { run(st, [] { sdlSprites(sdlScene().tintShape.rle, S().bigAt); }); });
  // The typical frame.
  benchmark::RegisterBenchmark("Frame/tarsel", [](B& st) { run(st, engineFrame); });
  benchmark::RegisterBenchmark("Frame/pixman", [](B& st) { run(st, pixmanFrame); });
  benchmark::RegisterBenchmark("Frame/sdl", [](B& st) { run(st, sdlFrame); });
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    // Only the first --tarsel_baseline is taken out of the arguments.
    if (std::strcmp(argv[i], "--tarsel_baseline") == 0) {
      allowWideKernels(false);
      // Shifts argc - i pointers down by one, including the terminating null argv[argc]: with argc
      // 3 and i 1, argv[2] and the null move.
      std::memmove(&argv[i], &argv[i + 1], sizeof(char*) * (argc - i));
      --argc;
      break;
    }
  }
  // Registered before Initialize, so benchmark filters see every name.
  registerAll();
  benchmark::Initialize(&argc, argv);
  // Any argument left unrecognised ends the run with status 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
