#pragma once

// The ramps and the height ratio that score a letter sequence against the
// heights of a run's shapes, in single precision.

namespace sirwand {

// 0 while h is at most m, rising to 1 at h = 3m: how much taller than the
// reference m a shape stands.
inline float RunRamp0(float m, float h) {
  if (h <= m) return 0.0f;
  if (h < 3.0f * m) return (h - m) / (2.0f * m);
  return 1.0f;
}

// The same, reaching 1 already at h = 2m.
inline float RunRamp1(float m, float h) {
  if (h <= m) return 0.0f;
  if (h < 2.0f * m) return (h - m) / m;
  return 1.0f;
}

// How well b stands below a: 0.99 for b under half of a, falling through 0.5
// at b = a to 0.01 at twice a. With a = 0 only the sign of b decides.
inline float RunHeightRatio(int a, int b) {
  if (a == 0) return b < 0 ? 0.99f : 0.01f;
  const float q = static_cast<float>(b) / static_cast<float>(a);
  if (static_cast<double>(q) < 0.5) return 0.99f;
  if (q < 1.0f) return (1.0f - q) * 0.98f + 0.5f;
  if (q < 2.0f) return 0.5f - (q - 1.0f) * 0.49f;
  return 0.01f;
}

}  // namespace sirwand
