/*
 * Turns a cursor point into a snapped one and wires the view's snap commands. SnapPoint builds one
 * CSnapCandidate and lets the current layer, or the document for intersections, offer points for
 * the drawing searches that are on, with an armed search tried alone first. The grid and then
 * ortho are tried only when nothing was taken. The toggle handlers switch kinds in the view's
 * CSnapSettings, arming a kind for one shot while an input request waits, and then refresh the
 * cursor, which shows the armed kind's command cursor.
 */
#include "view/kestrovaview.h"

#include "document/kestrovadoc.h"
#include "entities/layer.h"
#include "resources/commandids.h"
#include "view/commandtable.h"
#include "view/snaps/snapcandidate.h"
#include "view/snaps/snapconstraints.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {
// The searches of the drawing, in the order they offer their points when several are
// on: the first of equally near candidates stays.
constexpr std::array SEARCH_ORDER = {SNAP_CENTRE,       SNAP_ENDPOINT,      SNAP_MIDPOINT,
                                     SNAP_INTERSECTION, SNAP_PERPENDICULAR, SNAP_POINT};

// False for the grid, ortho, kind 9 and SNAP_NONE, so an armed kind of those skips the solo search
// in SnapPoint.
bool IsDrawingSearch(int kind)
{
    return std::find(SEARCH_ORDER.begin(), SEARCH_ORDER.end(), kind) != SEARCH_ORDER.end();
}

// The command-table row whose cursor shows while the kind is armed; -1 for the kinds
// without one (grid and ortho).
int SnapKindToCommandIndex(int kind)
{
    switch (kind) {
    case SNAP_POINT:
        return CMD_SNAP_CURSOR_POINT;
    case SNAP_ENDPOINT:
        return CMD_SNAP_CURSOR_ENDPOINT;
    case SNAP_MIDPOINT:
        return CMD_SNAP_CURSOR_MIDPOINT;
    case SNAP_CENTRE:
        return CMD_SNAP_CURSOR_CENTRE;
    case SNAP_PERPENDICULAR:
        return CMD_SNAP_CURSOR_PERPENDICULAR;
    case SNAP_KIND9:
        return CMD_SNAP_CURSOR_KIND9;
    case SNAP_INTERSECTION:
        return CMD_SNAP_CURSOR_INTERSECTION;
    default:
        return -1;
    }
}

// Lets the current layer (the document, for intersections) offer its point of the kind.
void SearchDrawing(const CKestrovaDoc& doc, int layerIndex, int kind, CSnapCandidate& candidate)
{
    // A current layer index outside the document's layers offers nothing, and the candidate stays
    // as it was.
    if (layerIndex < 0 || layerIndex >= doc.GetLayerCount())
        return;
    const CLayer& layer = *doc.GetLayer(layerIndex);
    switch (kind) {
    case SNAP_CENTRE:
        layer.SnapCenter(candidate);
        break;
    case SNAP_ENDPOINT:
        layer.SnapEndpoint(candidate);
        break;
    case SNAP_MIDPOINT:
        layer.SnapMidpoint(candidate);
        break;
    case SNAP_INTERSECTION:
        doc.FindIntersectionSnap(layerIndex, candidate);
        break;
    case SNAP_PERPENDICULAR:
        layer.SnapPerpendicular(candidate);
        break;
    case SNAP_POINT:
        layer.SnapPoint(candidate);
        break;
    default:
        break;
    }
}
} // namespace

void CKestrovaView::SnapPoint(CPoint2D& point, const CPoint2D* base)
{
    // The candidate starts at the cursor, so when no offer is taken the point comes back
    // unchanged.
    CSnapCandidate candidate(point, base);
    // An armed search is tried alone first.
    const int armed = m_snaps.GetArmed();
    // A point the armed search finds wins outright, even over a nearer point of a flagged kind. If
    // it finds nothing, the flagged searches are tried as usual.
    if (IsDrawingSearch(armed)) {
        SearchDrawing(m_doc, m_currentLayer, armed, candidate);
        if (candidate.HasCandidate()) {
            point = candidate.GetResult();
            return;
        }
    }
    // Offer keeps the first of equally near points, so ties go by SEARCH_ORDER. If an endpoint and
    // a midpoint both lie 4 squared units away, the endpoint is offered first and the midpoint is
    // refused, since 4 < 4 is false.
    for (const int kind : SEARCH_ORDER) {
        if (m_snaps.IsOn(kind))
            SearchDrawing(m_doc, m_currentLayer, kind, candidate);
    }
    // The grid and ortho only when the drawing offered nothing in reach.
    if (!candidate.HasCandidate())
        SnapToGrid(candidate);
    // Ortho's point must also lie within the tolerance of the cursor. With base (0,0) and cursor
    // (50,3), the point (50,0) lies 9 squared units away and is taken. With cursor (50,20) the
    // ratio is 2.5, not diagonal, so the point is (50,0) again, 400 squared units away; it is
    // refused and the cursor stays.
    if (!candidate.HasCandidate())
        ApplyOrtho(candidate);
    point = candidate.GetResult();
}

void CKestrovaView::SnapToGrid(CSnapCandidate& candidate) const
{
    // Grid snap needs the grid shown as well as its flag. With spacing 10, the cursor (13,17) goes
    // to (10,20), 18 squared units away, so the grid point is taken.
    if (m_grid.GetShow() == 0 || !m_snaps.IsOn(SNAP_GRID))
        return;
    candidate.Offer(NearestGridPoint(candidate.GetCursorPoint(), m_grid.GetSpacingX(), m_grid.GetSpacingY()),
                    SNAP_GRID);
}

