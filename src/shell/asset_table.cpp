#include "shell/asset_table.h"

#include <iterator>
#include <span>

#include "gfx/cut.h"
#include "gfx/font.h"
#include "gfx/image.h"

namespace meadowlex {

// ---- constants ----

// An interleaved run walks its partner sprite by sprite, so both must be as long.
constexpr bool interleavedRunsMatch() {
  for (size_t at = 0; at < kGraphicsRuns.size(); ++at) {
    if (!kGraphicsRuns[at].interleaveWithNext) continue;
    if (at + 1 >= kGraphicsRuns.size() || runSize(kGraphicsRuns[at]) != runSize(kGraphicsRuns[at + 1])) {
      return false;
    }
  }
  return true;
}
static_assert(interleavedRunsMatch(), "an interleaved run needs a partner run of the same size");

// The checks that the sprite and sound tables agree with game/assets.h.
namespace {

// Every run of the tables under its name in game/assets.h, with its length.
struct NamedRun {
  uint32_t firstId;
  uint32_t length;
};
constexpr NamedRun kNamedRuns[] = {
    {SPRITE_TITLE_STRIP, 1},
    {SPRITE_LOGO, 1},
    {SPRITE_PICTURE_BOARD, 1},
    {SPRITE_PICTURE_WORD_BAR, 1},
    {SPRITE_PICTURE_WORD_LIST, 1},
    {SPRITE_BACKGROUND_TILE, 1},
    {SPRITE_FLOWER_CENTRE, kFlowerCentres},
    {SPRITE_GLOW, kGlowFrames},
    {SPRITE_LINK, kLinkDirections},
    {SPRITE_WORD_SLOT, 1},
    {SPRITE_PETAL, kPetalFrames},
    {SPRITE_CLOCK_BAR, 1},
    {SPRITE_WORD_BAR, 1},
    {SPRITE_PETAL_RING, 1},
    {SPRITE_CLOCK_BLINK, 1},
    {SPRITE_FALLING_FLOWER, kFallingFlowerFrames},
    {SPRITE_LETTER_SHADOW, 1},
    {SPRITE_LETTER_COVER, 1},
    {SPRITE_STEM, 1},
    {SPRITE_BUTTON, kButtonTiles},
    {SPRITE_FONT_BUTTON, kButtonTiles},
    {SPRITE_KEY_CAP, kKeyCapTiles},
    {SPRITE_MESSAGE_BOX, kMessageBoxParts},
    {SPRITE_FRAME_TILE, kFrameTiles},
    {SPRITE_VERSION_V, kVersionGlyphs},
    {SPRITE_LETTER_A, kBoardLetters},
};

// Calls check(run) for every run of the three sprite tables; false as soon as one fails.
template <typename Check>
constexpr bool everyRun(Check check) {
  for (const std::span<const SpriteRun> runs : {std::span<const SpriteRun>(kGraphicsRuns),
                                               std::span<const SpriteRun>(kLogoRuns),
                                               std::span<const SpriteRun>(kDesktopRuns)}) {
    for (const SpriteRun& r : runs) {
      if (!check(r)) return false;
    }
  }
  return true;
}

constexpr bool runCovers(const SpriteRun& r, uint32_t id) {
  return id >= r.firstId && id < r.firstId + static_cast<uint32_t>(runSize(r));
}

// Each run is one of the named runs at its named length, and no two runs share a name.
constexpr bool runsMatchTheirNames() {
  return everyRun([](const SpriteRun& r) {
    int named = 0;
    for (const NamedRun& n : kNamedRuns) {
      if (n.firstId == r.firstId) named += n.length == static_cast<uint32_t>(runSize(r)) ? 1 : 2;
    }
    return named == 1;
  });
}
constexpr size_t runCount() { return kGraphicsRuns.size() + kLogoRuns.size() + kDesktopRuns.size(); }

// Every run of the three sprite tables in one array, so that runs are told
// apart by their position (g++ cannot compare the addresses of two tables'
// entries in a constant expression when the sanitizers are on).
constexpr std::array<SpriteRun, runCount()> allRuns() {
  std::array<SpriteRun, runCount()> runs{};
  size_t at = 0;
  everyRun([&runs, &at](const SpriteRun& r) {
    runs[at++] = r;
    return true;
  });
  return runs;
}

// No id belongs to two runs, and no run covers an image slot start-up uses.
constexpr bool runsKeepApart() {
  constexpr std::array<SpriteRun, runCount()> runs = allRuns();
  for (size_t a = 0; a < runs.size(); ++a) {
    for (const uint32_t slot : {SLOT_FRAME, SLOT_SNAPSHOT, SLOT_DESKTOP, SLOT_SHEET}) {
      if (runCovers(runs[a], slot)) return false;
    }
    for (size_t b = 0; b < runs.size(); ++b) {
      if (a != b && (runCovers(runs[b], runs[a].firstId) || runCovers(runs[a], runs[b].firstId))) return false;
    }
  }
  return true;
}

static_assert(runsMatchTheirNames() && runCount() == std::size(kNamedRuns),
              "every sprite run is named in game/assets.h, at the length named there");
static_assert(runsKeepApart(), "sprite runs overlap each other or an image slot");
static_assert(SPRITE_VERSION_DOT == SPRITE_VERSION_V + 1 && SPRITE_VERSION_DIGIT == SPRITE_VERSION_V + 2,
              "the version glyphs run \"v\", \".\", then the digits");

// Sound ids are bound once each, in rising order, and every named run of them is bound whole.
constexpr bool soundBound(uint32_t id) {
  for (const SoundName& sound : kSoundNames) {
    if (sound.id == id) return true;
  }
  return false;
}
constexpr bool soundIdsRise() {
  for (size_t at = 1; at < kSoundNames.size(); ++at) {
    if (kSoundNames[at].id <= kSoundNames[at - 1].id) return false;
  }
  return true;
}
static_assert(soundIdsRise(), "sound ids are bound once each, in rising order");
static_assert(soundBound(SOUND_GROW_FIRST + kGrowSounds - 1) && soundBound(SOUND_FIRST_SELECT + kSelectSounds - 1) &&
                  !soundBound(SOUND_FIRST_SELECT + kSelectSounds),
              "the growth and selection sounds are bound as long as game/assets.h names them");

}  // namespace

// ---- internal helpers ----

namespace {

// One cut of the sprite table: the colour cut (flags 0) or the mask cut (flags 4).
bool cutSprite(uint16_t id, uint32_t sourceSlot, const SpriteRect& rect, uint8_t flags) {
  return tarsel::cutImage(id, sourceSlot, static_cast<uint16_t>(rect.x), static_cast<uint16_t>(rect.y),
                          static_cast<uint16_t>(rect.width), static_cast<uint16_t>(rect.height), flags,
                          kSoftEdgeParam, tarsel::colourBlack());
}

// The rectangle the mask of sprite index of a run comes from.
SpriteRect maskRect(const SpriteRun& r, int index) {
  return r.alpha.width != 0 ? runRect(r, r.alpha, index) : runRect(r, r.colour, index);
}

bool cutColourPart(const SpriteRun& r, int index, uint32_t sourceSlot) {
  if (r.kind == SpriteKind::Alpha) return true;
  return cutSprite(runSpriteId(r, index), sourceSlot, runRect(r, r.colour, index), kCutPlain);
}

bool cutMaskPart(const SpriteRun& r, int index, uint32_t sourceSlot) {
  if (r.kind == SpriteKind::Colour) return true;
  return cutSprite(runSpriteId(r, index), sourceSlot, maskRect(r, index), kCutAlphaFromBrightness);
}

// Every sprite of one run: its colour cut, then its mask cut.
bool defineRun(const SpriteRun& r, uint32_t sourceSlot) {
  bool allCut = true;
  for (int index = 0; index < runSize(r); ++index) {
    allCut &= cutColourPart(r, index, sourceSlot);
    allCut &= cutMaskPart(r, index, sourceSlot);
  }
  return allCut;
}

// Two runs of the same size defined sprite by sprite: colour of a, colour
// of b, mask of a, mask of b (the order the button tiles are made in).
bool defineInterleaved(const SpriteRun& a, const SpriteRun& b, uint32_t sourceSlot) {
  bool allCut = true;
  for (int index = 0; index < runSize(a); ++index) {
    allCut &= cutColourPart(a, index, sourceSlot);
    allCut &= cutColourPart(b, index, sourceSlot);
    allCut &= cutMaskPart(a, index, sourceSlot);
    allCut &= cutMaskPart(b, index, sourceSlot);
  }
  return allCut;
}

std::span<const SpriteRun> runsOf(SpritePack pack) {
  switch (pack) {
    case SpritePack::Graphics: return kGraphicsRuns;
    case SpritePack::Logo: return kLogoRuns;
    case SpritePack::Desktop: return kDesktopRuns;
    case SpritePack::Font: break;
  }
  return {};
}

}  // namespace

// ---- operations ----

bool defineSpritesOfPack(SpritePack pack, uint32_t sourceSlot, bool keyboardImages,
                         ImageIdSetter setImageId) {
  const std::span<const SpriteRun> runs = runsOf(pack);
  bool allCut = true;
  for (size_t at = 0; at < runs.size(); ++at) {
    const SpriteRun& r = runs[at];
    if (r.keyboardOnly && !keyboardImages) continue;
    const bool paired = r.interleaveWithNext && at + 1 < runs.size();
    allCut &= paired ? defineInterleaved(r, runs[at + 1], sourceSlot) : defineRun(r, sourceSlot);
    const size_t last = paired ? at + 1 : at;
    for (size_t done = at; done <= last; ++done) {
      if (setImageId != nullptr && runs[done].imageIdEntry >= 0) {
        setImageId(runs[done].imageIdEntry, runs[done].firstId);
      }
    }
    at = last;
  }
  return allCut;
}

bool defineGameFont(uint32_t sheetSlot) {
  if (!tarsel::isImageValid(sheetSlot)) return false;
  tarsel::selectFont(kGameFontIndex);
  const FontDefinition& f = kGameFont;
  tarsel::defineFont(sheetSlot, f.x0, f.y0, f.cellWidth, f.cellHeight, f.cellsPerRow, f.first, f.last, f.flags,
                     kSoftEdgeParam, tarsel::colourBlack());
  return true;
}

}  // namespace meadowlex
