// The engine's ink drawn on a device context of the screen layer. This lives
// in a library of its own so that the engine itself never needs the screen:
// only the programs that show ink (the practice program) link it.

#include <algorithm>
#include <vector>

#include "engine/core/diacretic.h"
#include "engine/core/stroke.h"
#include "engine/core/word_recognizer.h"
#include "platform/device_context.h"
#include "platform/drawing.h"
#include "platform/drawing_objects.h"

namespace sirwand {
namespace {

using platform::HDC;
using platform::POINT;

// The points 0 .. last (-1: all) as screen points; a last index past the end
// is taken as the end, so a caller's count can never read outside them.
std::vector<POINT> PointsUpTo(const std::vector<CPoint>& points, int last) {
  const int count = static_cast<int>(points.size());
  const int end = (last < 0 || last >= count) ? count : last + 1;
  std::vector<POINT> out;
  out.reserve(static_cast<size_t>(end));
  for (int i = 0; i < end; ++i) out.push_back({points[static_cast<size_t>(i)].x, points[static_cast<size_t>(i)].y});
  return out;
}

// A one-pixel tick at the first point (a line to one pixel right and below,
// whose end pixel is left out), then the polyline from the first point.
void DrawTickAndPolyline(HDC dc, const std::vector<POINT>& points) {
  if (points.empty()) return;
  platform::MoveToEx(dc, points[0].x, points[0].y, nullptr);
  platform::LineTo(dc, points[0].x + 1, points[0].y + 1);
  if (points.size() > 1) platform::Polyline(dc, points);
}

}  // namespace

int CStroke::Draw(platform::DeviceContext* dc, int showPoints, int /*ignored*/, int lastIndex) const {
  const platform::HPEN pen = platform::CreatePen(platform::PS_SOLID, 0,
                                                 WordParity != 0 ? platform::RGB(0, 50, 255) : platform::RGB(0, 0, 0));
  platform::HGDIOBJ oldPen = nullptr;
  if (showPoints != 0) oldPen = platform::SelectObject(dc, pen);
  DrawTickAndPolyline(dc, PointsUpTo(Points, lastIndex));
  if (showPoints != 0) {
    const platform::HBRUSH red = platform::CreateSolidBrush(platform::RGB(255, 0, 0));
    const platform::HGDIOBJ oldBrush = platform::SelectObject(dc, red);
    for (const CSpecialPoint& sp : SpecialPoints) {
      platform::Ellipse(dc, sp.Point.x - 3, sp.Point.y - 3, sp.Point.x + 3, sp.Point.y + 3);
    }
    if (oldBrush != nullptr) platform::SelectObject(dc, oldBrush);
    if (oldPen != nullptr) platform::SelectObject(dc, oldPen);
    platform::DeleteObject(red);
  }
  platform::DeleteObject(pen);
  return 1;
}

void CDiacretic::Draw(platform::DeviceContext* dc, int showPoints, int last) const {
  if (showPoints != 0) {
    for (const CPoint& p : Points) platform::Ellipse(dc, p.x - 1, p.y - 1, p.x + 1, p.y + 1);
    return;
  }
  DrawTickAndPolyline(dc, PointsUpTo(Points, last));
}

void CWordRecognizer::Draw(platform::DeviceContext* dc, int showPoints) const {
  platform::HPEN pen = nullptr;
  platform::HGDIOBJ oldPen = nullptr;
  if (showPoints == 0) {
    pen = platform::CreatePen(platform::PS_SOLID, 2, platform::RGB(0, 0, 0));
    oldPen = platform::SelectObject(dc, pen);
  }
  for (const auto& trace : Strokes) {
    if (trace) trace->Draw(dc, showPoints, 0, -1);
  }
  for (const auto& mark : Marks) {
    if (mark) mark->Draw(dc, 0, -1);
  }
  if (oldPen != nullptr) platform::SelectObject(dc, oldPen);
  if (pen != nullptr) platform::DeleteObject(pen);
}

}  // namespace sirwand
