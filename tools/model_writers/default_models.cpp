#include "tools/model_writers/default_models.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/char_table.h"
#include "engine/core/diacretic.h"
#include "engine/core/feature_vector.h"
#include "engine/core/ink_buffer.h"
#include "engine/core/shape_table.h"
#include "engine/core/stroke.h"
#include "engine/core/word_recognizer.h"
#include "platform/utf.h"
#include "tools/model_writers/ink_synth.h"
#include "tools/model_writers/sample_table_writer.h"
#include "tools/model_writers/shape_table_writer.h"
#include "tools/model_writers/word_sample_archive_writer.h"
#include "engine/words/word_sample.h"

namespace sirwand::synth {
namespace {

using model_writers::SampleTableWriter;
using model_writers::ShapeTableWriter;
using model_writers::WordSampleArchiveWriter;

// A prototype must be seen in at least this share of a name's samples (and
// twice at least) to be kept: rarer kind sequences are accidents of one hand
// and would only make the name match traces it should not. The start and end
// tables propose candidates that the form rules then weigh, so a less common
// way of writing the form is worth keeping there (at one sample in a hundred
// tables drawn from other hands read the same words; at one in twenty-five a
// sequence near the floor came and went with the hands, and the readings
// with it). The isolated rules take the table's first match as
// the letter, so a rare sequence there decides alone and must be common.
constexpr double kMinEdgePrototypeShare = 0.01;
constexpr double kMinIsolatedPrototypeShare = 0.04;
constexpr size_t kMaxPrototypesPerName = 16;

// The trace as the recogniser holds it after its own intake (resampled,
// cleaned, leading hook removed), alone in its ink.
std::unique_ptr<CStroke> IntakeTrace(const SynthTrace& trace) {
  CShapeTable start, isolated, end;
  CCharTable marks, segments;
  CWordRecognizer recognizer;
  recognizer.SetModels(nullptr, &start, &isolated, &end, &marks, &segments);
  CInkBuffer ink;
  ink.PenDown(0, trace.DownTick);
  for (const CPoint& p : trace.Points) AppendInkPoint(ink.Current(), p.x, p.y);
  ink.PenUp(0, trace.UpTick);
  if (recognizer.AddStrokes(ink, 1) != 1 || recognizer.Strokes.empty()) return nullptr;
  std::unique_ptr<CStroke> taken = std::move(recognizer.Strokes.front());
  recognizer.Strokes.clear();
  recognizer.CurrentStroke = nullptr;
  return taken;
}

// For every point of the taken trace, the unit it was written for (the
// intake keeps a subset of the raw points, in order).
std::vector<int> UnitsOfTakenPoints(const CStroke& taken, const SynthTrace& raw) {
  std::vector<int> units;
  size_t r = 0;
  for (const CPoint& p : taken.Points) {
    while (r < raw.Points.size() && !(raw.Points[r] == p)) ++r;
    if (r == raw.Points.size()) return {};
    units.push_back(raw.UnitOfPoint[r]);
  }
  return units;
}

std::vector<float> SampleOf(const float* features, int count, int width) {
  std::vector<float> sample(static_cast<size_t>(width), 0.0f);
  std::copy(features, features + count, sample.begin());
  return sample;
}

struct Builder {
  const LetterTemplates& Templates;
  std::string* Report;
  std::string* Error;

  bool Word(std::u16string_view word, uint64_t seed, SynthWord* out) {
    if (SynthesizeWord(Templates, word, seed, out, Error)) return true;
    *Error = platform::Utf16ToUtf8(word) + ": " + *Error;
    return false;
  }

  // The main trace of a source: the first piece of the word, or the mark.
  bool MainTrace(const SampleSource& source, uint64_t seed, SynthTrace* trace) {
    if (!source.Mark.empty()) return SynthesizeMark(Templates, source.Mark, seed, trace, Error);
    SynthWord word;
    if (!Word(source.Word, seed, &word)) return false;
    *trace = word.Traces.front();
    return true;
  }

  bool SaveTable(const SampleTableWriter& writer, const std::filesystem::path& path,
                 const std::vector<std::u16string>& keys) {
    if (!writer.Save(path)) {
      *Error = path.string() + ": cannot be written";
      return false;
    }
    // The engine's own loader reads the file back, with every key.
    CCharTable check;
    if (!check.LoadFile(path).Ok()) {
      *Error = path.string() + ": the engine does not read the written table";
      return false;
    }
    for (const std::u16string& key : keys) {
      if (check.GetSampleCount(key) <= 0) {
        *Error = path.string() + ": key " + platform::Utf16ToUtf8(key) + " missing when read back";
        return false;
      }
    }
    return true;
  }

