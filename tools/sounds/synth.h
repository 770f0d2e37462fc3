// A small additive synthesiser for the game's clips. Everything is computed
// with plain double arithmetic (own sine and exponential series, no libm), so
// the same recipe gives the same bytes on every machine.
//
// A clip is a mix of tones and noise swishes in a double buffer; every sound
// starts and ends at zero through raised-cosine attack and release ramps, so
// nothing clicks (the release takes the last 30 % of a tone, so a ringing
// note dies away rather than stopping short), partials that the sample rate
// cannot carry are left out, and finish() scales the mix to a chosen peak
// well below full scale before rounding to 16 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace meadowlex::synth {

constexpr uint32_t kRate = 22050;

// sin(x) for any x, to about 1e-9.
double sine(double x);
// e^x for |x| up to a few hundred.
double exponential(double x);
// Frequency in Hz of a MIDI note number (69 = 440 Hz), fractional allowed.
double noteHz(double note);

struct Tone {
  double start = 0;       // seconds into the clip
  double length = 0.2;    // seconds, release ramp included
  double fromHz = 440;    // frequency at the start
  double toHz = 440;      // frequency at the end (linear glide)
  double amplitude = 1;   // relative; finish() sets the final level
  double attack = 0.005;  // seconds of raised-cosine rise
  double decay = 0.1;     // seconds for the fundamental to fall by 1/e
  // (frequency ratio, relative amplitude); higher partials decay faster.
  std::vector<std::pair<double, double>> partials = {{1.0, 1.0}};
};

struct Swish {
  double start = 0;
  double length = 0.25;
  double fromHz = 800;    // band centre at the start
  double toHz = 3000;     // band centre at the end
  double amplitude = 1;
  uint32_t seed = 1;      // noise generator seed
};

class Clip {
 public:
  void add(const Tone& tone);
  void add(const Swish& swish);
  // The mix scaled so its largest sample is peak (0 to 1) of full scale,
  // rounded to 16 bits, with a short silent tail.
  std::vector<int16_t> finish(double peak) const;

 private:
  std::vector<double>& span(double start, double length, std::size_t& first, std::size_t& count);
  std::vector<double> mix_;
};

}  // namespace meadowlex::synth
