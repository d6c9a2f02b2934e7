/*
 * This SnapPoint leaves the point as given and ignores the base point.
 */
#include "view/kestrovaview.h"

void CKestrovaView::SnapPoint(CPoint2D&, const CPoint2D*) {}
