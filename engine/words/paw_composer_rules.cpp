// The substitution rule tables: find-and-replace pairs of letter sequences
// that letter-shape recognition easily reads one for the other, in two sets
// of five kinds (start, end, whole, inner, any). Which rules a trace gets
// depends on the flags the letter pass set on it (read through Owner; a
// composer without one reads every flag as 0).

#include "engine/core/edge_shape.h"
#include "engine/words/paw_composer.h"

namespace sirwand {
std::vector<std::u16string>& CPawComposer::RuleFinds(RuleSet set, RuleKind kind) {
  return RuleTables[static_cast<size_t>(set * 2 * kRuleKinds + kind * 2)];
}

std::vector<std::u16string>& CPawComposer::RuleReplaces(RuleSet set, RuleKind kind) {
  return RuleTables[static_cast<size_t>(set * 2 * kRuleKinds + kind * 2 + 1)];
}

void CPawComposer::AddRule(RuleSet set, RuleKind kind, std::u16string find, std::u16string replace) {
  RuleFinds(set, kind).push_back(std::move(find));
  RuleReplaces(set, kind).push_back(std::move(replace));
}

void CPawComposer::AddPlaceholderRules() {
  // A meem with a dash above (U+0656) is a meem and teh; below (U+0657), a
  // meem and yeh.
  AddRule(kFirstSet, kStartRule, u"\u0656\u0644", u"\u0645\u062A");      // dash-above meem, ل -> مت
  AddRule(kFirstSet, kInnerRule, u"\u0657\u0644", u"\u0645\u064A");      // dash-below meem, ل -> مي
  AddRule(kFirstSet, kEndRule, u"\u0656\u0647", u"\u0645\u0629");        // dash-above meem, ه -> مة
  AddRule(kFirstSet, kEndRule, u"\u0657\u0631", u"\u0645\u064A\u0631");  // dash-below meem, ر -> مير
  AddRule(kFirstSet, kEndRule, u"\u0656\u0631", u"\u0645\u062A\u0631");  // dash-above meem, ر -> متر
}

void CPawComposer::ClearRuleTables() {
  for (int kind = 0; kind < kRuleKinds; ++kind) {
    RuleFinds(kSecondSet, static_cast<RuleKind>(kind)).clear();
    RuleReplaces(kSecondSet, static_cast<RuleKind>(kind)).clear();
  }
}

void CPawComposer::ClearAllRuleTables() {
  for (std::vector<std::u16string>& table : RuleTables) table.clear();
}

void CPawComposer::AddJoinedRules() {
  AddRule(kSecondSet, kEndRule, u"\u0641", u"\u063A");                // ف -> غ
  AddRule(kSecondSet, kEndRule, u"\u0645\u062F", u"\u0645\u0631");    // مد -> مر
  AddRule(kSecondSet, kWholeRule, u"\u0645\u062F", u"\u0645\u0631");  // مد -> مر
}

void CPawComposer::AddMeemRehRule() {
  AddRule(kSecondSet, kEndRule, u"\u0645\u0631", u"\u0645");  // مر -> م
}

void CPawComposer::AddCommonRules() {
  const bool pieceMode = TraceFlag(Owner, &CStroke::PieceMode) == 1;
  AddRule(kSecondSet, kWholeRule, u"\u0644\u062F", u"\u0646");  // لد -> ن
  AddRule(kSecondSet, kEndRule, u"\u0644\u062F", u"\u0646");    // لد -> ن
  if (pieceMode) {
    AddRule(kSecondSet, kWholeRule, u"\u0628\u062F", u"\u0646");  // بد -> ن
    AddRule(kSecondSet, kEndRule, u"\u0628\u062F", u"\u0646");    // بد -> ن
  }
  AddRule(kSecondSet, kWholeRule, u"\u062D\u062F", u"\u0642");  // حد -> ق
  if (pieceMode) AddRule(kSecondSet, kWholeRule, u"\u0641\u062F", u"\u0642");  // فد -> ق
  AddRule(kSecondSet, kEndRule, u"\u0639\u062F", u"\u0642");    // عد -> ق
}

void CPawComposer::BuildRuleTables() {
  const bool pieceMode = TraceFlag(Owner, &CStroke::PieceMode) == 1;
  if (TraceFlag(Owner, &CStroke::SeenTeethRead) == 1)
    AddRule(kSecondSet, kStartRule, u"\u063C\u062D", u"\u0639");  // seen code + ح -> ع
  AddRule(kSecondSet, kStartRule, u"\u062B\u062D", u"\u0639\u062B");  // ثح -> عث
  AddRule(kSecondSet, kStartRule, u"\u062B\u062D", u"\u0639\u0634");  // ثح -> عش
  AddRule(kSecondSet, kStartRule, u"\u062D\u0639", u"\u0647");        // حع -> ه
  AddRule(kSecondSet, kStartRule, u"\u0646\u062D", u"\u0644\u062E");  // نح -> لخ
  AddRule(kSecondSet, kStartRule, u"\u0641", pieceMode ? u"\u062D" : u"\u062E");  // ف -> ح (pieces) or خ
  AddRule(kSecondSet, kEndRule, u"\u0637", u"\u0648\u0627");          // ط -> وا
  AddRule(kSecondSet, kEndRule, u"\u062D\u0631", u"\u0645");          // حر -> م
  AddRule(kSecondSet, kWholeRule, u"\u062D\u063E", u"\u0648");        // ح + reh code -> و
  AddRule(kSecondSet, kWholeRule, u"\u062B\u0627", u"\u0634\u0627");  // ثا -> شا
  AddRule(kSecondSet, kWholeRule, u"\u0626", u"\u0643");              // ئ -> ك
  AddRule(kSecondSet, kInnerRule, u"\u0639", u"\u0635");              // ع -> ص
  AddRule(kSecondSet, kInnerRule, u"\u0641", u"\u063A");              // ف -> غ
  if (TraceFlag(Owner, &CStroke::AinLoopPair) == 1)
    AddRule(kSecondSet, kInnerRule, u"\u0639\u0639", u"\u0647");      // عع -> ه
  if (TraceFlag(Owner, &CStroke::ToothConfirmed) == 1)
    AddRule(kSecondSet, kAnyRule, u"\u0644\u0644", pieceMode ? u"\u0628\u0628\u0628" : u"\u0633");  // لل -> ببب or س
  AddRule(kSecondSet, kAnyRule, u"\u0644\u0627", u"\u0631\u0627");    // لا -> را
  AddRule(kSecondSet, kAnyRule, u"\u0631\u0627", u"\u0644\u0627");    // را -> لا
  AddEndRules();
}

void CPawComposer::AddEndRules() {
  AddCommonRules();
  AddRule(kSecondSet, kWholeRule, u"\u062D\u0631", u"\u0642");  // حر -> ق
  const CShapeBase* end = Owner != nullptr ? Owner->EndShapes.GetAt(0) : nullptr;
  const CEdgeShape* edge = end != nullptr ? end->As<CEdgeShape>() : nullptr;
  if (edge == nullptr || edge->TwoLetterEnd == 0)
    AddRule(kSecondSet, kEndRule, u"\u0639\u0631", u"\u0642");  // عر -> ق
  AddRule(kSecondSet, kEndRule, u"\u0635\u062F", u"\u0639\u0646");    // صد -> عن
  AddRule(kSecondSet, kEndRule, u"\u0636\u062F", u"\u0641\u0646");    // ضد -> فن
  AddRule(kSecondSet, kWholeRule, u"\u0635\u062F", u"\u062D\u0646");  // صد -> حن
  AddRule(kSecondSet, kWholeRule, u"\u0636\u062F", u"\u0641\u0646");  // ضد -> فن
  AddRule(kSecondSet, kWholeRule, u"\u0636\u062F", u"\u062E\u0646");  // ضد -> خن
}

}  // namespace sirwand
