#include "synth.h"

#include <algorithm>
#include <cmath>

namespace meadowlex::synth {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
constexpr double kLn2 = 0.69314718055994530942;
constexpr double kRelease = 0.012;   // the shortest fade at the end of a sound, in seconds
constexpr double kReleaseShare = 0.3; // a sound fades out over this share of its length
// Partials above this share of the sample rate would fold back below the
// Nyquist frequency as off-key whistles; they are left out.
constexpr double kHighestPartial = 0.45;
constexpr double kMinAttack = 0.003; // no sound starts faster than this
constexpr double kTail = 0.01;       // seconds of silence after the last sound

// Raised-cosine ramp from 0 to 1 as x goes from 0 to 1.
double ramp(double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  return 0.5 - 0.5 * sine(kPi * x + kPi / 2);
}

// Envelope of a sound at time t of length seconds: rise, body, release. A
// tone still ringing at its end dies away over the last part of its length
// instead of stopping short.
double envelope(double t, double length, double attack) {
  const double release = std::max(kRelease, kReleaseShare * length);
  return ramp(t / std::max(attack, kMinAttack)) * ramp((length - t) / release);
}

// xorshift32: deterministic white noise in [-1, 1).
double noise(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return static_cast<double>(state) / 2147483648.0 - 1.0;
}

}  // namespace

double sine(double x) {
  x -= kTwoPi * std::floor(x / kTwoPi + 0.5);  // now in [-pi, pi)
  if (x > kPi / 2) x = kPi - x;
  if (x < -kPi / 2) x = -kPi - x;
  const double x2 = x * x;
  double term = x, sum = x;
  for (int n = 1; n <= 7; ++n) {
    term *= -x2 / ((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

double exponential(double x) {
  if (x > 0) return 1 / exponential(-x);
  int halvings = 0;
  while (x < -0.5) {
    x /= 2;
    ++halvings;
  }
  double term = 1, sum = 1;
  for (int n = 1; n <= 14; ++n) {
    term *= x / n;
    sum += term;
  }
  for (int i = 0; i < halvings; ++i) sum *= sum;
  return sum;
}

double noteHz(double note) { return 440.0 * exponential((note - 69) / 12 * kLn2); }

std::vector<double>& Clip::span(double start, double length, size_t& first, size_t& count) {
  first = static_cast<size_t>(std::max(0.0, start) * kRate);
  count = static_cast<size_t>(length * kRate);
  if (mix_.size() < first + count) mix_.resize(first + count, 0.0);
  return mix_;
}

void Clip::add(const Tone& tone) {
  size_t first = 0, count = 0;
  std::vector<double>& out = span(tone.start, tone.length, first, count);
  for (const auto& [ratio, weight] : tone.partials) {
    if (ratio * std::max(tone.fromHz, tone.toHz) > kHighestPartial * kRate) continue;
    double phase = 0;
    const double decayStep = exponential(-ratio / (tone.decay * kRate));
    double level = tone.amplitude * weight;
    for (size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double hz = tone.fromHz + (tone.toHz - tone.fromHz) * t / tone.length;
      out[first + i] += level * envelope(t, tone.length, tone.attack) * sine(phase);
      phase += kTwoPi * hz * ratio / kRate;
      if (phase > kPi) phase -= kTwoPi;
      if (t >= tone.attack) level *= decayStep;
    }
  }
}

void Clip::add(const Swish& swish) {
  size_t first = 0, count = 0;
  std::vector<double>& out = span(swish.start, swish.length, first, count);
  uint32_t state = swish.seed == 0 ? 1 : swish.seed;
  double low = 0, band = 0;  // state-variable band-pass filter
  constexpr double kDamping = 0.5;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = swish.fromHz + (swish.toHz - swish.fromHz) * t / swish.length;
    const double tuning = 2 * sine(kPi * hz / kRate);
    const double high = noise(state) - low - kDamping * band;
    band += tuning * high;
    low += tuning * band;
    // A bell-shaped swell: up over the first half, down over the second.
    const double swell = ramp(2 * t / swish.length) * ramp(2 * (swish.length - t) / swish.length);
    out[first + i] += swish.amplitude * swell * band;
  }
}

std::vector<int16_t> Clip::finish(double peak) const {
  double largest = 0;
  for (double v : mix_) largest = std::max(largest, std::fabs(v));
  const double scale = largest > 0 ? peak * 32767.0 / largest : 0;
  std::vector<int16_t> samples;
  samples.reserve(mix_.size() + static_cast<size_t>(kTail * kRate));
  for (double v : mix_) samples.push_back(static_cast<int16_t>(std::lround(v * scale)));
  samples.resize(samples.size() + static_cast<size_t>(kTail * kRate), 0);
  return samples;
}

}  // namespace meadowlex::synth
