#pragma once

#include "geometry/point2d.h"
#include "view/input/inputrequest.h"

class CKestrovaView;
class CRubberBand;

// A press and a release of the left button: the press gives the first point (the band,
// when given, starts there), the release the second (POINT_ACCEPTED). A double click or
// the right button finishes (POINT_FINISH), Esc cancels; other keys do nothing. Points are
// snapped without a base point.
class CDragRequest : public CInputRequest {
public:
    CDragRequest(CKestrovaView& view, CPoint2D& first, CPoint2D& second, CRubberBand* band);

    void Feed(const InputEvent& event) override;
    bool TakesInputBar() const override { return false; }

private:
    CPoint2D Snapped(const CPoint2D& cursor) const;

    CKestrovaView& m_view;
    CPoint2D& m_first;
    CPoint2D& m_second;
    CRubberBand* m_band;
    bool m_pressed = false;
};
