#include "tools/model_writers/ink_synth.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/words/arabic_letters.h"
#include "platform/utf.h"
#include "tools/model_writers/synth_random.h"

namespace sirwand::synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Screen zone the word is written in (the top bar and the input panel
// excluded) and the widest word we let a hand write.
constexpr double kScreenWidth = 240;
constexpr double kZoneTop = 30;
constexpr double kZoneBottom = 270;
constexpr double kMaxWordWidth = 220;

// The traits of one hand, all drawn from its seed.
struct Hand {
  uint64_t Seed = 0;
  double Scale = 1;         // overall size
  double Width = 1;         // horizontal proportion of letters
  double Height = 1;        // vertical proportion
  double Slant = 0;         // shear: x moves by -Slant * y
  double WobbleAmp = 0;     // baseline wobble, pixels
  double WobblePeriod = 80; // pixels
  double WobblePhase = 0;
  double Jitter = 0;        // pen noise, pixels (sigma)
  double Wiggle = 0;        // per-letter shape noise, template pixels
  double LetterSpread = 0;  // per-letter size variation
  double Kashida = 0;       // mean stretch of joins, template pixels
  double PieceGap = 5;      // pixels between pieces
  double Speed = 0.25;      // pixels per millisecond
  int SampleMs = 8;         // time between pen samples
  double MarkLift = 0;      // how far marks drift from their place
  double DotSpacing = 7;    // pixels between two dots written apart
};

Hand MakeHand(uint64_t seed) {
  SynthRandom r(seed * 0x9E3779B97F4A7C15ull + 17);
  Hand h;
  h.Seed = seed;
  // An alef of about 32 to 46 pixels, 7 to 10 mm on the handheld's screen.
  // Stylus writing on a screen that small is often larger (8 to 15 mm), but
  // the templates are tuned at this size and read worse when larger
  // (models/ACCURACY.md, "The size of the writing").
  h.Scale = r.Uniform(1.1, 1.6);
  h.Width = r.Uniform(0.85, 1.2);
  h.Height = r.Uniform(0.85, 1.15);
  h.Slant = r.Uniform(-0.12, 0.25);
  h.WobbleAmp = r.Uniform(0.0, 2.0);
  h.WobblePeriod = r.Uniform(50, 140);
  h.WobblePhase = r.Uniform(0, kTwoPi);
  h.Jitter = r.Uniform(0.0, 0.3);
  h.Wiggle = r.Uniform(0.1, 0.5);
  h.LetterSpread = r.Uniform(0.03, 0.1);
  h.Kashida = r.Uniform(0.0, 4.0);
  h.PieceGap = r.Uniform(3.0, 8.0);
  h.Speed = r.Uniform(0.15, 0.35);
  h.SampleMs = r.Int(5, 12);
  h.MarkLift = r.Uniform(0.3, 1.5);
  // Dots written apart sit close, 1 to 2 mm on the handheld's screen, and a
  // hand keeps its own spacing whatever the size of its letters.
  h.DotSpacing = r.Uniform(5.0, 9.0);
  return h;
}

// Picks one of weighted variants. The hand favours one variant of every
// name (a person writes a letter their own way) and now and then takes
// another.
template <typename V>
const V& PickVariant(const std::vector<V>& variants, const Hand& hand, std::string_view name, SynthRandom& r) {
  double total = 0;
  for (const V& v : variants) total += v.Weight;
  SynthRandom habit(HashName(name, hand.Seed * 31 + 7));
  const bool usual = !r.Chance(0.15);
  double pick = (usual ? habit.Unit() : r.Unit()) * total;
  for (const V& v : variants) {
    if (pick < v.Weight) return v;
    pick -= v.Weight;
  }
  return variants.back();
}

struct Pt {
  double x = 0;
  double y = 0;
};

// A pen path being built, with the unit each control point belongs to.
struct Path {
  std::vector<Pt> P;
  std::vector<int> Unit;
};

// Centripetal Catmull-Rom through the control points, sampled densely, so
// that joins and turns come out round as a moving pen makes them.
Path Smooth(const Path& in) {
  Path clean;
  for (size_t i = 0; i < in.P.size(); ++i) {
    if (!clean.P.empty() && std::hypot(in.P[i].x - clean.P.back().x, in.P[i].y - clean.P.back().y) < 0.05) continue;
    clean.P.push_back(in.P[i]);
    clean.Unit.push_back(in.Unit[i]);
  }
  if (clean.P.size() < 2) return clean;
  Path out;
  const size_t n = clean.P.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    const Pt p0 = clean.P[i == 0 ? 0 : i - 1];
    const Pt p1 = clean.P[i];
    const Pt p2 = clean.P[i + 1];
    const Pt p3 = clean.P[i + 2 < n ? i + 2 : n - 1];
    auto knot = [](Pt a, Pt b) { return std::max(std::sqrt(std::hypot(b.x - a.x, b.y - a.y)), 1e-3); };
    const double t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
    const double length = std::hypot(p2.x - p1.x, p2.y - p1.y);
    const int steps = std::max(2, static_cast<int>(length / 0.5));
    for (int s = 0; s < steps; ++s) {
      const double t = t1 + (t2 - t1) * s / steps;
      auto lerp = [](Pt a, Pt b, double ta, double tb, double t) {
        const double w = (tb - ta) == 0 ? 0 : (t - ta) / (tb - ta);
        return Pt{a.x + (b.x - a.x) * w, a.y + (b.y - a.y) * w};
      };
      const Pt a1 = lerp(p0, p1, t0, t1, t), a2 = lerp(p1, p2, t1, t2, t), a3 = lerp(p2, p3, t2, t3, t);
      const Pt b1 = lerp(a1, a2, t0, t2, t), b2 = lerp(a2, a3, t1, t3, t);
      out.P.push_back(lerp(b1, b2, t1, t2, t));
      out.Unit.push_back(clean.Unit[i]);
    }
  }
  out.P.push_back(clean.P.back());
  out.Unit.push_back(clean.Unit.back());
  return out;
}