  void Note(const char* file, const std::u16string& key, size_t count) {
    *Report += std::string(file) + " " + platform::Utf16ToUtf8(key) + " " + std::to_string(count) + "\n";
  }

  bool MarkTable(const ModelPlan& plan, const std::filesystem::path& path) {
    SampleTableWriter writer(16);
    std::vector<std::u16string> keys;
    for (const SampleKey& key : plan.Marks) {
      std::vector<std::vector<float>> samples;
      for (const SampleSource& source : key.Sources) {
        for (uint64_t seed = plan.MarkSeeds.First; seed <= plan.MarkSeeds.Last; ++seed) {
          SynthTrace trace;
          if (!SynthesizeMark(Templates, source.Mark, seed, &trace, Error)) return false;
          CDiacretic mark(trace.Points);
          mark.ComputeFeatures();
          samples.push_back(SampleOf(mark.Features, 15, 16));
        }
        AddGroupedDots(source.Mark, samples);
      }
      if (!AddRecord(writer, key.Key, samples, kMarkTableFile)) return false;
      keys.push_back(key.Key);
    }
    return SaveTable(writer, path, keys);
  }

  // Dots written apart reach the mark classifier as the one mark the
  // recogniser makes of them: two dots a short flat stroke, three a small
  // caret, both drawn from left to right about the dots' centre. A mark with
  // a variant of two or three separate dots gets a sample of that mark, so
  // that two or three dots apart read as the pair or triple they are.
  void AddGroupedDots(const std::string& markName, std::vector<std::vector<float>>& samples) const {
    const std::vector<MarkVariant>* variants = Templates.Mark(markName);
    if (variants == nullptr) return;
    for (const MarkVariant& variant : *variants) {
      std::vector<CPoint> points;
      if (variant.Traces.size() == 2) points = {{96, 100}, {104, 100}};
      else if (variant.Traces.size() == 3) points = {{96, 104}, {100, 96}, {104, 104}};
      else continue;
      CDiacretic grouped(std::move(points));
      grouped.ComputeFeatures();
      samples.push_back(SampleOf(grouped.Features, 15, 16));
      return;
    }
  }

  bool AddRecord(SampleTableWriter& writer, const std::u16string& key, const std::vector<std::vector<float>>& samples,
                 const char* file) {
    if (samples.empty() || !writer.AddRecord(key, samples)) {
      *Error = std::string(file) + ": key " + platform::Utf16ToUtf8(key) + " cannot be written";
      return false;
    }
    Note(file, key, samples.size());
    return true;
  }

  bool SegmentTable(const ModelPlan& plan, const std::filesystem::path& path) {
    SampleTableWriter writer(12);
    std::vector<std::u16string> keys;
    for (const SampleKey& key : plan.Segments) {
      std::vector<std::vector<float>> samples;
      for (const SampleSource& source : key.Sources) {
        for (uint64_t seed = plan.SegmentSeeds.First; seed <= plan.SegmentSeeds.Last; ++seed) {
          SynthWord word;
          if (!Word(source.Word, seed, &word)) return false;
          const SynthTrace& raw = word.Traces.front();
          std::unique_ptr<CStroke> trace = IntakeTrace(raw);
          if (trace == nullptr || trace->PointCount() < 2) continue;
          const std::vector<int> units = UnitsOfTakenPoints(*trace, raw);
          int from = 0;
          while (from < static_cast<int>(units.size()) && units[static_cast<size_t>(from)] < source.FromUnit) ++from;
          if (from >= trace->PointCount() - 1) continue;
          trace->ComputeDirectionFeatures(from, trace->PointCount() - 1);
          samples.push_back(SampleOf(trace->Features, 12, 12));
        }
      }
      if (!AddRecord(writer, key.Key, samples, kSegmentTableFile)) return false;
      keys.push_back(key.Key);
    }
    return SaveTable(writer, path, keys);
  }

  // Letters and digits are compared as the server reads a stroke: its raw
  // points, features computed at once.
  bool StrokeTable(const std::vector<SampleKey>& plan, const SeedRange& seeds, const char* file,
                   const std::filesystem::path& path) {
    SampleTableWriter writer(16);
    std::vector<std::u16string> keys;
    for (const SampleKey& key : plan) {
      std::vector<std::vector<float>> samples;
      for (const SampleSource& source : key.Sources) {
        for (uint64_t seed = seeds.First; seed <= seeds.Last; ++seed) {
          SynthTrace trace;
          if (!MainTrace(source, seed, &trace)) return false;
          CStroke stroke(trace.Points);
          stroke.ComputeFeatures();
          samples.push_back(SampleOf(stroke.Features, 15, 16));
        }
      }
      if (!AddRecord(writer, key.Key, samples, file)) return false;
      keys.push_back(key.Key);
    }
    return SaveTable(writer, path, keys);
  }

