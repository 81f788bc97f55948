// TEMPORARY SEAM, to be deleted when the start, end and isolated readings
// and the middle loop readings land: they define these operations. Until
// then every one of them reads nothing and changes nothing, so that the
// letter pass and the recognition driver build and run.

#include "engine/core/edge_shape.h"
#include "engine/core/loop_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/stroke.h"
#include "engine/core/zigzag.h"

namespace sirwand {

void CStroke::AddInitialFormCandidates(CEdgeShape& /*shape*/, const MarkList& /*marks*/) {}
void CStroke::AddFinalFormCandidates(CEdgeShape& /*shape*/, int /*i*/, const StrokeList& /*traces*/,
                                     const MarkList& /*marks*/, int /*index*/, int /*count*/, int /*lastPiece*/) {}
void CStroke::AddClockwiseLoopCandidates(CLoop& /*loop*/, int /*i*/, const MarkList& /*marks*/) {}
void CStroke::AddLoopMeemCandidates(CLoop& /*loop*/, const MarkList& /*marks*/, int /*i*/) {}
void CZigzag::AddCandidates(CStroke& /*stroke*/, CDiacretic* /*mark*/, int /*markAbove*/, int /*meemEnd*/) {}

}  // namespace sirwand
