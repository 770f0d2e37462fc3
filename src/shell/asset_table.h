// The game's asset vocabulary: which rectangle of which image pack becomes
// which sprite slot, how each sprite gets its alpha, the game font's sheet
// layout, and the clip name bound to each sound id. The ids and slots are
// named in game/assets.h; every screen draws and plays by those names.
//
// The data is constexpr and needs nothing from the engine, so the art
// generator paints its sheets from the same table the game cuts them with.
// Sprite runs are grids: sprite (column c, row r) of a run has id
// firstId + r * columns + c and its rectangles moved by (c * stepX, r * stepY).
#pragma once

#include <array>
#include <cstdint>

#include "game/assets.h"

namespace meadowlex {

// ---- packs and slots ----

enum class SpritePack : uint8_t { Graphics, Logo, Font, Desktop };

constexpr const char* kGraphicsPackName = "data/graphics-pda.tpk";
constexpr const char* kLogoPackName = "data/logo-pda.tpk";
constexpr const char* kFontPackName = "data/font-pda.tpk";
constexpr const char* kDesktopPackName = "data/desktop-pda.tpk";
// Flags passed when loading a pack: no depth bit, so the screen depth applies.
constexpr uint32_t kPackLoadFlags = 16;

// Every pack but the desktop is loaded into SLOT_SHEET before its sprites are
// cut; the desktop pack stays in SLOT_DESKTOP (the play screen's backdrop).

// Size of each pack sheet the generator paints (the table's rectangles lie inside).
struct SheetSize {
  uint16_t width;
  uint16_t height;
};
constexpr SheetSize kGraphicsSheet{361, 331};
constexpr SheetSize kLogoSheet{200, 112};
constexpr SheetSize kFontSheet{252, 96};
constexpr SheetSize kDesktopSheet{240, 320};

// ---- sprites ----

// How a sprite gets its pixels and mask.
enum class SpriteKind : uint8_t {
  Colour,       // one cut, flags 0: keyed colour image
  ColourAlpha,  // cut with flags 0, then a brightness mask (flags 4)
  Alpha,        // only the brightness cut: a mask-only image drawn as a silhouette
};

// Cut flags and the constant arguments every sprite cut passes.
constexpr uint8_t kCutPlain = 0;
constexpr uint8_t kCutAlphaFromBrightness = 4;
constexpr uint16_t kSoftEdgeParam = 10;

struct SpriteRect {
  int16_t x = 0;
  int16_t y = 0;
  int16_t width = 0;  // 0 = no rectangle
  int16_t height = 0;
};
constexpr SpriteRect kNoRect{};

struct SpriteRun {
  SpritePack pack;
  uint16_t firstId;
  uint8_t columns;
  uint8_t rows;
  int16_t stepX;     // rectangle offset between neighbours in a row
  int16_t stepY;     // rectangle offset between rows
  SpriteKind kind;
  SpriteRect colour;  // rectangle of the first sprite (for Alpha: the mask source)
  SpriteRect alpha;   // separate mask rectangle of the first sprite, or kNoRect
  bool keyboardOnly;  // cut only when the keyboard key images are enabled
  int8_t imageIdEntry;  // screen manager image id entry set to firstId after the run, or -1
  bool interleaveWithNext;  // per sprite: colour A, colour B, alpha A, alpha B
};

constexpr SpriteRun run(SpritePack pack, uint16_t firstId, uint8_t columns, uint8_t rows,
                        int16_t stepX, int16_t stepY, SpriteKind kind, SpriteRect colour,
                        SpriteRect alpha = kNoRect, int8_t imageIdEntry = -1,
                        bool keyboardOnly = false, bool interleaveWithNext = false) {
  return SpriteRun{pack,   firstId, columns,      rows,         stepX,       stepY,
                   kind,   colour,  alpha,        keyboardOnly, imageIdEntry, interleaveWithNext};
}

constexpr SpritePack kG = SpritePack::Graphics;

// Definition order of the graphics pack (the two button runs interleave).
inline constexpr std::array kGraphicsRuns = {
    run(kG, SPRITE_BACKGROUND_TILE, 1, 1, 0, 0, SpriteKind::Colour, {64, 134, 60, 60}),
    run(kG, SPRITE_STEM, 1, 1, 0, 0, SpriteKind::Colour, {288, 198, 5, 8}),
    run(kG, SPRITE_CLOCK_BAR, 1, 1, 0, 0, SpriteKind::Colour, {104, 51, 63, 13}),
    run(kG, SPRITE_CLOCK_BLINK, 1, 1, 0, 0, SpriteKind::ColourAlpha, {104, 64, 63, 13}),
    run(kG, SPRITE_LETTER_COVER, 1, 1, 0, 0, SpriteKind::ColourAlpha, {313, 0, 20, 25}),
    run(kG, SPRITE_LETTER_SHADOW, 1, 1, 0, 0, SpriteKind::Alpha, {125, 134, 30, 30}),
    run(kG, SPRITE_WORD_BAR, 1, 1, 0, 0, SpriteKind::Colour, {97, 222, 94, 23}),
    run(kG, SPRITE_TITLE_STRIP, 1, 1, 0, 0, SpriteKind::Alpha, {0, 78, 191, 14}),
    run(kG, SPRITE_VERSION_V, 12, 1, 8, 0, SpriteKind::Colour, {1, 223, 7, 11}),  // "v", ".", digits 0-9
    run(kG, SPRITE_WORD_SLOT, 1, 1, 0, 0, SpriteKind::ColourAlpha, {226, 276, 84, 27}, {226, 304, 84, 27}),
    run(kG, SPRITE_FLOWER_CENTRE, 5, 1, 42, 0, SpriteKind::Colour, {0, 92, 42, 42}),
    run(kG, SPRITE_PETAL_RING, 1, 1, 0, 0, SpriteKind::Colour, {0, 134, 64, 64}),
    run(kG, SPRITE_LETTER_A, 13, 2, 24, 25, SpriteKind::ColourAlpha, {0, 0, 24, 25}),  // board letters a-z
    run(kG, SPRITE_PETAL, 12, 1, 24, 0, SpriteKind::ColourAlpha, {0, 198, 24, 24}),
    run(kG, SPRITE_FALLING_FLOWER, 1, 3, 0, 40, SpriteKind::ColourAlpha, {211, 77, 40, 40}),
    run(kG, SPRITE_GLOW, 1, 3, 0, 45, SpriteKind::ColourAlpha, {252, 62, 45, 45}),
    run(kG, SPRITE_LINK, 1, 8, 0, 28, SpriteKind::Colour, {333, 0, 28, 28}),
    run(kG, SPRITE_MESSAGE_BOX, 1, 9, 0, 16, SpriteKind::Alpha, {313, 26, 16, 16}),
    run(kG, SPRITE_KEY_CAP, 3, 1, 13, 0, SpriteKind::Colour, {168, 51, 13, 18}, kNoRect, 0, true),
    run(kG, SPRITE_FRAME_TILE, 3, 3, 12, 12, SpriteKind::Colour, {157, 134, 12, 12}, kNoRect, 5),
    run(kG, SPRITE_BUTTON, 3, 1, 17, 0, SpriteKind::ColourAlpha, {1, 52, 16, 24}, {52, 52, 16, 24}, 3, false,
        true),
    run(kG, SPRITE_FONT_BUTTON, 3, 1, 17, 0, SpriteKind::ColourAlpha, {1, 52, 16, 24}, {52, 52, 16, 24}, 4),
};

inline constexpr std::array kLogoRuns = {
    run(SpritePack::Logo, SPRITE_LOGO, 1, 1, 0, 0, SpriteKind::ColourAlpha, {0, 0, 200, 56}, {0, 56, 200, 56}),
};

inline constexpr std::array kDesktopRuns = {
    run(SpritePack::Desktop, SPRITE_PICTURE_BOARD, 1, 1, 0, 0, SpriteKind::Colour, {0, 30, 90, 90}),
    run(SpritePack::Desktop, SPRITE_PICTURE_WORD_BAR, 1, 1, 0, 0, SpriteKind::Colour, {0, 120, 90, 64}),
    run(SpritePack::Desktop, SPRITE_PICTURE_WORD_LIST, 1, 1, 0, 0, SpriteKind::Colour, {0, 184, 90, 60}),
};

// Screen manager image id entry 1: the transition snapshot slot (SLOT_SNAPSHOT).
constexpr int8_t kSnapshotImageIdEntry = 1;

// Number of sprites of a run.
constexpr int runSize(const SpriteRun& r) { return r.columns * r.rows; }
// Sprite id of the index-th sprite of a run (index = row * columns + column).
constexpr uint16_t runSpriteId(const SpriteRun& r, int index) {
  return static_cast<uint16_t>(r.firstId + index);
}
// Rectangle of the index-th sprite, moved from the run's first rectangle.
constexpr SpriteRect runRect(const SpriteRun& r, const SpriteRect& first, int index) {
  if (first.width == 0) return kNoRect;
  const int column = index % r.columns;
  const int row = index / r.columns;
  return SpriteRect{static_cast<int16_t>(first.x + column * r.stepX),
                    static_cast<int16_t>(first.y + row * r.stepY), first.width, first.height};
}

// ---- the font ----

struct FontDefinition {
  uint16_t x0;
  uint16_t y0;
  uint16_t cellWidth;
  uint16_t cellHeight;
  uint16_t cellsPerRow;
  uint8_t first;
  uint8_t last;
  uint8_t flags;
};
constexpr FontDefinition kGameFont{0, 0, 14, 16, 18, 33, 126, 0};
constexpr uint32_t kGameFontIndex = 0;

// ---- sounds ----

struct SoundName {
  uint8_t id;
  const char* clip;
};
inline constexpr std::array<SoundName, 25> kSoundNames = {{
    {SOUND_WORD_FOUND, "WordFound.wav"},
    {SOUND_BONUS_WORD, "BonusWord.wav"},
    {SOUND_GROW_FIRST, "Grow1.wav"},
    {SOUND_GROW_FIRST + 1, "Grow2.wav"},
    {SOUND_GROW_FIRST + 2, "Grow3.wav"},
    {SOUND_NEW_LEVEL, "NewLevel.wav"},
    {SOUND_FIRST_SELECT, "Sel1.wav"},
    {SOUND_FIRST_SELECT + 1, "Sel2.wav"},
    {SOUND_FIRST_SELECT + 2, "Sel3.wav"},
    {SOUND_FIRST_SELECT + 3, "Sel4.wav"},
    {SOUND_FIRST_SELECT + 4, "Sel5.wav"},
    {SOUND_FIRST_SELECT + 5, "Sel6.wav"},
    {SOUND_FIRST_SELECT + 6, "Sel7.wav"},
    {SOUND_FIRST_SELECT + 7, "Sel8.wav"},
    {SOUND_FIRST_SELECT + 8, "Sel9.wav"},
    {SOUND_FIRST_SELECT + 9, "Sel10.wav"},
    {SOUND_OOPS, "oops.wav"},
    {SOUND_WORD_GO_BACK, "WordGoBack.wav"},
    {SOUND_WORD_BREAK_OFF, "WordBreakOff.wav"},
    {SOUND_WORD_RUBBISH, "WordRubbish.wav"},
    {SOUND_SKIP, "Grow.wav"},
    {SOUND_TIME_A, "TimeA.wav"},
    {SOUND_TIME_B, "TimeB.wav"},
    {SOUND_FAILED_WORD, "FailedWord.wav"},
    {SOUND_PAGE_TURN, "pageturn.wav"},
}};
// Screen manager sound ids 0 to 4 (the name-entry keyboard's clicks).
inline constexpr std::array<int32_t, 5> kInterfaceSoundIds = {
    SOUND_FIRST_SELECT, SOUND_WORD_BREAK_OFF, SOUND_BONUS_WORD, SOUND_GROW_FIRST, SOUND_FIRST_SELECT + 3};

// ---- operations ----

// Receives a screen manager image id setting (entry, slot) while sprites are defined.
using ImageIdSetter = void (*)(int entry, int32_t slot);

// Cuts every sprite of pack's runs out of sourceSlot in table order, with
// softEdgeParam 10 and outline colour black; sets the runs' image ids through
// setImageId (may be null). Key caps only when keyboardImages. The font pack
// has no sprites (see defineGameFont). False when some cut failed (the other
// sprites are still defined).
bool defineSpritesOfPack(SpritePack pack, uint32_t sourceSlot, bool keyboardImages,
                         ImageIdSetter setImageId);

// Selects font 0 and defines it from sheetSlot with the game font's layout;
// false when the sheet slot is not a valid image.
bool defineGameFont(uint32_t sheetSlot);

}  // namespace meadowlex