  // The kinds of a whole start sample (its first letter and the letter after
  // it) and how many of them belong to the first letter.
  struct StartSample {
    std::vector<std::u16string> Kinds;
    size_t FirstLetterKinds = 0;
  };

  // The prototype of one synthesised letter form, found on the trace as the
  // intake leaves it with the special points the form rules see: the whole
  // trace (isolated), the points up to the end of the first letter (start),
  // or from the start of the last letter (end).
  bool FindPrototype(const ShapeEntry& entry, const std::u16string& letter, uint64_t seed, size_t turn,
                     const ModelPlan& plan, CFeatureVector* out, bool* found, StartSample* whole) {
    *found = false;
    std::u16string word = letter;
    if (entry.Kind == ShapeKind::kStart)
      word = letter + plan.After[turn % plan.After.size()] + plan.After[(turn + 1) % plan.After.size()];
    if (entry.Kind == ShapeKind::kEnd) word = plan.Before[turn % plan.Before.size()] + letter;
    SynthWord synth;
    if (!Word(word, seed, &synth)) return false;
    const SynthTrace& raw = synth.Traces.front();
    std::unique_ptr<CStroke> trace = IntakeTrace(raw);
    if (trace == nullptr || trace->PointCount() < 3) return true;
    const std::vector<int> units = UnitsOfTakenPoints(*trace, raw);
    if (units.empty()) return true;
    trace->FindSpecialPoints();
    const int last = trace->PointCount() - 1;
    const std::vector<CSpecialPoint>& sp = trace->SpecialPoints;
    const int m = static_cast<int>(sp.size());
    std::vector<std::u16string> kinds;
    int32_t crossings = 0, side = 0;
    if (entry.Kind == ShapeKind::kIsolated) {
      trace->CountChordCrossings(&crossings, &side, 0, last);
      for (const CSpecialPoint& p : sp) kinds.push_back(p.Kind);
    } else if (entry.Kind == ShapeKind::kStart) {
      int k = 0;
      while (k < m && sp[static_cast<size_t>(k)].Index >= 0 && sp[static_cast<size_t>(k)].Index < last &&
             units[static_cast<size_t>(sp[static_cast<size_t>(k)].Index)] == 0)
        ++k;
      if (k == 0) return true;
      for (int i = 0; i < k; ++i) kinds.push_back(sp[static_cast<size_t>(i)].Kind);
      if (whole != nullptr) {
        whole->FirstLetterKinds = static_cast<size_t>(k);
        for (const CSpecialPoint& p : sp) whole->Kinds.push_back(p.Kind);
      }
      const int c = sp[static_cast<size_t>(k - 1)].Index;
      const int d = k == m ? last : sp[static_cast<size_t>(k)].Index;
      trace->CountChordCrossings(&crossings, &side, 0, (c + d) / 2);
    } else {
      const int lastUnit = units.back();
      if (lastUnit == 0) return true;  // the letters did not join
      int first = m;
      while (first > 0 && sp[static_cast<size_t>(first - 1)].Index >= 0 &&
             sp[static_cast<size_t>(first - 1)].Index <= last &&
             units[static_cast<size_t>(sp[static_cast<size_t>(first - 1)].Index)] == lastUnit)
        --first;
      if (first == m) return true;
      for (int i = first; i < m; ++i) kinds.push_back(sp[static_cast<size_t>(i)].Kind);
      const int b = sp[static_cast<size_t>(first)].Index;
      const int e = first == 0 ? 0 : sp[static_cast<size_t>(first - 1)].Index;
      trace->CountChordCrossings(&crossings, &side, (b + e) / 2, last);
    }
    *out = CFeatureVector(crossings, side, std::move(kinds));
    *found = true;
    return true;
  }

  struct Counted {
    CFeatureVector Prototype;
    size_t Count = 0;
    double Share = 0;  // of the name's samples
  };