// The hand's shape transform of word coordinates (template pixels, baseline
// at 0) before the word is placed on the screen.
Pt ApplyHand(const Hand& h, Pt p) {
  Pt q{(p.x * h.Width - h.Slant * p.y) * h.Scale, p.y * h.Height * h.Scale};
  q.y += h.WobbleAmp * std::sin(q.x * kTwoPi / h.WobblePeriod + h.WobblePhase);
  return q;
}

// The mean of a mark trace's template points (a trace holds at least one).
Pt TraceCentre(const std::vector<TemplatePoint>& trace) {
  Pt c;
  for (const TemplatePoint& p : trace) c.x += p.x, c.y += p.y;
  const double n = static_cast<double>(std::max<size_t>(trace.size(), 1));
  return Pt{c.x / n, c.y / n};
}

struct PlacedMarkPath {
  std::vector<std::vector<Pt>> Traces;
  int Unit = -1;
  int Piece = 0;
  std::string Name;
  double CentreX = 0;
};

// Samples a smoothed path as the digitiser does: a point every SampleMs
// while the pen moves at the hand's speed, with a little noise.
void SamplePath(const std::vector<Pt>& dense, const std::vector<int>* units, const Hand& h, double speed,
                SynthRandom& r, uint32_t* clock, SynthTrace* trace) {
  std::vector<double> along(dense.size(), 0);
  for (size_t i = 1; i < dense.size(); ++i)
    along[i] = along[i - 1] + std::hypot(dense[i].x - dense[i - 1].x, dense[i].y - dense[i - 1].y);
  const double total = along.back();
  trace->DownTick = *clock;
  size_t k = 0;
  double t = 0;
  // The pen's noise drifts rather than jumps from sample to sample.
  double jx = 0, jy = 0;
  auto emit = [&](Pt p, int unit) {
    jx = 0.6 * jx + r.Normal(h.Jitter * 0.8);
    jy = 0.6 * jy + r.Normal(h.Jitter * 0.8);
    trace->Points.push_back(CPoint{static_cast<int32_t>(std::lround(p.x + jx)), static_cast<int32_t>(std::lround(p.y + jy))});
    if (units != nullptr) trace->UnitOfPoint.push_back(unit);
  };
  while (true) {
    const double s = t * speed;
    if (s >= total) break;
    while (k + 1 < dense.size() && along[k + 1] < s) ++k;
    const double seg = along[k + 1 < dense.size() ? k + 1 : k] - along[k];
    const double w = seg > 0 ? (s - along[k]) / seg : 0;
    const Pt a = dense[k], b = dense[k + 1 < dense.size() ? k + 1 : k];
    emit(Pt{a.x + (b.x - a.x) * w, a.y + (b.y - a.y) * w}, units != nullptr ? (*units)[k] : -1);
    t += h.SampleMs + r.Int(-1, 1);
  }
  emit(dense.back(), units != nullptr ? units->back() : -1);
  if (trace->Points.size() < 2) emit(dense.back(), units != nullptr ? units->back() : -1);
  const double duration = std::max(t, static_cast<double>(h.SampleMs));
  trace->UpTick = *clock + static_cast<uint32_t>(std::lround(duration));
  *clock = trace->UpTick;
}

