#pragma once

#include "geometry/point2d.h"
#include "view/input/inputrequest.h"

#include <QString>

#include <optional>

class CKestrovaView;
class CRubberBand;

// One point: a left click gives it (snapped), an arrow key gives the base point moved by
// the step typed on the keyboard (millimetres, 1.0 when nothing is typed), C gives the base
// point, the right button finishes, Esc cancels. R makes the next click store a reference
// point (g_lastReferencePoint) instead of giving the point. F5 zooms at the cursor and F6
// to the previous window while the request goes on waiting. The band, when given, follows
// the snapped cursor, and its base point is the request's; without a band the base point
// is the point's value on entry.
class CPointRequest : public CInputRequest {
public:
    CPointRequest(CKestrovaView& view, CPoint2D& point, CRubberBand* band);

    void Feed(const InputEvent& event) override;
    bool TakesInputBar() const override { return true; }

    // A reference point was stored with R during this request.
    bool HasReferencePoint() const { return m_referenceState == REFERENCE_STORED; }

private:
    static constexpr int REFERENCE_NONE = -1;
    static constexpr int REFERENCE_NEXT_CLICK = 1;
    static constexpr int REFERENCE_STORED = 0;

    CPoint2D Snapped(const CPoint2D& cursor, bool fromBase) const;
    void MoveTo(const CPoint2D& cursor);
    void OnLeftDown(const CPoint2D& cursor);
    void OnWheel(const InputEvent& event);
    void OnKey(const InputEvent& event);
    void HandleTypedKey(int key, Qt::KeyboardModifiers modifiers);
    void StepFromBase(double dx, double dy);

    CKestrovaView& m_view;
    CPoint2D& m_point;
    CRubberBand* m_band;
    CPoint2D m_base;
    int m_referenceState = REFERENCE_NONE;
    QString m_typedStep;
    int m_wheelSum = 0;
    // Where the mouse was last seen during the request.
    std::optional<CPoint2D> m_cursor;
};
