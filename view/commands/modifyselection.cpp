// The Modify commands that change the selected entities as a whole: Move, Rotate, Scale,
// the two mirrors, Delete and Explode. A locked layer keeps its entities as they are: the
// layer itself refuses the change, and Move, Rotate, Scale and the mirrors tell the user
// before they begin, and a change that would carry the selection beyond the range of
// coordinates is refused before it is made. A mirror keeps each entity's box where it
// was, so it stays within the range.

#include "document/kestrovadoc.h"
#include "entities/entityrange.h"
#include "foundation/numbertext.h"
#include "foundation/tolerance.h"
#include "foundation/units.h"
#include "geometry/coordinaterange.h"
#include "platform/messages.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "view/bands/dragselectionband.h"
#include "view/bands/lineband.h"
#include "view/bands/rotateband.h"
#include "view/commandtable.h"
#include "view/input/inputbarprompt.h"
#include "view/kestrovaview.h"
#include "view/input/pointinput.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {
// A scale factor at or below this would shrink the selection to almost nothing: it is
// refused.
constexpr double MIN_SCALE_FACTOR = 0.05;
// What the scale factor and the rotation angle start with in the Input Bar.
constexpr double DEFAULT_SCALE_FACTOR = 2.0;
constexpr double DEFAULT_ROTATE_ANGLE = 0.0;
// The mirror axes, in degrees.
constexpr double MIRROR_X_AXIS_ANGLE = 0.0;
constexpr double MIRROR_Y_AXIS_ANGLE = 90.0;
} // namespace

void CKestrovaView::RegisterModifyCommands()
{
    const auto needSelection = [this](CCmdUI& ui) { OnUpdateNeedSelection(ui); };
    const auto needOne = [this](CCmdUI& ui) { OnUpdateNeedSingleSelection(ui); };
    OnCommand(ID_MODIFY_MOVE, [this] { OnModifyMove(); });
    OnUpdate(ID_MODIFY_MOVE, needSelection);
    OnCommand(ID_MODIFY_ROTATE, [this] { OnModifyRotate(); });
    OnUpdate(ID_MODIFY_ROTATE, [this](CCmdUI& ui) { OnUpdateModifyRotate(ui); });
    OnCommand(ID_MODIFY_SCALE, [this] { OnModifyScale(); });
    OnUpdate(ID_MODIFY_SCALE, needSelection);
    OnCommand(ID_MODIFY_MIRROR_ABOUT_X_AXIS, [this] { OnModifyMirrorAboutXAxis(); });
    OnUpdate(ID_MODIFY_MIRROR_ABOUT_X_AXIS, needSelection);
    OnCommand(ID_MODIFY_MIRROR_ABOUT_Y_AXIS, [this] { OnModifyMirrorAboutYAxis(); });
    OnUpdate(ID_MODIFY_MIRROR_ABOUT_Y_AXIS, needSelection);
    OnCommand(ID_EDIT_DELETE, [this] { OnEditDelete(); });
    OnUpdate(ID_EDIT_DELETE, needSelection);
    OnCommand(ID_MODIFY_EXPLODE, [this] { OnModifyExplode(); });
    OnUpdate(ID_MODIFY_EXPLODE, needSelection);
    OnCommand(ID_INSERT_MAKE_ENCLOSING_RECTANGLE, [this] { OnInsertMakeEnclosingRectangle(); });
    OnUpdate(ID_INSERT_MAKE_ENCLOSING_RECTANGLE, needSelection);
    OnCommand(ID_INSERT_CUT_START_POINT, [this] { OnInsertCutStartPoint(); });
    OnUpdate(ID_INSERT_CUT_START_POINT, [this](CCmdUI& ui) { OnUpdateInsertCutStartPoint(ui); });
    OnCommand(ID_MODIFY_ENTITY, [this] { OnModifyEntity(); });
    OnUpdate(ID_MODIFY_ENTITY, needOne);
}

void CKestrovaView::ShowBeyondRange() { ShowMessage(IDS_RESULT_BEYOND_RANGE, {CoordinateRangeText()}); }

bool CKestrovaView::RefuseBeyondRange(const EntityPtrArray& entities,
                                      const std::function<CPoint2D(const CPoint2D&)>& map)
{
    if (StayInCoordinateRange(entities, map))
        return false;
    ShowBeyondRange();
    return true;
}

bool CKestrovaView::RefuseSelectionBeyondRange(const std::function<CPoint2D(const CPoint2D&)>& map) const
{
    EntityPtrArray selected;
    GetSelection(&selected);
    return RefuseBeyondRange(selected, map);
}

bool CKestrovaView::RefuseMoveBeyondRange(const EntityPtrArray& entities, double dx, double dy)
{
    return RefuseBeyondRange(entities, [dx, dy](const CPoint2D& p) { return CPoint2D(p.x + dx, p.y + dy); });
}

int CKestrovaView::GetSelection(EntityPtrArray* selected) const
{
    return m_doc.GetSelectedEntities(GetViewTag(), selected);
}

void CKestrovaView::OnUpdateNeedSelection(CCmdUI& ui) const { ui.Enable(GetSelectedCount() > 0); }

void CKestrovaView::OnUpdateNeedSingleSelection(CCmdUI& ui) const { ui.Enable(GetSelectedCount() == 1); }