// How much further left a piece must go, beyond where the gap after the last
// piece's baseline puts it, so that its ink below the line keeps `clearance`
// from the last piece's ink below the line. A tail of reh or waw may reach
// under the next piece, but a writer does not draw a yeh's bowl or a hah's
// tail across it: the new piece is set beside the tail, not on it.
double BelowLineClearance(const Path& last, const Path& piece, double clearance) {
  constexpr double kBelow = 1.0;  // template pixels under the baseline
  std::vector<std::pair<double, double>> blocked;
  const Path a = Smooth(last), b = Smooth(piece);
  for (const Pt& q : b.P) {
    if (q.y <= kBelow) continue;
    for (const Pt& p : a.P) {
      const double dy = q.y - p.y;
      if (p.y <= kBelow || std::abs(dy) >= clearance) continue;
      const double half = std::sqrt(clearance * clearance - dy * dy);
      // Moving the piece left by s puts q at q.x - s, too near p while
      // |q.x - s - p.x| < half.
      blocked.emplace_back(q.x - p.x - half, q.x - p.x + half);
    }
  }
  std::sort(blocked.begin(), blocked.end());
  double s = 0;
  for (const auto& [from, to] : blocked) {
    if (from > s) break;
    s = std::max(s, to);
  }
  return s;
}

bool IsAlefFamily(char16_t c) {
  return c == letters::kAlef || c == letters::kAlefHamzaAbove || c == letters::kAlefHamzaBelow ||
         c == letters::kAlefMadda;
}

bool IsDigit(char16_t c) { return c >= u'\u0660' && c <= u'\u0669'; }

}  // namespace

std::vector<WordUnit> SplitUnits(std::u16string_view word) {
  std::vector<WordUnit> units;
  for (size_t i = 0; i < word.size(); ++i) {
    WordUnit u;
    u.Text = word.substr(i, 1);
    if (word[i] == letters::kLam && i + 1 < word.size() && IsAlefFamily(word[i + 1])) {
      u.Text = word.substr(i, 2);
      ++i;
    }
    units.push_back(u);
  }
  // Pieces: a unit joins the one before it unless that one does not join the
  // next (a non-joining letter, lam-alef, a digit) or it is a hamza on the line.
  int piece = 0;
  for (size_t i = 0; i < units.size(); ++i) {
    if (i > 0) {
      const std::u16string& prev = units[i - 1].Text;
      const bool prevEnds = prev.size() == 2 || IsNonJoiningLetter(prev[0]) || IsDigit(prev[0]);
      if (prevEnds || units[i].Text == std::u16string(1, letters::kHamza) || IsDigit(units[i].Text[0])) ++piece;
    }
    units[i].Piece = piece;
  }
  for (size_t i = 0; i < units.size(); ++i) {
    const bool first = i == 0 || units[i - 1].Piece != units[i].Piece;
    const bool last = i + 1 == units.size() || units[i + 1].Piece != units[i].Piece;
    units[i].Form = first && last ? LetterForm::kIsolated
                    : first       ? LetterForm::kInitial
                    : last        ? LetterForm::kFinal
                                  : LetterForm::kMedial;
  }
  return units;
}

