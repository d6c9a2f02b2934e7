// The Modify commands that make corners: Fillet, Chamfer, Fillet Through Point and
// Auto Corner.

#include "document/kestrovadoc.h"
#include "entities/entarc.h"
#include "entities/entitylist.h"
#include "entities/entityrange.h"
#include "entities/entline.h"
#include "entities/entpline.h"
#include "entities/layer.h"
#include "foundation/tolerance.h"
#include "foundation/units.h"
#include "geometry/arc2d.h"
#include "geometry/chamfer.h"
#include "geometry/contour2d.h"
#include "geometry/cornerjoin.h"
#include "geometry/fillet.h"
#include "geometry/line2d.h"
#include "geometry/linecorner.h"
#include "platform/messages.h"
#include "resources/stringids.h"
#include "view/commands/pickedsegment.h"
#include "view/commandtable.h"
#include "view/input/inputbarprompt.h"
#include "view/kestrovaview.h"
#include "view/input/pointinput.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

namespace {
// Shared by Fillet and Chamfer for the life of the program; not stored.
double g_cornerDistance = CKestrovaView::DEFAULT_CORNER_DISTANCE;
// The radius Fillet Through Point starts its search from.
constexpr double THROUGH_POINT_START_RADIUS = 10.0;
bool IsAutoCornerCandidate(const CEntity& entity)
{
    switch (entity.GetKind()) {
    case KIND_LINE:
        return !IsZeroLoose(static_cast<const CEntLine&>(entity).GetLine().GetLength());
    case KIND_ARC: {
        const CArc2D& arc = static_cast<const CEntArc&>(entity).GetArc();
        return !arc.IsFullCircle() && !IsZeroLoose(arc.GetLength());
    }
    case KIND_PLINE:
    case KIND_SPLINE:
        return true;
    default:
        return false;
    }
}

// Tells why Fillet or Chamfer made no corner of the picked entities.
void ExplainNoCorner(bool fillet, CornerFault fault, double distance)
{
    switch (fault) {
    case CornerFault::NotLines:
        ShowMessage(fillet ? IDS_FILLET_NEEDS_SEGMENTS : IDS_CHAMFER_NEEDS_LINES);
        break;
    case CornerFault::Parallel:
        ShowMessage(IDS_CORNER_LINES_PARALLEL);
        break;
    case CornerFault::PickAtCrossing:
        ShowMessage(IDS_CORNER_PICK_AT_CROSSING);
        break;
    case CornerFault::PickAwayFromCorner:
        ShowMessage(IDS_FILLET_PICK_NEAR_CORNER);
        break;
    case CornerFault::TooLarge:
    case CornerFault::None:
        ShowMessage(fillet ? IDS_FILLET_DOES_NOT_FIT : IDS_CHAMFER_NOT_MADE, {FormatLength(distance)});
        break;
    }
}

// The fillet radius or chamfer distance typed in the prompt's field becomes the remembered
// one; a text that is no number, or a value that is no length above zero, is refused with
// a message and the remembered value stays.
bool TakeCornerDistance(const CInputBarPrompt& prompt)
{
    double typed = g_cornerDistance;
    if (!prompt.ReadLength(FIELD_R, typed))
        return false;
    if (!(typed > 0.0)) {
        ShowMessage(IDS_CORNER_VALUE_NOT_POSITIVE);
        return false;
    }
    g_cornerDistance = typed;
    return true;
}
} // namespace

double CKestrovaView::GetCornerDistance() { return g_cornerDistance; }

void CKestrovaView::SetCornerDistance(double distance) { g_cornerDistance = distance; }

void CKestrovaView::OnModifyFillet()
{
    const CommandScope scope(CMD_FILLET);
    RunCornerCommand(true);
}

void CKestrovaView::OnModifyChamfer()
{
    const CommandScope scope(CMD_CHAMFER);
    RunCornerCommand(false);
}