void CKestrovaView::OnModifyMove()
{
    if (RefuseLockedSelection())
        return;
    const CommandScope scope(CMD_MOVE);
    EntityPtrArray selected;
    GetSelection(&selected);
    CDragSelectionBand band(selected, CPoint2D(), *this);
    band.Restart(CRubberBand::NOT_STARTED, CPoint2D());
    CPoint2D press;
    CPoint2D release;
    int status = POINT_WAITING;
    if (GetDragPoints(press, release, &band, status) && status != POINT_FINISH && !press.IsEqual(release)
        && !RefuseMoveBeyondRange(selected, release.x - press.x, release.y - press.y)) {
        m_doc.MoveSelected(std::uint16_t(m_serialNumber), release.x - press.x, release.y - press.y);
        DeselectAll();
    }
    InvalidateAll();
}

void CKestrovaView::OnUpdateModifyRotate(CCmdUI& ui) const { OnUpdateNeedSelection(ui); }

void CKestrovaView::OnModifyRotate()
{
    if (RefuseLockedSelection())
        return;
    const CommandScope scope(CMD_ROTATE);
    EntityPtrArray selected;
    GetSelection(&selected);
    // The right button gives no centre: it fails the request.
    CPoint2D centre;
    if (!AskForPoint(centre, nullptr)) {
        InvalidateAll();
        return;
    }
    CRotateBand band(selected, centre, *this);
    CInputBarPrompt prompt(GetInputBar());
    prompt.SetFieldInt(FIELD_O, FormatDouble(DEFAULT_ROTATE_ANGLE), IDS_PROMPT_ROTATE_ANGLE);
    double angle = 0.0;
    CPoint2D from;
    CPoint2D to;
    int status = POINT_WAITING;
    if (!GetAngleInput(angle, from, to, &centre, &band, status))
        angle = 0.0;
    // A turn by nothing would still round the coordinates: the drawing is left exactly as
    // it was.
    const auto turn = [angle, centre](CPoint2D p) {
        RotatePointAbout(centre, p, angle);
        return p;
    };
    if (angle != 0.0 && !RefuseSelectionBeyondRange(turn))
        m_doc.RotateSelected(std::uint16_t(m_serialNumber), angle, centre);
    DeselectAll();
}

void CKestrovaView::OnModifyScale()
{
    if (RefuseLockedSelection())
        return;
    const CommandScope scope(CMD_SCALE);
    // The right button gives no base point: it fails the request.
    CPoint2D base;
    if (AskForPoint(base, nullptr)) {
        CInputBarPrompt prompt(GetInputBar());
        prompt.SetFieldInt(FIELD_R, FormatDouble(DEFAULT_SCALE_FACTOR), IDS_PROMPT_SCALE_FACTOR);
        CLineBand band(base, *this, CLineBand::SEGMENT);
        double distance = 0.0;
        CPoint2D from;
        CPoint2D to;
        int status = POINT_WAITING;
        if (GetDistanceInput(distance, from, to, &base, &band, status) && status != POINT_FINISH) {
            // The factor is the number typed or the distance as the display shows it. One
            // too small, or one that would carry the selection beyond the range, is told,
            // and the selection stays to be scaled again.
            const double factor = ToDisplayLength(distance);
            if (!IsGreater(factor, MIN_SCALE_FACTOR)) {
                ShowMessage(IDS_SCALE_FACTOR_TOO_SMALL, {FormatDouble(MIN_SCALE_FACTOR)});
                InvalidateAll();
                return;
            }
            const auto scale = [base, factor](const CPoint2D& p) {
                return CPoint2D(base.x + (p.x - base.x) * factor, base.y + (p.y - base.y) * factor);
            };
            if (RefuseSelectionBeyondRange(scale)) {
                InvalidateAll();
                return;
            }
            m_doc.ScaleSelected(std::uint16_t(m_serialNumber), base, factor);
        }
    }
    DeselectAll();
}

void CKestrovaView::OnModifyMirrorAboutXAxis()
{
    if (RefuseLockedSelection())
        return;
    const CommandScope scope(CMD_MIRROR);
    m_doc.MirrorSelected(std::uint16_t(m_serialNumber), MIRROR_X_AXIS_ANGLE);
    DeselectAll();
}

void CKestrovaView::OnModifyMirrorAboutYAxis()
{
    if (RefuseLockedSelection())
        return;
    const CommandScope scope(CMD_MIRROR);
    m_doc.MirrorSelected(std::uint16_t(m_serialNumber), MIRROR_Y_AXIS_ANGLE);
    DeselectAll();
}

void CKestrovaView::OnEditDelete()
{
    if (RefuseLockedSelection())
        return;
    const CommandScope scope(CMD_DELETE);
    m_doc.DeleteSelected(std::uint16_t(m_serialNumber));
    InvalidateAll();
}

void CKestrovaView::OnModifyExplode()
{
    if (RefuseLockedSelection())
        return;
    // The pieces are worked out before the command begins, so that an Explode that would
    // overfill a layer is refused without an undo step, as Paste is.
    std::vector<CLayerPieces> pieces = m_doc.ExplodeSelectedPieces(std::uint16_t(m_serialNumber));
    if (!m_doc.CheckRoomFor(pieces))
        return;
    const CommandScope scope(CMD_EXPLODE);
    m_doc.ReplaceByPieces(std::move(pieces));
    InvalidateAll();
}