bool SynthesizeWord(const LetterTemplates& templates, std::u16string_view word, uint64_t seed, SynthWord* out,
                    std::string* error) {
  *out = SynthWord();
  if (word.empty()) {
    *error = "empty word";
    return false;
  }
  const Hand hand = MakeHand(seed);
  SynthRandom r(HashName(platform::Utf16ToUtf8(word), seed * 0xD1B54A32D192ED03ull + 3));
  out->Units = SplitUnits(word);
  const std::vector<WordUnit>& units = out->Units;

  // Lay the pieces out in word coordinates (template pixels, baseline 0),
  // right to left.
  std::vector<Path> pieces;
  std::vector<PlacedMarkPath> marks;
  double pieceRight = 0;
  for (size_t i = 0; i < units.size();) {
    const int piece = units[i].Piece;
    Path path;
    std::vector<PlacedMarkPath> pieceMarks;
    Pt cursor{0, 0};
    bool firstUnit = true;
    for (; i < units.size() && units[i].Piece == piece; ++i) {
      const WordUnit& u = units[i];
      const std::vector<LetterVariant>* letter = templates.Letter(u.Text, u.Form);
      if (letter == nullptr) {
        *error = "no template for " + platform::Utf16ToUtf8(u.Text) + " in the " + std::string(FormName(u.Form)) +
                 " form";
        return false;
      }
      const std::string letterName = platform::Utf16ToUtf8(u.Text) + std::string(FormName(u.Form));
      const LetterVariant& lv = PickVariant(*letter, hand, letterName, r);
      const std::vector<BodyVariant>* bodies = templates.Body(lv.Body, u.Form);
      const BodyVariant& body = PickVariant(*bodies, hand, lv.Body + std::string(FormName(u.Form)), r);
      const double sx = 1 + r.Normal(hand.LetterSpread), sy = 1 + r.Normal(hand.LetterSpread);
      Pt origin;
      if (firstUnit) {
        double maxX = -std::numeric_limits<double>::infinity();
        for (const TemplatePoint& p : body.Path) maxX = std::max(maxX, p.x * sx);
        origin = Pt{-maxX, 0};
      } else {
        // The join: the body's entry meets the last exit, stretched a little.
        const double stretch = std::max(0.0, hand.Kashida + r.Normal(1.0));
        origin = Pt{cursor.x - stretch - body.Path.front().x * sx, cursor.y - body.Path.front().y * sy};
      }
      // Shape noise moves points along the baseline only sideways: a hand's
      // joins run smooth, and a bump there would be a tooth.
      auto place = [&](const TemplatePoint& p, bool wiggle) {
        const double wx = wiggle ? r.Normal(hand.Wiggle) : 0;
        const double wy = wiggle && p.y != 0 ? r.Normal(hand.Wiggle) : 0;
        return Pt{origin.x + p.x * sx + wx, origin.y + p.y * sy + wy};
      };
      for (size_t k = firstUnit ? 0 : 1; k < body.Path.size(); ++k) {
        path.P.push_back(place(body.Path[k], k + 1 < body.Path.size()));
        path.Unit.push_back(static_cast<int>(i));
      }
      cursor = path.P.back();
      for (const PlacedMark& pm : lv.Marks) {
        const std::vector<MarkVariant>* mv = templates.Mark(pm.Mark);
        // A hand that writes two dots apart writes three dots apart too: both
        // marks share one habit (their variants are listed in the same order).
        const bool dots = pm.Mark == "dots2" || pm.Mark == "dots3";
        const MarkVariant& mark = PickVariant(*mv, hand, dots ? std::string("dots") : pm.Mark, r);
        PlacedMarkPath placed;
        placed.Unit = static_cast<int>(i);
        placed.Piece = piece;
        placed.Name = pm.Mark;
        const Pt centre = place(pm.Centre, false);
        const Pt drift{r.Normal(hand.MarkLift), r.Normal(hand.MarkLift)};
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (const auto& t : mark.Traces)
          for (const TemplatePoint& p : t) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
          }
        const Pt mid{(minX + maxX) / 2, (minY + maxY) / 2};
        const double ms = 1 + r.Normal(0.08);
        // Dots written apart: each dot keeps its size, their places move
        // apart or together to the hand's spacing (measured between the first
        // two dots, in screen pixels before a word is shrunk to fit).
        double spread = 1;
        if (mark.Traces.size() > 1) {
          const Pt a = TraceCentre(mark.Traces[0]), b = TraceCentre(mark.Traces[1]);
          const double apart = std::hypot(a.x - b.x, a.y - b.y) * ms * hand.Scale * hand.Width;
          if (apart > 0) spread = hand.DotSpacing / apart;
        }
        for (const auto& t : mark.Traces) {
          std::vector<Pt> trace;
          const Pt c = TraceCentre(t);
          for (const TemplatePoint& p : t)
            trace.push_back(Pt{centre.x + drift.x + ((c.x - mid.x) * spread + p.x - c.x) * ms,
                               centre.y + drift.y + ((c.y - mid.y) * spread + p.y - c.y) * ms});
          placed.Traces.push_back(std::move(trace));
        }
        placed.CentreX = centre.x;
        pieceMarks.push_back(std::move(placed));
      }
      firstUnit = false;
    }
    // The piece starts left of the last one's baseline end; tails below the
    // baseline may reach under it, as they do in real writing.
    double shift = pieceRight;
    if (!pieces.empty()) {
      Path placed = path;
      for (Pt& p : placed.P) p.x += shift;
      shift -= BelowLineClearance(pieces.back(), placed, hand.PieceGap / hand.Scale);
    }
    for (Pt& p : path.P) p.x += shift;
    for (PlacedMarkPath& m : pieceMarks) {
      m.CentreX += shift;
      for (auto& t : m.Traces)
        for (Pt& p : t) p.x += shift;
    }
    double baselineLeft = 0;
    bool any = false;
    auto reachLeft = [&](const Pt& p) {
      if (p.y <= 2 && (!any || p.x < baselineLeft)) baselineLeft = p.x, any = true;
    };
    for (const Pt& p : path.P) reachLeft(p);
    // An alef written as a stroke of its own stands on the line as much as
    // the body does: the next piece starts beside it, not under it.
    for (const PlacedMarkPath& m : pieceMarks) {
      if (m.Name != "alefstroke") continue;
      for (const auto& t : m.Traces)
        for (const Pt& p : t) reachLeft(p);
    }
    if (!any) baselineLeft = path.P.back().x;
    pieceRight = baselineLeft - (hand.PieceGap + std::abs(r.Normal(1.5))) / hand.Scale;
    // Marks go right to left, as a writer dots a piece after drawing it; the
    // strokes that finish a letter's shape (the stem of tah, the kaf's bar,
    // an alef written on its own) come before the dots and hamzas.
    auto dotted = [](const PlacedMarkPath& m) {
      return m.Name != "alefmark" && m.Name != "kafbar" && m.Name != "alefstroke";
    };
    std::stable_sort(pieceMarks.begin(), pieceMarks.end(), [&](const PlacedMarkPath& a, const PlacedMarkPath& b) {
      if (dotted(a) != dotted(b)) return !dotted(a);
      return a.CentreX > b.CentreX;
    });
    pieces.push_back(std::move(path));
    for (PlacedMarkPath& m : pieceMarks) marks.push_back(std::move(m));
  }

  // The hand's shape, then the place on the screen.
  std::vector<Path> dense;
  for (const Path& p : pieces) {
    Path smooth = Smooth(p);
    for (Pt& q : smooth.P) q = ApplyHand(hand, q);
    dense.push_back(std::move(smooth));
  }
  for (PlacedMarkPath& m : marks)
    for (auto& t : m.Traces)
      for (Pt& q : t) q = ApplyHand(hand, q);
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  auto grow = [&](const Pt& p) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  };
  for (const Path& p : dense)
    for (const Pt& q : p.P) grow(q);
  for (const PlacedMarkPath& m : marks)
    for (const auto& t : m.Traces)
      for (const Pt& q : t) grow(q);
  const double fit = std::min({1.0, kMaxWordWidth / std::max(maxX - minX, 1.0),
                               (kZoneBottom - kZoneTop - 20) / std::max(maxY - minY, 1.0)});
  const double right = kScreenWidth - 8 - r.Uniform(0, std::max(0.0, kScreenWidth - 16 - (maxX - minX) * fit) * 0.3);
  double baseline = r.Uniform(130, 170);
  baseline = std::clamp(baseline, kZoneTop + 5 - minY * fit, kZoneBottom - 5 - maxY * fit);
  auto toScreen = [&](Pt p) { return Pt{right + (p.x - maxX) * fit, baseline + p.y * fit}; };

  uint32_t clock = 1000 + static_cast<uint32_t>(r.Int(0, 400));
  size_t nextMark = 0;
  for (size_t pi = 0; pi < dense.size(); ++pi) {
    std::vector<Pt> screen;
    for (const Pt& q : dense[pi].P) screen.push_back(toScreen(q));
    SynthTrace trace;
    trace.Piece = static_cast<int>(pi);
    SamplePath(screen, &dense[pi].Unit, hand, hand.Speed * r.Uniform(0.85, 1.15), r, &clock, &trace);
    out->Traces.push_back(std::move(trace));
    for (; nextMark < marks.size() && marks[nextMark].Piece == static_cast<int>(pi); ++nextMark) {
      for (const auto& t : marks[nextMark].Traces) {
        clock += static_cast<uint32_t>(r.Int(90, 260));
        std::vector<Pt> screenMark;
        for (const Pt& q : t) screenMark.push_back(toScreen(q));
        SynthTrace mark;
        mark.IsMark = true;
        mark.Piece = static_cast<int>(pi);
        mark.Unit = marks[nextMark].Unit;
        mark.MarkName = marks[nextMark].Name;
        Path ctrl;
        ctrl.P = screenMark;
        ctrl.Unit.assign(screenMark.size(), mark.Unit);
        const Path smooth = screenMark.size() > 1 ? Smooth(ctrl) : ctrl;
        SamplePath(smooth.P, nullptr, hand, hand.Speed * 0.6, r, &clock, &mark);
        out->Traces.push_back(std::move(mark));
      }
    }
    clock += static_cast<uint32_t>(r.Int(150, 380));
  }
  return true;
}

