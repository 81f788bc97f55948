#pragma once

// A mark stroke: one dot, two dots written as a dash, three dots written as a
// caret, a hamza, or a short alef stroke. Holds its raw points, its shape
// features, its box, its turning measure and its symbol.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/point.h"

namespace sirwand::platform {
class ArchiveReader;
class ArchiveWriter;
class DeviceContext;
}  // namespace sirwand::platform

namespace sirwand {

class CDiacretic {
 public:
  static constexpr int kFeatureCount = 16;
  // The limit IsSmall uses when it is given none greater than 1.
  static constexpr float kDefaultSmallLimit = 6.0f;

  CDiacretic();
  explicit CDiacretic(std::vector<CPoint> points);
  // Features may point into OwnFeatures, so a mark is neither copied nor moved.
  CDiacretic(const CDiacretic&) = delete;
  CDiacretic& operator=(const CDiacretic&) = delete;
  virtual ~CDiacretic() = default;

  // The class an archive names for this object, and its schema.
  static constexpr std::string_view kClassName = "CDiacretic";
  static constexpr uint16_t kSchema = 1;

  // Archive form: the raw point list alone. A loaded mark computes its
  // features; a mark without points is refused (loading fails and leaves the
  // mark empty), since no mark of the engine has none.
  bool Serialize(platform::ArchiveReader& archive);
  void Serialize(platform::ArchiveWriter& archive) const;

  // Symbol "", not used, no kaf bar, Features on a fresh own buffer.
  void Reset();

  void AimFeatures(float* features) { Features = features; }
  void UseOwnFeatures() { Features = OwnFeatures.data(); }

  // The box, BoxWidth, BoxHeight and features 0..14 of the raw points.
  void ComputeFeatures();

  // Direction angle in [0, 2 pi): 0 points right, pi/2 down.
  static float GetAngle(float dx, float dy);

  // Both box sides are at most the limit (6.0 unless a limit above 1 is given).
  bool IsSmall(float limit = -1.0f) const;
  // Measures the turning, then: wider than 1.5 times its height and turning
  // less than 0.7 either way.
  bool IsDash();
  bool IsTall() const;
  bool IsThick() const;
  bool IsShallow() const;

  // Distance between raw points i and j; -1.0 when either is not a point.
  float GetPointDistance(int i, int j) const;
  int GetMinY() const;
  int GetMaxY() const;
  // The value, or with wantIndex non-zero the index of the first point that
  // has it (-1 for a mark without points).
  int GetMaxX(int wantIndex = 0) const;
  int GetMinX(int wantIndex = 0) const;

  // Fills ResampledPoints and the two turn sums.
  void MeasureTurning();

  // The box centre, halved toward zero.
  int CentreX() const { return static_cast<int>((int64_t{MaxX} + MinX) / 2); }
  int CentreY() const { return static_cast<int>((int64_t{MinY} + MaxY) / 2); }

  // Drawing (engine/drawing/engine_drawing.cpp): with showPoints every raw
  // point as a small circle; otherwise a start tick at the first point and a
  // polyline through the points up to index last (-1: all of them).
  void Draw(platform::DeviceContext* dc, int showPoints, int last) const;

  std::vector<CPoint> Points;
  std::vector<CPoint> ResampledPoints;
  std::array<float, kFeatureCount> OwnFeatures{};
  float* Features = OwnFeatures.data();
  float PositiveTurn = 0.0f;
  float NegativeTurn = 0.0f;
  float BoxWidth = 0.0f;
  float BoxHeight = 0.0f;
  int32_t MaxX = 0;
  int32_t MinX = 0;
  int32_t MinY = 0;
  int32_t MaxY = 0;
  std::u16string Symbol;
  int32_t Used = 0;
  int32_t KafBar = 0;
};

}  // namespace sirwand
