// The game's asset vocabulary in one place: the image slots start-up uses,
// the sprite ids that the asset table cuts and every screen draws, and the
// sound ids that the asset table binds and every screen plays. Image slots
// and sprite ids share one space of numbered slots; a run of sprites is named
// by its first id.
#pragma once

#include <cstdint>

namespace meadowlex {

// ---- image slots ----

constexpr uint32_t SLOT_FRAME = 0;     // the frame buffer every screen draws into
constexpr uint32_t SLOT_SNAPSHOT = 3;  // the screen manager's transition snapshot
constexpr uint32_t SLOT_DESKTOP = 4;   // the desktop pack, then the level's painted backdrop
constexpr uint32_t SLOT_SHEET = 10;    // each pack is loaded here before its sprites are cut

// ---- sprites ----

// A run of sprites is named by its first id; its length, where it has more
// than one, by the constant under it.
constexpr uint32_t SPRITE_TITLE_STRIP = 1;
constexpr uint32_t SPRITE_LOGO = 7;
constexpr uint32_t SPRITE_PICTURE_BOARD = 8;      // instruction picture: a board with a traced word
constexpr uint32_t SPRITE_PICTURE_WORD_BAR = 9;   // instruction picture: the word bar
constexpr uint32_t SPRITE_PICTURE_WORD_LIST = 12; // instruction picture: the word list
constexpr uint32_t SPRITE_BACKGROUND_TILE = 15;   // the front-end screens' scrolling tile
constexpr uint32_t SPRITE_FLOWER_CENTRE = 16;     // by the number of hidden words sharing the flower
constexpr uint32_t kFlowerCentres = 5;            // the last serves 5 words and more
constexpr uint32_t SPRITE_GLOW = 24;              // animation frames of a selected head's glow
constexpr uint32_t kGlowFrames = 3;
constexpr uint32_t SPRITE_LINK = 27;              // by direction, 0 up, then clockwise
constexpr uint32_t kLinkDirections = 8;
constexpr uint32_t SPRITE_WORD_SLOT = 35;         // background of a hidden-word slot
constexpr uint32_t SPRITE_PETAL = 37;             // petal frames
constexpr uint32_t kPetalFrames = 12;
constexpr uint32_t SPRITE_CLOCK_BAR = 49;
constexpr uint32_t SPRITE_WORD_BAR = 50;
constexpr uint32_t SPRITE_PETAL_RING = 59;
constexpr uint32_t SPRITE_CLOCK_BLINK = 83;
constexpr uint32_t SPRITE_FALLING_FLOWER = 84;    // the title's falling flowers
constexpr uint32_t kFallingFlowerFrames = 3;
constexpr uint32_t SPRITE_LETTER_SHADOW = 87;     // a flying letter's shadow
constexpr uint32_t SPRITE_LETTER_COVER = 88;      // replaces every letter while the game is paused
constexpr uint32_t SPRITE_STEM = 89;              // one stem segment
constexpr uint32_t SPRITE_BUTTON = 90;            // left, middle, right tile of a menu button
constexpr uint32_t SPRITE_FONT_BUTTON = 95;       // tiles of a button with its own font
constexpr uint32_t kButtonTiles = 3;              // both kinds of button
constexpr uint32_t SPRITE_KEY_CAP = 100;          // the name-entry keyboard's key images
constexpr uint32_t kKeyCapTiles = 3;
constexpr uint32_t SPRITE_MESSAGE_BOX = 170;      // the message box frame, row by row
constexpr uint32_t kMessageBoxParts = 9;
constexpr uint32_t SPRITE_FRAME_TILE = 182;       // the frame tiles, 3 by 3
constexpr uint32_t kFrameTiles = 9;
constexpr uint32_t SPRITE_VERSION_V = 191;        // "v"
constexpr uint32_t SPRITE_VERSION_DOT = 192;      // "."
constexpr uint32_t SPRITE_VERSION_DIGIT = 193;    // the digits 0 to 9
constexpr uint32_t kVersionGlyphs = 12;           // "v", "." and the ten digits
constexpr uint32_t SPRITE_LETTER_A = 400;         // the board letters a to z
constexpr uint32_t kBoardLetters = 26;
// A board letter's sprite is its character code plus this.
constexpr uint32_t kLetterSpriteOffset = SPRITE_LETTER_A - 'a';

// ---- sounds ----

constexpr uint32_t SOUND_WORD_FOUND = 0;     // "WordFound.wav"
constexpr uint32_t SOUND_BONUS_WORD = 1;     // "BonusWord.wav"
constexpr uint32_t SOUND_GROW_FIRST = 5;     // "Grow1.wav" to "Grow3.wav", in turn
constexpr uint32_t kGrowSounds = 3;
constexpr uint32_t SOUND_NEW_LEVEL = 8;      // "NewLevel.wav"
constexpr uint32_t SOUND_FIRST_SELECT = 9;   // "Sel1.wav"; selected letter n (from 0) plays this + n
constexpr uint32_t kSelectSounds = 10;       // "Sel1.wav" to "Sel10.wav"
constexpr uint32_t SOUND_OOPS = 22;          // "oops.wav"
constexpr uint32_t SOUND_WORD_GO_BACK = 23;  // "WordGoBack.wav"
constexpr uint32_t SOUND_WORD_BREAK_OFF = 24;  // "WordBreakOff.wav"
constexpr uint32_t SOUND_WORD_RUBBISH = 25;  // "WordRubbish.wav"
constexpr uint32_t SOUND_SKIP = 26;          // "Grow.wav": skipped levels, a committed high score
constexpr uint32_t SOUND_TIME_A = 27;        // "TimeA.wav"
constexpr uint32_t SOUND_TIME_B = 28;        // "TimeB.wav"
constexpr uint32_t SOUND_FAILED_WORD = 29;   // "FailedWord.wav"
constexpr uint32_t SOUND_PAGE_TURN = 30;     // "pageturn.wav"

}  // namespace meadowlex