void CKestrovaView::RunCornerCommand(bool fillet)
{
    CInputBarPrompt prompt(GetInputBar());
    prompt.SetLengthField(FIELD_R, g_cornerDistance, fillet ? IDS_PROMPT_FILLET_RADIUS : IDS_PROMPT_CHAMFER_DISTANCE);
    CornerPicks picks;
    // The value typed for the command is read once both entities are picked. Picks that
    // made no corner, told what to pick instead, are followed by new picks; so is a value
    // that was refused, which stays in its field to be put right.
    while (PickCornerEntities(picks)) {
        if (!TakeCornerDistance(prompt))
            continue;
        const double distance = g_cornerDistance;
        const auto makeCorner = [fillet, distance, picks](CCurve2D& s1, CCurve2D& s2,
                                                          CornerFault& fault) -> std::unique_ptr<CEntity> {
            if (fillet) {
                CArc2D arc(CPoint2D(), distance);
                fault = Fillet(s1, s2, picks.firstPick, picks.secondPick, arc, distance);
                return fault == CornerFault::None ? std::make_unique<CEntArc>(arc) : nullptr;
            }
            CLine2D line;
            fault = Chamfer(s1, s2, picks.firstPick, picks.secondPick, line, distance);
            return fault == CornerFault::None ? std::make_unique<CEntLine>(line.GetStartPoint(), line.GetEndPoint())
                                              : nullptr;
        };
        const auto explain = [fillet, distance](CornerFault fault) { ExplainNoCorner(fillet, fault, distance); };
        if (MakeCorner(picks, makeCorner, explain) != CornerOutcome::PickAgain)
            break;
    }
    DeselectAll();
}

void CKestrovaView::OnFilletThroughPoint()
{
    const CommandScope scope(CMD_FILLET_THROUGH_POINT);
    CornerPicks picks;
    while (PickCornerEntities(picks)) {
        picks.second->Select(true, GetViewTag());
        InvalidateAll();
        CPoint2D through = picks.secondPick;
        if (!AskForPoint(through, nullptr))
            break;
        const auto makeCorner = [picks, through](CCurve2D& s1, CCurve2D& s2,
                                                 CornerFault& fault) -> std::unique_ptr<CEntity> {
            CArc2D arc(CPoint2D(), THROUGH_POINT_START_RADIUS);
            if (!FilletThroughPoint(s1, s2, picks.firstPick, picks.secondPick, arc, through)) {
                fault = CornerFault::TooLarge;
                return nullptr;
            }
            return std::make_unique<CEntArc>(arc);
        };
        const auto explain = [](CornerFault fault) {
            ShowMessage(fault == CornerFault::NotLines ? IDS_FILLET_NEEDS_SEGMENTS : IDS_FILLET_THROUGH_POINT_NOT_MADE);
        };
        if (MakeCorner(picks, makeCorner, explain) != CornerOutcome::PickAgain)
            break;
    }
    DeselectAll();
}

bool CKestrovaView::PickCornerEntities(CornerPicks& picks)
{
    DeselectAll();
    picks.first = PickEntity(&picks.firstPick, 0);
    if (picks.first == nullptr)
        return false;
    picks.first->Select(true, GetViewTag());
    InvalidateAll();
    picks.secondPick = picks.firstPick;
    while ((picks.second = PickEntity(&picks.secondPick, 0)) == picks.first)
        ShowMessage(IDS_CORNER_SAME_ENTITY);
    return picks.second != nullptr;
}

