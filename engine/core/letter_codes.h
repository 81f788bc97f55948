#pragma once

// The letter codes that readings are written in besides the Arabic letters
// U+0621..U+064A: placeholders that later stages resolve into letters.

namespace sirwand {

// A seen-like start tooth without a mark over it, and the same with a caret.
inline constexpr char16_t SeenStartCode = u'\u063C';
inline constexpr char16_t SheenStartCode = u'\u063D';
// An undotted reh-shaped end (read beside alef maksura), and one with a dot
// above (read beside noon).
inline constexpr char16_t RehTailCode = u'\u063E';
inline constexpr char16_t ZainTailCode = u'\u063F';
// A meem with a dash above or below it.
inline constexpr char16_t MeemDashAboveCode = u'\u0656';
inline constexpr char16_t MeemDashBelowCode = u'\u0657';
// A toothless seen in piece mode.
inline constexpr char16_t FlatSeenCode = u'\u0658';
// An ain at a pen-lift junction in piece mode.
inline constexpr char16_t JunctionAinCode = u'\u0659';
// The only reading of a shape whose letters went into a neighbour's reading;
// the composer passes over such shapes.
inline constexpr char16_t AbsorbedShapeCode = u'\uFFFF';

}  // namespace sirwand
