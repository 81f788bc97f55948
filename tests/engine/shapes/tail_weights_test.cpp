#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/word_recognizer.h"
#include "tests/engine/shapes/recognizer_on_trace.h"

namespace sirwand {
namespace {

using testkit::RecognizerOnTrace;

struct TailInputs {
  float HahTail;         // h
  float HalfDepth;       // w
  int Drop;              // TailDrop
  int Depth;             // TailDepth; q = Drop / Depth
  float LoopWidth;       // EndLoopWidth, -1.0 without an end loop
  int BoxWidth;          // the share s is LoopWidth over the larger box side
  int BoxHeight;
  float LoopExtent;
};

struct Weights {
  float Noon, Dal, Reh, Waw, Feh, Lam;
};

struct WeightCase {
  const char* Name;
  TailInputs In;
  Weights Expected;
};

// Without a found tail the reh turn factor is 1, so every weight follows
// from the inputs alone.
Weights Compute(const TailInputs& in) {
  RecognizerOnTrace r({{100, 10}, {80, 40}, {60, 20}});
  CWordRecognizer& w = r.recognizer;
  w.TailFound = 0;
  w.HahTailWeight = in.HahTail;
  w.HalfDepthWidth = in.HalfDepth;
  w.TailDrop = in.Drop;
  w.TailDepth = in.Depth;
  w.EndLoopWidth = in.LoopWidth;
  w.TailBoxWidth = in.BoxWidth;
  w.TailBoxHeight = in.BoxHeight;
  w.EndLoopExtent = in.LoopExtent;
  w.ComputeFamilyWeights();
  return {w.NoonWeight, w.DalWeight, w.RehWeight, w.WawWeight, w.FehWeight, w.LamWeight};
}

class FamilyWeightsTest : public testing::TestWithParam<WeightCase> {};

TEST_P(FamilyWeightsTest, WeightsAtTheMembershipBoundaries) {
  const WeightCase& c = GetParam();
  const Weights got = Compute(c.In);
  EXPECT_NEAR(got.Noon, c.Expected.Noon, 1e-6f) << c.Name;
  EXPECT_NEAR(got.Dal, c.Expected.Dal, 1e-6f) << c.Name;
  EXPECT_NEAR(got.Reh, c.Expected.Reh, 1e-6f) << c.Name;
  EXPECT_NEAR(got.Waw, c.Expected.Waw, 1e-6f) << c.Name;
  EXPECT_NEAR(got.Feh, c.Expected.Feh, 1e-6f) << c.Name;
  EXPECT_NEAR(got.Lam, c.Expected.Lam, 1e-6f) << c.Name;
}

// u = (1 - w * 2/3)(1 - h); t from q; D and F are the lam terms.
INSTANTIATE_TEST_SUITE_P(
    Table, FamilyWeightsTest,
    testing::Values(
        // h = 1: no waw, no lam, the whole weight goes to noon.
        WeightCase{"full rise", {1.0f, 0.0f, 10, 10, -1.0f, 10, 10, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
        // Without an end loop: waw and feh 0, noon = h, reh = (1 - t) u.
        // h = 0.25, w = 0.75: u = 0.375; q = 0.5 gives t = 0.5; D = 0.75, F = 1.
        WeightCase{"half drop", {0.25f, 0.75f, 5, 10, -1.0f, 10, 10, 0.0f}, {0.25f, 0.1875f, 0.1875f, 0.0f, 0.0f, 0.375f}},
        // Drop equal to depth: t = 1, reh 0, dal = u.
        WeightCase{"drop equals depth", {0.25f, 0.75f, 10, 10, -1.0f, 10, 10, 0.0f}, {0.25f, 0.375f, 0.0f, 0.0f, 0.0f, 0.375f}},
        // q = 1/3 is on the lower edge of the dal ramp (3q - 1 = 0); E = 3
        // puts lam on its slope: F = 1.6666666 - 3 * 0.33333334.
        WeightCase{"third drop", {0.0f, 0.0f, 1, 3, -1.0f, 10, 10, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f}},
        // A full end loop (share 0.5): loop, l and o saturate, so noon, dal
        // and lam vanish; waw (1 - h) 1.5 and feh h 1.5 at h = 0.5.
        WeightCase{"end loop", {0.5f, 0.0f, 10, 10, 5.0f, 10, 4, 6.0f}, {0.0f, 0.0f, 0.0f, 0.75f, 0.75f, 0.0f}},
        // A small loop share (0.1): loop 0.5 only when the loop has an extent.
        WeightCase{"small loop", {1.0f, 0.0f, 10, 10, 1.0f, 10, 10, 2.0f}, {0.4f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f}},
        WeightCase{"small loop without extent", {1.0f, 0.0f, 10, 10, 1.0f, 10, 10, 1.0f}, {0.4f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}}));

TEST(FamilyWeightsTest, FehSaturatesAtTwoThirdsComparedInDouble) {
  // The float nearest 2/3 lies above the double 0.6666666666666666 and
  // saturates; the float below it is on the ramp h * 1.5.
  const TailInputs loop{0.6666667f, 0.0f, 10, 10, 5.0f, 10, 4, 6.0f};
  EXPECT_EQ(Compute(loop).Feh, 1.0f);
  TailInputs below = loop;
  below.HahTail = 0.6666666f;
  EXPECT_EQ(Compute(below).Feh, 0.6666666f * 1.5f);
  EXPECT_LT(Compute(below).Feh, 1.0f);
}

TEST(FamilyWeightsTest, ZeroDepthAndEmptyBoxGiveNumbers) {
  // A tail without depth and an end loop in an empty box: the quotients have
  // zero denominators, and no weight may come out as NaN.
  for (const TailInputs& in : {TailInputs{0.5f, 0.5f, 0, 0, 0.0f, 0, 0, 0.0f},
                               TailInputs{0.5f, 0.5f, 3, 0, 2.0f, 0, 0, 2.0f},
                               TailInputs{0.5f, 0.5f, -4, 0, -1.0f, 0, 0, 0.0f}}) {
    const Weights got = Compute(in);
    for (float v : {got.Noon, got.Dal, got.Reh, got.Waw, got.Feh, got.Lam}) EXPECT_FALSE(std::isnan(v));
  }
}

TEST(FamilyWeightsTest, EndLoopFlagsFollowTheAcceptedLoop) {
  RecognizerOnTrace r({{100, 10}, {80, 40}, {60, 20}});
  CWordRecognizer& w = r.recognizer;
  w.HahTailWeight = 0.5f;
  w.TailDrop = w.TailDepth = 10;
  w.EndLoopWidth = 5.0f;
  w.TailBoxWidth = 10;
  w.EndLoopAccepted = 1;
  w.HahTail = 1;
  w.ComputeFamilyWeights();
  EXPECT_EQ(w.EndLoop, 1);
  EXPECT_EQ(w.AinTail, 1);
  EXPECT_FLOAT_EQ(w.EndLoopShare, 0.5f);
  // l saturates at a share above 0.25, which takes away the hah variant.
  EXPECT_EQ(w.HahTail, 0);
}

}  // namespace
}  // namespace sirwand
