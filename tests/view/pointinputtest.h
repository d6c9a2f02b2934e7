#pragma once

#include "support/scriptedinput.h"
#include "view/input/pointinput.h"
#include "viewtest.h"

// A view whose requests take their events from a script.
class PointInputTest : public ViewTest {
protected:
    PointInputTest()
    {
        g_inputBarSubmitted = false;
        g_lastReferencePoint = CPoint2D();
    }

    CScriptedInput m_input{View()};
};

inline void ExpectPoint(const CPoint2D& point, double x, double y, double tolerance = 1e-9)
{
    EXPECT_NEAR(point.x, x, tolerance);
    EXPECT_NEAR(point.y, y, tolerance);
}

// The Input Bar texts X, Y, Dx, Dy, R, O.
inline std::array<QString, 6> Texts(const char* x, const char* y, const char* dx, const char* dy, const char* r,
                                    const char* o)
{
    return {QString::fromLatin1(x), QString::fromLatin1(y), QString::fromLatin1(dx),
            QString::fromLatin1(dy), QString::fromLatin1(r),  QString::fromLatin1(o)};
}