  // Kind sequences (with the crossings where the name compares them) over
  // every sample of the name, the most frequent first, the rare ones dropped.
  bool CountPrototypes(const ShapeEntry& entry, const ModelPlan& plan, std::vector<Counted>* out,
                       std::vector<StartSample>* starts) {
    std::vector<Counted> seen;
    size_t total = 0;
    const bool loose = CShapeTable::IsLooseName(entry.Name);
    size_t turn = 0;
    for (const std::u16string& letter : entry.Letters) {
      for (uint64_t seed = plan.ShapeSeeds.First; seed <= plan.ShapeSeeds.Last; ++seed, ++turn) {
        CFeatureVector prototype;
        bool found = false;
        StartSample whole;
        if (!FindPrototype(entry, letter, seed, turn, plan, &prototype, &found, &whole)) return false;
        if (!found || prototype.Kinds.empty()) continue;
        if (entry.Kind == ShapeKind::kStart) starts->push_back(std::move(whole));
        ++total;
        auto same = std::find_if(seen.begin(), seen.end(),
                                 [&](const Counted& c) { return c.Prototype.IsEqual(prototype, loose); });
        if (same == seen.end())
          seen.push_back(Counted{std::move(prototype), 1, 0});
        else
          ++same->Count;
      }
    }
    const double minShare = entry.Kind == ShapeKind::kIsolated ? kMinIsolatedPrototypeShare : kMinEdgePrototypeShare;
    const size_t floor = std::max<size_t>(2, static_cast<size_t>(static_cast<double>(total) * minShare));
    std::stable_sort(seen.begin(), seen.end(), [](const Counted& a, const Counted& b) { return a.Count > b.Count; });
    out->clear();
    for (Counted& c : seen) {
      if (c.Count < floor || out->size() >= kMaxPrototypesPerName) continue;
      c.Share = static_cast<double>(c.Count) / static_cast<double>(total);
      out->push_back(std::move(c));
    }
    return true;
  }

  bool ShapeTables(const ModelPlan& plan, const std::filesystem::path& outDir) {
    ShapeTableWriter writers[3];
    const char* files[3] = {kStartTableFile, kEndTableFile, kIsolatedTableFile};
    std::vector<std::vector<Counted>> counted(plan.Shapes.size());
    std::vector<std::vector<StartSample>> starts(plan.Shapes.size());
    for (size_t i = 0; i < plan.Shapes.size(); ++i)
      if (!CountPrototypes(plan.Shapes[i], plan, &counted[i], &starts[i])) return false;
    // A start prototype is matched as a prefix of the whole trace. One that
    // runs on past the first letter of other names' samples (a heh start's
    // bottom, loop and exit are also a tooth followed by a loop letter) would
    // claim those traces for its name. The letters of the other names start
    // words many times as often as the one name does, so such a prototype is
    // dropped where the other names' samples it matches number more than an
    // eighth of its own.
    auto startOverreaches = [&](size_t i, const Counted& c) {
      const std::vector<std::u16string>& kinds = c.Prototype.Kinds;
      auto prefixOf = [&](const StartSample& s) {
        return s.Kinds.size() >= kinds.size() && std::equal(kinds.begin(), kinds.end(), s.Kinds.begin());
      };
      size_t own = 0, others = 0;
      for (const StartSample& s : starts[i]) own += prefixOf(s) ? 1 : 0;
      for (size_t j = 0; j < plan.Shapes.size(); ++j) {
        if (j == i) continue;
        for (const StartSample& s : starts[j])
          if (kinds.size() > s.FirstLetterKinds && prefixOf(s)) ++others;
      }
      return others * 8 > own;
    };
    // The isolated rules look only at the first name the table reports, in
    // the table's own walk order: a kind sequence held by two names would go
    // to whichever the walk meets first. Each sequence therefore stays only
    // with the name of which it is the largest share (the earlier in the
    // plan on a tie).
    auto ownedElsewhere = [&](size_t i, const Counted& c) {
      for (size_t j = 0; j < plan.Shapes.size(); ++j) {
        if (j == i || plan.Shapes[j].Kind != ShapeKind::kIsolated) continue;
        for (const Counted& other : counted[j]) {
          if (!other.Prototype.IsEqual(c.Prototype, true)) continue;
          if (other.Share > c.Share || (other.Share == c.Share && j < i)) return true;
        }
      }
      return false;
    };
    for (size_t i = 0; i < plan.Shapes.size(); ++i) {
      const ShapeEntry& entry = plan.Shapes[i];
      std::vector<CFeatureVector> kept;
      for (const Counted& c : counted[i])
        if ((entry.Kind != ShapeKind::kIsolated || !ownedElsewhere(i, c)) &&
            (entry.Kind != ShapeKind::kStart || !startOverreaches(i, c)))
          kept.push_back(c.Prototype);
      const int table = static_cast<int>(entry.Kind);
      if (kept.empty()) {
        // Every form of it is written as another name's is: the name stays
        // out of the table, and the report says so.
        Note(files[table], entry.Name, 0);
        continue;
      }
      writers[table].Add(entry.Name, kept);
      Note(files[table], entry.Name, kept.size());
    }
    for (int t = 0; t < 3; ++t) {
      const std::filesystem::path path = outDir / files[t];
      if (!writers[t].Save(path)) {
        *Error = path.string() + ": cannot be written";
        return false;
      }
      CShapeTable check;
      if (!check.LoadFile(path).Ok()) {
        *Error = path.string() + ": the engine does not read the written archive";
        return false;
      }
    }
    return true;
  }

