/*
 * Makes shapes directly from given values, so a test can set up a situation without running the
 * search for shapes. The caller owns each result until AddShape moves it into a list.
 */
#include "tests/support/shape_builders.h"

namespace sirwand::testkit {

std::unique_ptr<CEdgeShape> MakeEdgeShape(const std::u16string& name, int first, int last,
                                          const CStroke& stroke) {
  auto shape = std::make_unique<CEdgeShape>();
  shape->SetShape(name, first, last, stroke);
  return shape;
}

std::unique_ptr<CLoop> MakeLoop(int start, int end, int clockwise, int accepted) {
  auto loop = std::make_unique<CLoop>(start, end);
  // Set by hand, since no evaluation runs here to fill them in.
  loop->Clockwise = clockwise;
  loop->Accepted = accepted;
  return loop;
}

std::unique_ptr<CNabra> MakeNabra(int tip) { return std::make_unique<CNabra>(tip); }

std::unique_ptr<CZigzag> MakeZigzag(int start, int end) { return std::make_unique<CZigzag>(start, end); }

std::unique_ptr<CHeh> MakeHeh(int start, int end) { return std::make_unique<CHeh>(start, end); }

std::unique_ptr<CFlatSeen> MakeFlatSeen() { return std::make_unique<CFlatSeen>(); }

void SetFinal(CShapeBase& shape, const std::vector<Reading>& readings) {
  // Earlier readings are dropped first, so a second call replaces them and an empty vector leaves
  // none.
  shape.Final.Clear();
  for (const Reading& r : readings) shape.Final.Append(r.Text, r.Score);
}

}  // namespace sirwand::testkit