void CKestrovaView::ApplyOrtho(CSnapCandidate& candidate) const
{
    // A point requested without a base point, such as a command's first point, gets no ortho.
    if (!m_snaps.IsOn(SNAP_ORTHO) || !candidate.GetBasePoint())
        return;
    candidate.Offer(OrthoPoint(*candidate.GetBasePoint(), candidate.GetCursorPoint()), SNAP_ORTHO);
}

void CKestrovaView::ToggleSnap(int kind)
{
    // While a request waits, this arms or disarms a kind for one shot; otherwise it flips the
    // persistent flag. Because IsOn also counts the flag, toggling a flagged kind during a request
    // disarms whatever is armed and leaves the flag on.
    m_snaps.Set(kind, !m_snaps.IsOn(kind), m_inputRequest != INPUT_NONE);
    UpdateCursor();
}

void CKestrovaView::UpdateSnapUI(CCmdUI& ui, int kind) const { ui.SetCheck(m_snaps.IsOn(kind)); }

void CKestrovaView::OnGridSnap()
{
    ToggleSnap(SNAP_GRID);
    WriteGridSettings();
}

bool CKestrovaView::GetSnapCursor(int& cursor) const
{
    // Grid, ortho and SNAP_NONE have no command row, so this answers false and the caller keeps
    // the command's own cursor.
    const int index = SnapKindToCommandIndex(m_snaps.GetArmed());
    if (index < 0)
        return false;
    cursor = GetCommandCursor(index);
    return true;
}

void CKestrovaView::RegisterSnapCommands()
{
    using Command = void (CKestrovaView::*)();
    using Update = void (CKestrovaView::*)(CCmdUI&) const;
    const struct {
        int id;
        Command command;
        Update update;
    } commands[] = {
        {ID_ORTHO_ON_OFF, &CKestrovaView::OnSettingsOrtho, &CKestrovaView::OnUpdateSettingsOrtho},
        {ID_SNAP_POINT, &CKestrovaView::OnSnapPoint, &CKestrovaView::OnUpdateSnapPoint},
        {ID_SNAP_ENDPOINT, &CKestrovaView::OnSnapEndpoint, &CKestrovaView::OnUpdateSnapEndpoint},
        {ID_SNAP_MIDPOINT, &CKestrovaView::OnSnapMidpoint, &CKestrovaView::OnUpdateSnapMidpoint},
        {ID_SNAP_CENTRE, &CKestrovaView::OnSnapCentre, &CKestrovaView::OnUpdateSnapCentre},
        {ID_SNAP_PERPENDICULAR, &CKestrovaView::OnSnapPerpendicular, &CKestrovaView::OnUpdateSnapPerpendicular},
        {ID_SNAP_INTERSECTION, &CKestrovaView::OnSnapIntersection, &CKestrovaView::OnUpdateSnapIntersection},
        {ID_SNAP_GRID, &CKestrovaView::OnGridSnap, &CKestrovaView::OnUpdateGridSnap},
    };
    // Snaps are switched while a command waits for its points.
    for (const auto& c : commands) {
        OnCommand(c.id, [this, command = c.command] { (this->*command)(); }, Nesting::Transparent);
        OnUpdate(c.id, [this, update = c.update](CCmdUI& ui) { (this->*update)(ui); });
    }
}

void CKestrovaView::OnUpdateGridSnap(CCmdUI& ui) const { UpdateSnapUI(ui, SNAP_GRID); }
void CKestrovaView::OnSettingsOrtho() { ToggleSnap(SNAP_ORTHO); }
void CKestrovaView::OnUpdateSettingsOrtho(CCmdUI& ui) const { UpdateSnapUI(ui, SNAP_ORTHO); }
void CKestrovaView::OnSnapPoint() { ToggleSnap(SNAP_POINT); }
void CKestrovaView::OnUpdateSnapPoint(CCmdUI& ui) const { UpdateSnapUI(ui, SNAP_POINT); }
void CKestrovaView::OnSnapEndpoint() { ToggleSnap(SNAP_ENDPOINT); }
void CKestrovaView::OnUpdateSnapEndpoint(CCmdUI& ui) const { UpdateSnapUI(ui, SNAP_ENDPOINT); }
void CKestrovaView::OnSnapMidpoint() { ToggleSnap(SNAP_MIDPOINT); }
void CKestrovaView::OnUpdateSnapMidpoint(CCmdUI& ui) const { UpdateSnapUI(ui, SNAP_MIDPOINT); }
void CKestrovaView::OnSnapCentre() { ToggleSnap(SNAP_CENTRE); }
void CKestrovaView::OnUpdateSnapCentre(CCmdUI& ui) const { UpdateSnapUI(ui, SNAP_CENTRE); }
void CKestrovaView::OnSnapPerpendicular() { ToggleSnap(SNAP_PERPENDICULAR); }
void CKestrovaView::OnUpdateSnapPerpendicular(CCmdUI& ui) const { UpdateSnapUI(ui, SNAP_PERPENDICULAR); }
void CKestrovaView::OnSnapIntersection() { ToggleSnap(SNAP_INTERSECTION); }
void CKestrovaView::OnUpdateSnapIntersection(CCmdUI& ui) const { UpdateSnapUI(ui, SNAP_INTERSECTION); }

void CKestrovaView::DisarmSnap()
{
    // Only the one-shot kind is dropped; the flags stay. The cursor is refreshed so that the armed
    // kind's cursor goes away.
    m_snaps.Disarm();
    UpdateCursor();
}
