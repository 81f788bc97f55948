#pragma once

// The common base of the six letter-shape kinds: valley depths to the
// neighbouring shapes, a working and a final candidate list, and the mark
// reference fields.

#include <cstdint>
#include <string>

#include "engine/core/candidate_list.h"

namespace sirwand {

class CStroke;

// The run-time kind of a shape; rules tell shapes apart by it.
enum class ShapeKind { Edge, Loop, Nabra, Zigzag, Heh, FlatSeen };

class CShapeBase {
 public:
  CShapeBase() = default;
  CShapeBase& operator=(const CShapeBase&) = delete;
  virtual ~CShapeBase() = default;

  virtual ShapeKind Kind() const = 0;

  // The shape as kind T (CLoop, CHeh, ...), or null when it is another kind.
  template <class T>
  T* As() {
    return Kind() == T::kKind ? static_cast<T*>(this) : nullptr;
  }
  template <class T>
  const T* As() const {
    return Kind() == T::kKind ? static_cast<const T*>(this) : nullptr;
  }
  template <class T>
  bool Is() const {
    return Kind() == T::kKind;
  }

  // The smaller of the two depths, ignoring -1; -1 when both are -1.
  int GetMinDepth() const;

  // Add: a reading into Working, kept in descending score order. A zero score
  // is never added. With check non-zero an entry of the same text with a
  // smaller score is replaced, and one with a score at least as large keeps
  // the new reading out.
  void AddCandidate(const std::u16string& text, float score, int check);

  void NormalizeWorking() { Working.Normalize(); }
  void NormalizeFinal() { Final.Normalize(); }
  void ClearCandidates();

  // Appends Working after Final (emptied first when keep is 0), in its order
  // and without sorting, and empties Working.
  void CommitCandidates(int keep);

  // Commit: Working replaces Final, which is then normalised to sum 1.
  void CommitAndNormalize();

  // Put: one reading appended straight to Final with the score given, not
  // normalised.
  void PutCandidate(const std::u16string& text, float score = 1.0f);

  // The first entry of Final with this text; its index goes to outIndex.
  bool FindCandidate(const std::u16string& text, int* outIndex = nullptr) const;

  // Some text of Final ends with suffix. (A text shorter than the suffix
  // cannot end with it, so it never matches.)
  bool HasCandidateEndingWith(const std::u16string& suffix) const;

  // A loop that is not clockwise, a "MEEM_S" start, or an "EIN_S" start that
  // is a hook or (when stroke is given) has an accepted counter-clockwise
  // loop starting inside it.
  static bool IsLoopLikeStart(const CShapeBase* shape, const CStroke* stroke);

  int32_t DepthBefore = -1;
  int32_t DepthAfter = -1;
  CCandidateList Working;
  CCandidateList Final;
  int32_t HookStart = 0;
  int32_t RefX = -1;
  int32_t RefY = -1;
  int32_t TwoRefs = 0;
  int32_t RefX1 = -1;
  int32_t RefX2 = -1;
  int32_t RefY1 = -1;
  int32_t RefY2 = -1;
  int32_t Absorbed = 0;

 protected:
  // Only a whole shape of a known kind is copied (CloneShape), never its
  // base part alone.
  CShapeBase(const CShapeBase&) = default;
};

}  // namespace sirwand
