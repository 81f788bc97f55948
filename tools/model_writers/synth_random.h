#pragma once

// The synthesiser's random numbers: a small generator of our own, so that a
// seed gives the same ink with every standard library (the distributions of
// <random> are not the same everywhere, and the model files must be
// reproducible byte for byte).

#include <cmath>
#include <cstdint>
#include <string_view>

namespace sirwand::synth {

class SynthRandom {
 public:
  explicit SynthRandom(uint64_t seed) : state_(seed) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  int Int(int lo, int hi) { return lo + static_cast<int>(Unit() * (hi - lo + 1)); }
  // Roughly normal (sum of four uniforms), bounded to +-2 sigma.
  double Normal(double sigma) { return (Unit() + Unit() + Unit() + Unit() - 2.0) * sigma * 1.7320508; }
  bool Chance(double p) { return Unit() < p; }

 private:
  uint64_t state_;
};

// A stable hash of a name, to derive independent streams from one seed.
inline uint64_t HashName(std::string_view text, uint64_t seed = 1469598103934665603ull) {
  uint64_t h = seed;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

}  // namespace sirwand::synth
