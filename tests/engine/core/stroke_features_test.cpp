#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/numerics.h"
#include "engine/core/stroke.h"

namespace sirwand {
namespace {

TEST(StrokeFeatures, HorizontalStrokeWorkedExample) {
  CStroke stroke({{100, 50}, {60, 50}, {20, 50}});
  stroke.ComputeFeatures();
  EXPECT_EQ(stroke.MinX, 20);
  EXPECT_EQ(stroke.MaxX, 100);
  EXPECT_EQ(stroke.MinY, 50);
  EXPECT_EQ(stroke.MaxY, 50);
  EXPECT_EQ(stroke.BoxWidth, 80.0f);
  EXPECT_EQ(stroke.BoxHeight, 0.0f);
  const float* f = stroke.Features;
  EXPECT_EQ(f[0], static_cast<float>(std::log(81.0)));
  EXPECT_EQ(f[1], 1.0f);
  EXPECT_EQ(f[2], 1.0f);
  EXPECT_EQ(f[3], 1.0f);
  EXPECT_EQ(f[4], -1.0f);
  EXPECT_EQ(f[5], 1.0f);
  EXPECT_EQ(f[6], 1.0f);
  for (int k = 7; k <= 14; ++k) EXPECT_EQ(f[k], k == 11 ? 1.0f : 0.0f) << k;
  EXPECT_EQ(f[15], 0.0f);  // never written
  EXPECT_EQ(stroke.FirstLeftwardPoint, (CPoint{100, 50}));
}

TEST(StrokeFeatures, ReciprocalIsTakenBeforeTheProduct) {
  // away(40) * (1/41) in float is not 41/41.
  CStroke stroke({{40, 0}, {0, 0}});
  stroke.ComputeBoxFeatures();
  EXPECT_EQ(stroke.Features[1], 41.0f * (1.0f / 41.0f));
  EXPECT_LT(stroke.Features[1], 1.0f);
}

TEST(StrokeFeatures, DirectionBinsDivideInFloat) {
  // Each direction lands in its own bin; in double division straight up and
  // the down-left diagonal would fall one bin short.
  struct Case {
    int dx, dy, bin;
  };
  const Case cases[] = {{5, 0, 0},  {5, 5, 1},   {0, 5, 2},  {-5, 5, 3},
                        {-5, 0, 4}, {-5, -5, 5}, {0, -5, 6}, {5, -5, 7},
                        {3, 1, 0},  {1, 3, 1},   {-1, 3, 2}, {-3, 1, 3},
                        {-3, -1, 4}, {-1, -3, 5}, {1, -3, 6}, {3, -1, 7}};
  for (const Case& c : cases) {
    CStroke stroke({{10, 10}, {10 + c.dx, 10 + c.dy}});
    stroke.ComputeDirectionHistogram();
    for (int b = 0; b < 8; ++b) {
      EXPECT_EQ(stroke.Features[7 + b], b == c.bin ? 1.0f : 0.0f) << c.dx << "," << c.dy << " bin " << b;
    }
  }
}

TEST(StrokeFeatures, AnAngleThatRoundsUpToTwoPiStaysInTheLastBin) {
  // atan(-1 / 5000000) + 2 pi rounds to 2 pi in float: bin 8 would be past
  // the end (only 32-bit archive points can do this).
  ASSERT_EQ(VectorAngle(5000000.0f, -1.0f), kTwoPi);
  CStroke stroke({{0, 0}, {5000000, -1}});
  stroke.ComputeDirectionHistogram();
  EXPECT_EQ(stroke.Features[14], 1.0f);
  EXPECT_EQ(stroke.Features[15], 0.0f);
}

TEST(StrokeFeatures, HistogramWeightsStepsByTheirManhattanLength) {
  CStroke stroke({{0, 0}, {0, 30}, {-10, 30}});  // down 30, then left 10
  stroke.ComputeDirectionHistogram();
  EXPECT_EQ(stroke.Features[7 + 2], 30.0f * (1.0f / 40.0f));
  EXPECT_EQ(stroke.Features[7 + 4], 10.0f * (1.0f / 40.0f));
  EXPECT_EQ(stroke.FirstLeftwardPoint, (CPoint{0, 30}));
}

TEST(StrokeFeatures, FirstLeftwardPointIsKeptWhenTheTraceNeverMovesLeft) {
  CStroke stroke({{5, 0}, {5, 20}});
  EXPECT_EQ(stroke.FirstLeftwardPoint, (CPoint{0, 0}));  // starts at zero
  stroke.ComputeDirectionHistogram();
  EXPECT_EQ(stroke.FirstLeftwardPoint, (CPoint{0, 0}));
  EXPECT_EQ(stroke.Features[7 + 2], 1.0f);
  stroke.FirstLeftwardPoint = CPoint{7, 7};
  stroke.ComputeDirectionHistogram();
  EXPECT_EQ(stroke.FirstLeftwardPoint, (CPoint{7, 7}));
}

TEST(StrokeFeatures, TraceWithoutDirectionHasZeroHistogram) {
  // All points equal: the total weight is 0 and the bins are 0, not NaN.
  for (const std::vector<CPoint>& points :
       {std::vector<CPoint>{{3, 4}}, std::vector<CPoint>{{3, 4}, {3, 4}, {3, 4}}, std::vector<CPoint>{}}) {
    CStroke stroke(points);
    stroke.ComputeFeatures();
    for (int k = 0; k < CStroke::kFeatureCount; ++k) {
      EXPECT_FALSE(std::isnan(stroke.Features[k])) << k;
      if (k >= 7) {
        EXPECT_EQ(stroke.Features[k], 0.0f) << k;
      }
    }
    EXPECT_EQ(stroke.Features[0], 0.0f);  // log(1 / 1)
  }
}

TEST(StrokeFeatures, RemoveRepeatedPointsShrinksEveryRun) {
  CStroke stroke({{5, 5}, {5, 5}, {6, 7}, {6, 7}, {6, 7}});
  stroke.RemoveRepeatedPoints();
  EXPECT_EQ(stroke.Points, (std::vector<CPoint>{{5, 5}, {6, 7}}));
  CStroke back({{1, 1}, {2, 2}, {1, 1}, {1, 1}});
  back.RemoveRepeatedPoints();  // only consecutive repeats go
  EXPECT_EQ(back.Points, (std::vector<CPoint>{{1, 1}, {2, 2}, {1, 1}}));
}

TEST(StrokeFeatures, ComputeFeaturesUsesTheAimedVector) {
  float sample[16] = {};
  CStroke stroke({{0, 0}, {10, 0}});
  stroke.AimFeatures(sample);
  stroke.ComputeFeatures();
  EXPECT_EQ(sample[7], 1.0f);
  EXPECT_EQ(stroke.OwnFeatures[7], 0.0f);
  stroke.UseOwnFeatures();
  EXPECT_EQ(stroke.Features, stroke.OwnFeatures.data());
}

TEST(DirectionFeatures, StraightLineCutsStrictlyAfterEachQuarter) {
  CStroke stroke({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}});
  stroke.ComputeDirectionFeatures(-1, -1);
  // Cut points 2, 3 and 4: the last part is the end point alone.
  const float expected[12] = {2, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0};
  for (int k = 0; k < 12; ++k) EXPECT_FLOAT_EQ(stroke.Features[k], expected[k]) << k;
}

TEST(DirectionFeatures, BulgeOfAPart) {
  // The first part bends down by half its chord: spread 0.5.
  CStroke stroke({{0, 0}, {5, 5}, {10, 0}, {20, 0}, {30, 0}, {40, 0}});
  stroke.ComputeDirectionFeatures(-1, -1);
  const float q = (static_cast<float>(std::sqrt(50.0)) * 2.0f + 30.0f) * 0.25f;
  EXPECT_FLOAT_EQ(stroke.Features[0], 10.0f / q);
  EXPECT_EQ(stroke.Features[1], 0.0f);
  EXPECT_EQ(stroke.Features[2], 2.0f * (static_cast<float>(std::atan(0.5)) / kPi));
  EXPECT_FLOAT_EQ(stroke.Features[3], 10.0f / q);  // parts 3..4 and 4..5
  EXPECT_FLOAT_EQ(stroke.Features[6], 10.0f / q);
  EXPECT_FLOAT_EQ(stroke.Features[9], 10.0f / q);
  // The other way round the bulge is to the other side of its chord.
  CStroke up({{0, 0}, {5, -5}, {10, 0}, {20, 0}, {30, 0}, {40, 0}});
  up.ComputeDirectionFeatures(-1, -1);
  EXPECT_EQ(up.Features[2], -stroke.Features[2]);
}

TEST(DirectionFeatures, SubRangeAndZeroLength) {
  CStroke stroke({{0, 0}, {0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}});
  stroke.ComputeDirectionFeatures(2, 6);  // the same line as above, shifted
  EXPECT_FLOAT_EQ(stroke.Features[0], 2.0f);
  stroke.ComputeDirectionFeatures(0, 1);  // zero length: no NaN, all 0
  for (int k = 0; k < 12; ++k) EXPECT_EQ(stroke.Features[k], 0.0f) << k;
  CStroke dot({{7, 7}});
  dot.ComputeDirectionFeatures(-1, -1);
  for (int k = 0; k < 12; ++k) EXPECT_EQ(dot.Features[k], 0.0f) << k;
}

}  // namespace
}  // namespace sirwand
