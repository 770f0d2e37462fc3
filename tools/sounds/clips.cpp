#include "clips.h"

#include "synth.h"

#include <utility>
#include <vector>

namespace meadowlex {

namespace {

using synth::Clip;
using synth::noteHz;
using synth::Swish;
using synth::Tone;

// Final peaks as a share of full scale: everything sits well below clipping;
// ticks, swishes, the growth blips and the rejection buzz, which play most
// often, a little lower than the other tuned clips.
constexpr double kPeak = 0.5;
constexpr double kSoftPeak = 0.38;

// Selection plucks climb a major pentatonic scale from C5.
constexpr int kSelectionSteps[10] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
constexpr double kSelectionBase = 72;

// A tone held at one note with a timbre: its attack, its decay as a share of
// the length, and its partials.
Tone held(double note, double start, double length, double amplitude, double attack, double decayDivisor,
          std::vector<std::pair<double, double>> partials) {
  Tone tone;
  tone.start = start;
  tone.length = length;
  tone.fromHz = tone.toHz = noteHz(note);
  tone.amplitude = amplitude;
  tone.attack = attack;
  tone.decay = length / decayDivisor;
  tone.partials = std::move(partials);
  return tone;
}

Tone pluck(double note, double start, double length, double amplitude = 1) {
  return held(note, start, length, amplitude, 0.004, 2.5, {{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.12}});
}

// A small chime: inharmonic upper partials that fade quickly while the
// fundamental rings on through the length, so the short reward clips carry
// at least the weight (RMS) of the growth blips.
Tone bell(double note, double start, double length, double amplitude = 1) {
  return held(note, start, length, amplitude, 0.005, 0.8, {{1.0, 1.0}, {2.76, 0.22}, {5.4, 0.06}});
}

// A bright tone with strong low harmonics, for the fanfare.
Tone brassy(double note, double start, double length, double amplitude = 1) {
  return held(note, start, length, amplitude, 0.008, 1.5, {{1.0, 1.0}, {2.0, 0.45}, {3.0, 0.25}, {4.0, 0.12}});
}

Tone glide(double fromNote, double toNote, double start, double length, double amplitude = 1) {
  Tone tone;
  tone.start = start;
  tone.length = length;
  tone.fromHz = noteHz(fromNote);
  tone.toHz = noteHz(toNote);
  tone.amplitude = amplitude;
  tone.attack = length / 4;
  tone.decay = length;
  tone.partials = {{1.0, 1.0}, {2.0, 0.2}};
  return tone;
}

// A short wooden knock for the clock.
Tone knock(double hz, double length) {
  Tone tone;
  tone.length = length;
  tone.fromHz = tone.toHz = hz;
  tone.attack = 0.003;
  tone.decay = length / 4;
  tone.partials = {{1.0, 1.0}, {2.3, 0.3}};
  return tone;
}

template <int Step>
std::vector<int16_t> selection() {
  Clip clip;
  clip.add(pluck(kSelectionBase + kSelectionSteps[Step], 0, 0.18));
  return clip.finish(kPeak);
}

// The rewards: quick chime arpeggios whose last note rings.
std::vector<int16_t> wordFound() {
  Clip clip;
  const double notes[] = {84, 88, 91};
  for (int i = 0; i < 3; ++i) clip.add(bell(notes[i], 0.07 * i, i < 2 ? 0.08 : 0.26));
  return clip.finish(kPeak);
}

std::vector<int16_t> bonusWord() {
  Clip clip;
  const double notes[] = {79, 84, 88, 91, 96};
  for (int i = 0; i < 5; ++i) clip.add(bell(notes[i], 0.06 * i, i < 4 ? 0.07 : 0.28));
  return clip.finish(kPeak);
}

template <int Base>
std::vector<int16_t> grow() {
  Clip clip;
  clip.add(glide(Base, Base + 7, 0, 0.2));
  return clip.finish(kSoftPeak);
}

std::vector<int16_t> growLong() {
  Clip clip;
  clip.add(glide(60, 72, 0, 0.3, 0.8));
  clip.add(pluck(79, 0.24, 0.2, 0.6));
  return clip.finish(kPeak);
}

// A short bright fanfare, done within 0.8 s: a quick rising triad, then the
// octave held over the fifth.
std::vector<int16_t> newLevel() {
  Clip clip;
  const double notes[] = {72, 76, 79};
  for (int i = 0; i < 3; ++i) clip.add(brassy(notes[i], 0.08 * i, 0.1));
  clip.add(brassy(84, 0.24, 0.46));
  clip.add(brassy(79, 0.24, 0.46, 0.45));
  return clip.finish(kPeak);
}

std::vector<int16_t> oops() {
  Clip clip;
  clip.add(pluck(67, 0, 0.16, 0.9));
  clip.add(pluck(62, 0.13, 0.2));
  return clip.finish(kPeak);
}

std::vector<int16_t> wordGoBack() {
  Clip clip;
  clip.add(glide(76, 69, 0, 0.11));
  return clip.finish(kSoftPeak);
}

std::vector<int16_t> wordBreakOff() {
  Clip clip;
  clip.add(knock(700, 0.09));
  clip.add(glide(72, 64, 0.02, 0.1, 0.5));
  return clip.finish(kSoftPeak);
}

std::vector<int16_t> wordRubbish() {
  Clip clip;
  Tone low = glide(60, 55, 0, 0.18);
  low.partials = {{1.0, 1.0}, {3.0, 0.25}, {5.0, 0.1}};
  clip.add(low);
  low.start = 0.16;
  low.fromHz = noteHz(57);
  low.toHz = noteHz(52);
  low.length = 0.22;
  clip.add(low);
  // The buzz of a rejected word comes often and has the harshest timbre: soft.
  return clip.finish(kSoftPeak);
}

std::vector<int16_t> timeA() {
  Clip clip;
  clip.add(knock(1400, 0.06));
  return clip.finish(kSoftPeak);
}

std::vector<int16_t> timeB() {
  Clip clip;
  clip.add(knock(1000, 0.07));
  return clip.finish(kSoftPeak);
}

std::vector<int16_t> failedWord() {
  Clip clip;
  clip.add(glide(64, 63, 0, 0.2));
  clip.add(glide(60, 58, 0.17, 0.3));
  return clip.finish(kPeak);
}

std::vector<int16_t> pageTurn() {
  Clip clip;
  Swish swish;
  swish.length = 0.26;
  swish.seed = 20250;
  clip.add(swish);
  return clip.finish(kSoftPeak);
}

}  // namespace

const std::vector<ClipRecipe>& clipRecipes() {
  static const std::vector<ClipRecipe> recipes = {
      {"WordFound.wav", false, wordFound},   {"BonusWord.wav", false, bonusWord},
      {"Grow1.wav", false, grow<67>},        {"Grow2.wav", false, grow<72>},
      {"Grow3.wav", false, grow<76>},        {"NewLevel.wav", true, newLevel},
      {"Sel1.wav", false, selection<0>},     {"Sel2.wav", false, selection<1>},
      {"Sel3.wav", false, selection<2>},     {"Sel4.wav", false, selection<3>},
      {"Sel5.wav", false, selection<4>},     {"Sel6.wav", false, selection<5>},
      {"Sel7.wav", false, selection<6>},     {"Sel8.wav", false, selection<7>},
      {"Sel9.wav", false, selection<8>},     {"Sel10.wav", false, selection<9>},
      {"oops.wav", false, oops},             {"WordGoBack.wav", false, wordGoBack},
      {"WordBreakOff.wav", false, wordBreakOff}, {"WordRubbish.wav", true, wordRubbish},
      {"Grow.wav", false, growLong},         {"TimeA.wav", false, timeA},
      {"TimeB.wav", false, timeB},           {"FailedWord.wav", false, failedWord},
      {"pageturn.wav", true, pageTurn},
  };
  return recipes;
}

}  // namespace meadowlex
