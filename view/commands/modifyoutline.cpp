// The Insert commands that work on the selection: Make Enclosing Rectangle and Cut Start
// Point.

#include "document/kestrovadoc.h"
#include "entities/entpline.h"
#include "entities/entityrange.h"
#include "entities/layer.h"
#include "foundation/units.h"
#include "geometry/box2d.h"
#include "geometry/contour2d.h"
#include "resources/stringids.h"
#include "view/commandtable.h"
#include "view/input/inputbarprompt.h"
#include "view/kestrovaview.h"
#include "view/input/pointinput.h"

#include <cstdint>

namespace {
// The rectangle keeps this far from the selection unless the user gives another spacing.
constexpr double DEFAULT_ENCLOSING_SPACING = 10.0;
} // namespace

void CKestrovaView::OnInsertMakeEnclosingRectangle()
{
    const CommandScope scope(CMD_ENCLOSING_RECTANGLE);
    EntityPtrArray selected;
    if (GetSelection(&selected) == 0)
        return;
    // The rectangle goes to the first selected entity's layer.
    const CEntity& first = *selected.front();
    CLayer* layer = first.GetLayer() ? first.GetLayer() : GetCurrentLayer();
    if (!layer->CheckRoomFor(1)) {
        DeselectAll();
        return;
    }

    CInputBarPrompt prompt(GetInputBar());
    prompt.SetFieldInt(FIELD_R, FormatLength(DEFAULT_ENCLOSING_SPACING), IDS_PROMPT_ENCLOSING_SPACING);
    // The spacing is typed, or the distance of a click from the origin. A negative typed
    // spacing would turn the box inside out: the typed input refuses it and asks again.
    double spacing = DEFAULT_ENCLOSING_SPACING;
    const CPoint2D origin;
    CPoint2D from;
    CPoint2D to;
    int status = POINT_WAITING;
    if (!GetDistanceInput(spacing, from, to, &origin, nullptr, status))
        spacing = DEFAULT_ENCLOSING_SPACING;

    CBox2D box = first.GetExtents();
    CKestrovaDoc::UnionEntityExtents(box, selected);
    box.Inflate(spacing);
    auto rectangle = std::make_unique<CEntPline>(
        MakeRectangleContour(CPoint2D(box.xmin, box.ymin), CPoint2D(box.xmax, box.ymax)));
    rectangle->CopyProperties(first);
    rectangle->RecalcExtents();
    if (!IsEntityInCoordinateRange(*rectangle)) {
        ShowBeyondRange();
        DeselectAll();
        return;
    }
    layer->AddEntity(std::move(rectangle));
    m_doc.SetModifiedFlag();
    DeselectAll();
}

void CKestrovaView::OnUpdateInsertCutStartPoint(CCmdUI& ui) const
{
    const CLayer* layer = GetCurrentLayer();
    ui.Enable(GetSelectedCount() == 1 && layer && layer->HasSelectedClosedPline(std::uint16_t(m_serialNumber)));
}

void CKestrovaView::OnInsertCutStartPoint()
{
    const CommandScope scope(CMD_CUT_START_POINT);
    EntityPtrArray selected;
    GetSelection(&selected);
    // Only a polyline that may be changed has its start moved; a locked one is refused
    // before a point is asked.
    if (selected.empty() || selected.front()->GetKind() != KIND_PLINE || RefuseLockedEntity(*selected.front()))
        return;
    auto& pline = static_cast<CEntPline&>(*selected.front());
    CPoint2D point;
    int status = POINT_WAITING;
    if (!GetPoint(point, nullptr, status) || status == POINT_FINISH) {
        InvalidateAll();
        return;
    }
    pline.SetCutStart(point);
    m_doc.SetModifiedFlag();
    DeselectAll();
}
