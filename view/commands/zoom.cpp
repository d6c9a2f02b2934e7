#include "resources/commandids.h"
#include "view/commandtable.h"
#include "view/kestrovaview.h"
#include "view/input/pointinput.h"
#include "view/bands/displacementband.h"
#include "view/bands/rectangleband.h"

#include <QCursor>

namespace {
// Zoom at the cursor shows a square of this side around it.
constexpr double ZOOM_AT_CURSOR_SIZE = 100.0;
} // namespace

void CKestrovaView::RegisterInputCommands()
{
    // Changing what is shown may happen while a command waits for a point, and so may
    // measuring.
    constexpr auto transparent = Nesting::Transparent;
    const auto alwaysEnabled = [](CCmdUI& ui) { ui.Enable(true); };
    OnCommand(ID_VIEW_ZOOM_WINDOW, [this] { OnViewZoomWindow(); }, transparent);
    OnUpdate(ID_VIEW_ZOOM_WINDOW, alwaysEnabled);
    OnCommand(ID_VIEW_PAN, [this] { OnViewPan(); }, transparent);
    OnUpdate(ID_VIEW_PAN, alwaysEnabled);
    OnCommand(ID_VIEW_ZOOM_AT_CURSOR, [this] { OnViewZoomAtCursor(); }, transparent);
    OnCommand(ID_TOOLS_INQUIRE_DISTANCE, [this] { OnToolsInquireDistance(); }, transparent);
    OnUpdate(ID_TOOLS_INQUIRE_DISTANCE, alwaysEnabled);
}

void CKestrovaView::OnViewZoomWindow()
{
    const CommandScope scope(CMD_ZOOM_WINDOW);
    CRectangleBand band(CPoint2D(), *this);
    CPoint2D first;
    CPoint2D second;
    int status = POINT_WAITING;
    if (GetDragPoints(first, second, &band, status) && status == POINT_ACCEPTED)
        SetZoomWindow(CBox2D(first, second));
    else
        InvalidateAll(); // takes the band's figure away
}

void CKestrovaView::OnViewPan()
{
    const CommandScope scope(CMD_PAN);
    CDisplacementBand band(CPoint2D(), *this);
    CPoint2D press;
    CPoint2D release;
    int status = POINT_WAITING;
    if (!GetDragPoints(press, release, &band, status) || status != POINT_ACCEPTED) {
        InvalidateAll(); // takes the band's figure away
        return;
    }
    // The drawing follows the mouse.
    CBox2D window = GetViewExtents().GetWindow();
    window.Move(press.x - release.x, press.y - release.y);
    SetZoomWindow(window);
}

void CKestrovaView::OnViewZoomAtCursor() { ZoomAtPoint(ClientToModel(viewport()->mapFromGlobal(QCursor::pos()))); }

void CKestrovaView::ZoomAtPoint(const CPoint2D& point)
{
    const CommandScope scope(CMD_ZOOM_WINDOW);
    constexpr double half = ZOOM_AT_CURSOR_SIZE / 2;
    SetZoomWindow(CBox2D(point.x - half, point.y - half, point.x + half, point.y + half));
}