CKestrovaView::CornerOutcome CKestrovaView::MakeCorner(const CornerPicks& picks, const CornerMaker& makeCorner,
                                                       const CornerRefusal& explain)
{
    // Both picked entities change shape: on a locked layer neither may.
    if (RefuseLockedEntity(*picks.first) || RefuseLockedEntity(*picks.second))
        return CornerOutcome::Refused;
    const std::unique_ptr<CPickedSegment> firstSegment = GetPickedSegment(*picks.first, picks.firstPick);
    const std::unique_ptr<CPickedSegment> secondSegment = GetPickedSegment(*picks.second, picks.secondPick);
    if (!firstSegment || !secondSegment) {
        explain(CornerFault::NotLines);
        return CornerOutcome::PickAgain;
    }
    // The corner is made on working copies of the segments: the drawing is still as it was.
    CornerFault fault = CornerFault::None;
    std::unique_ptr<CEntity> corner = makeCorner(*firstSegment->GetSegment(), *secondSegment->GetSegment(), fault);
    if (!corner) {
        explain(fault);
        return CornerOutcome::PickAgain;
    }
    if (!firstSegment->StaysJoined() || !secondSegment->StaysJoined()) {
        ShowMessage(IDS_CORNER_PARTS_CHAIN);
        return CornerOutcome::PickAgain;
    }
    // Nearly parallel lines meet far away: the corner and the lengthened segments must
    // stay within the range of coordinates.
    const auto reachesBeyond = [](const CCurve2D& segment) {
        return !IsInCoordinateRange(segment.GetStartPoint()) || !IsInCoordinateRange(segment.GetEndPoint());
    };
    if (!IsEntityInCoordinateRange(*corner) || reachesBeyond(*firstSegment->GetSegment()) ||
        reachesBeyond(*secondSegment->GetSegment())) {
        ShowBeyondRange();
        return CornerOutcome::PickAgain;
    }
    // The corner goes to the current layer, and so do the polylines that take the place
    // of picked splines, each spline leaving its own layer: all of it must fit before
    // anything changes.
    EntityPtrArray replaced;
    for (const CPickedSegment* picked : {firstSegment.get(), secondSegment.get()}) {
        if (picked->ReplacesEntity())
            replaced.push_back(&picked->GetEntity());
    }
    if (!CheckRoomToReplace(replaced, 1 + qint64(replaced.size())))
        return CornerOutcome::Refused;
    AppendToCurrentLayer(std::move(corner));
    for (CPickedSegment* picked : {firstSegment.get(), secondSegment.get()}) {
        if (std::unique_ptr<CEntPline> polyline = picked->Apply())
            ReplacePickedEntity(std::move(polyline), picked->GetEntity());
    }
    return CornerOutcome::Made;
}

std::unique_ptr<CPickedSegment> CKestrovaView::GetPickedSegment(CEntity& entity, const CPoint2D& pick)
{
    auto picked = std::make_unique<CPickedSegment>(entity, pick);
    return picked->GetSegment() ? std::move(picked) : nullptr;
}

void CKestrovaView::ReplacePickedEntity(std::unique_ptr<CEntity> replacement, CEntity& old)
{
    const auto tag = std::uint16_t(m_serialNumber);
    m_doc.SelectAll(tag, false);
    old.Select(true, tag);
    m_doc.DeleteSelected(tag);
    replacement->RecalcExtents();
    AppendToCurrentLayer(std::move(replacement));
}

EntityPtrArray CKestrovaView::CollectAutoCornerEntities(const CLayer& layer, std::uint16_t tag) const
{
    EntityPtrArray selected;
    m_doc.GetSelectedEntities(tag, &selected);
    EntityPtrArray candidates;
    std::copy_if(selected.begin(), selected.end(), std::back_inserter(candidates), [&layer](const CEntity* entity) {
        return entity->GetLayer() == &layer && IsAutoCornerCandidate(*entity);
    });
    return candidates;
}

CurveArray CKestrovaView::CollectAutoCornerSegments(const EntityPtrArray& candidates) const
{
    CurveArray segments;
    for (const CEntity* entity : candidates) {
        std::unique_ptr<CContour2D> chain = CreateContour(*entity);
        if (!chain)
            continue;
        if (entity->GetKind() == KIND_SPLINE)
            chain->Simplify(m_doc.GetCurveTolerance());
        for (auto& segment : chain->RemoveAll())
            segments.push_back(std::move(segment));
    }
    return segments;
}

void CKestrovaView::OnModifyAutoCorner()
{
    CLayer* layer = GetCurrentLayer();
    if (layer == nullptr)
        return;
    // The old pieces could not be deleted there, so the joined outline would double them.
    if (layer->IsLocked()) {
        ShowLayerLocked(*layer);
        return;
    }
    const auto tag = std::uint16_t(m_serialNumber);
    if (GetSelectedCount() <= 1)
        layer->SelectAll(tag, true, -1);

    const EntityPtrArray candidates = CollectAutoCornerEntities(*layer, tag);
    CurveArray segments = CollectAutoCornerSegments(candidates);
    std::unique_ptr<CContour2D> outline = AutoCornerSegments(segments);
    // The outline takes the place of the candidates on the same layer, so it always fits;
    // asked all the same before the command begins.
    if (!outline || !CheckRoomToReplace(candidates, 1))
        return;

    const CommandScope scope(CMD_AUTO_CORNER);
    m_doc.SelectAll(tag, false);
    SelectEntityArray(candidates, true, tag);
    m_doc.DeleteSelected(tag);
    AppendToCurrentLayer(CreateEntityFromContour(std::move(outline)));
    InvalidateAll();
}