  // The practice dialog replays a sample as stored, in its client pixels, in
  // the band between the word's bubble and the writing frame: the writing is
  // moved into that band, and made smaller when it does not fit.
  static void PlaceInReplayBand(std::vector<std::vector<CPoint>>& traces, std::vector<std::vector<CPoint>>& marks) {
    constexpr int32_t kLeft = 4, kTop = 40, kRight = 236, kBottom = 128;
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (const auto* group : {&traces, &marks}) {
      for (const auto& points : *group) {
        for (const CPoint& p : points) {
          left = std::min(left, p.x);
          right = std::max(right, p.x);
          top = std::min(top, p.y);
          bottom = std::max(bottom, p.y);
        }
      }
    }
    if (left > right) return;
    const double width = std::max(1, right - left), height = std::max(1, bottom - top);
    const double scale = std::min({1.0, (kRight - kLeft) / width, (kBottom - kTop) / height});
    const double fromX = (left + right) / 2.0, fromY = (top + bottom) / 2.0;
    const double toX = (kLeft + kRight) / 2.0, toY = (kTop + kBottom) / 2.0;
    for (auto* group : {&traces, &marks}) {
      for (auto& points : *group) {
        for (CPoint& p : points) {
          p.x = static_cast<int32_t>(std::lround(toX + (p.x - fromX) * scale));
          p.y = static_cast<int32_t>(std::lround(toY + (p.y - fromY) * scale));
        }
      }
    }
  }

  // One sample of each practice word as the practice dialog replays it: the
  // pieces and the marks of the writing, each in writing order.
  bool PracticeArchive(const ModelPlan& plan, const std::filesystem::path& path) {
    WordSampleArchiveWriter writer;
    std::map<std::u16string, uint64_t> written;
    for (const std::u16string& word : plan.Practice) {
      const uint64_t seed = plan.PracticeSeeds.First + written[word]++;
      if (seed > plan.PracticeSeeds.Last) {
        *Error = std::string(kPracticeArchiveFile) + ": " + platform::Utf16ToUtf8(word) +
                 " is written more often than the practice seeds allow";
        return false;
      }
      SynthWord synth;
      if (!Word(word, seed, &synth)) return false;
      std::vector<std::vector<CPoint>> traces, marks;
      for (const SynthTrace& t : synth.Traces) (t.IsMark ? marks : traces).push_back(t.Points);
      PlaceInReplayBand(traces, marks);
      writer.Add(traces, marks);
    }
    if (!writer.Save(path)) {
      *Error = path.string() + ": cannot be written";
      return false;
    }
    WordSampleList check;
    if (!LoadWordSampleFile(path, check).Ok() || check.size() != plan.Practice.size()) {
      *Error = path.string() + ": the engine does not read the written archive back whole";
      return false;
    }
    *Report += std::string(kPracticeArchiveFile) + " samples " + std::to_string(check.size()) + "\n";
    return true;
  }
};

}  // namespace

bool BuildDefaultModels(const LetterTemplates& templates, const ModelPlan& plan, const std::filesystem::path& outDir,
                        std::string* report, std::string* error) {
  Builder builder{templates, report, error};
  return builder.MarkTable(plan, outDir / kMarkTableFile) && builder.SegmentTable(plan, outDir / kSegmentTableFile) &&
         builder.StrokeTable(plan.Letters, plan.LetterSeeds, kLetterTableFile, outDir / kLetterTableFile) &&
         builder.StrokeTable(plan.Digits, plan.DigitSeeds, kDigitTableFile, outDir / kDigitTableFile) &&
         builder.ShapeTables(plan, outDir) &&
         (plan.Practice.empty() || builder.PracticeArchive(plan, outDir / kPracticeArchiveFile));
}

}  // namespace sirwand::synth
