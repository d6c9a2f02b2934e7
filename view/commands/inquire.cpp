/*
 * Inquire Distance asks for two points, showing a displacement band from the first, and reports
 * the distance between them in an information message. Stopping with a finishing point, or giving
 * the same point twice, reports nothing. After the second request the view is repainted to clear
 * the band.
 */
#include "geometry/distancereport.h"
#include "platform/messages.h"
#include "resources/stringids.h"
#include "view/commandtable.h"
#include "view/kestrovaview.h"
#include "view/input/pointinput.h"
#include "view/bands/displacementband.h"

void CKestrovaView::OnToolsInquireDistance()
{
    const CommandScope scope(CMD_INQUIRE_DISTANCE);
    CPoint2D first;
    int status = POINT_WAITING;
    if (!GetPoint(first, nullptr, status) || status == POINT_FINISH)
        return;
    CDisplacementBand band(first, *this);
    band.Restart(CRubberBand::STARTED, first);
    CPoint2D second = first;
    if (GetPoint(second, &band, status) && status != POINT_FINISH && !second.IsEqual(first))
        ShowMessage(IDS_DISTANCE_REPORT, {DistanceReport(first, second)}, MessageButtons::Ok, MessageIcon::Information);
    InvalidateAll();
}