bool SynthesizeMark(const LetterTemplates& templates, const std::string& name, uint64_t seed, SynthTrace* out,
                    std::string* error) {
  *out = SynthTrace();
  const std::vector<MarkVariant>* variants = templates.Mark(name);
  if (variants == nullptr) {
    *error = "no mark " + name;
    return false;
  }
  const Hand hand = MakeHand(seed);
  SynthRandom r(HashName(name, seed * 0xD1B54A32D192ED03ull + 5));
  // A mark sample is one trace: variants written in several traces (dots
  // apart) are left to the driver's dot grouping.
  std::vector<const MarkVariant*> single;
  for (const MarkVariant& v : *variants)
    if (v.Traces.size() == 1) single.push_back(&v);
  if (single.empty()) {
    *error = "mark " + name + " has no one-trace variant";
    return false;
  }
  const MarkVariant& mark = *single[static_cast<size_t>(r.Int(0, static_cast<int>(single.size()) - 1))];
  const double ms = 1 + r.Normal(0.1);
  Path ctrl;
  for (const TemplatePoint& p : mark.Traces.front()) {
    const Pt q = ApplyHand(hand, Pt{p.x * ms + r.Normal(hand.Wiggle * 0.5), p.y * ms + r.Normal(hand.Wiggle * 0.5)});
    ctrl.P.push_back(Pt{120 + q.x, 120 + q.y});
    ctrl.Unit.push_back(-1);
  }
  const Path smooth = ctrl.P.size() > 1 ? Smooth(ctrl) : ctrl;
  uint32_t clock = 1000;
  out->IsMark = true;
  out->MarkName = name;
  SamplePath(smooth.P, nullptr, hand, hand.Speed * 0.6, r, &clock, out);
  return true;
}

std::string InkText(const SynthWord& word, std::string_view comment) {
  std::string text = "# " + std::string(comment) + "\n";
  for (const SynthTrace& t : word.Traces) {
    text += std::to_string(t.DownTick) + " " + std::to_string(t.UpTick);
    for (const CPoint& p : t.Points) text += " " + std::to_string(p.x) + "," + std::to_string(p.y);
    text += "\n";
  }
  return text;
}

}  // namespace sirwand::synth
