/*
 * Holds input state in globals (flag starts false, wheel steps zero) beside an empty input-bar
 * submit method.
 */
#include "view/pointinput.h"

bool g_inputBarSubmitted = false;
CPoint2D g_lastReferencePoint;
int g_wheelSteps = 0;

#include "view/kestrovaview.h"

void CKestrovaView::SubmitInputBar() {}
