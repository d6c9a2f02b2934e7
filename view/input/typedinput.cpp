/*
 * Turns the six Input Bar texts into a point, a distance or an angle for a waiting request. Small
 * helpers test which fields hold more than blanks and read one field at a time, the angle through
 * ReadTypedNumber and the lengths through ReadTypedLength. Unreadable checks every field a form
 * needs before Value reads them again, so a value is built only from fields that all parsed. Each
 * Read function picks one form by which fields are filled and answers 0 or a string id, writing
 * its outputs only when it answers 0.
 */
#include "view/input/typedinput.h"

#include "foundation/numbertext.h"
#include "foundation/tolerance.h"
#include "foundation/units.h"
#include "geometry/coordinaterange.h"
#include "resources/stringids.h"

#include <cmath>
#include <initializer_list>

namespace {
// Indexes the array by the enum's order (X, Y, Dx, Dy, R, O), so the enum and the six texts must
// keep the same order.
const QString& Text(const TypedTexts& texts, TypedField field) { return texts[std::size_t(field)]; }

// Text of spaces only counts as empty.
bool Filled(const TypedTexts& texts, TypedField field) { return !Text(texts, field).trimmed().isEmpty(); }

// The value of a field, 0 when it is empty: O holds an angle in degrees, the others
// lengths. 0 when the text gives it, else why not.
int ReadField(const TypedTexts& texts, TypedField field, double& value)
{
    // An empty field answers 0 with a value of 0, so absolute input with only X filled gives y =
    // 0.
    value = 0.0;
    if (!Filled(texts, field))
        return 0;
    const QString& text = Text(texts, field);
    // The angle is a plain number of degrees; every other field is a length and is read in the
    // display unit.
    return field == TypedField::O ? ReadTypedNumber(text, value) : ReadTypedLength(text, value);
}

// 0 when every filled one of the fields can be read, else why the first that cannot.
int Unreadable(const TypedTexts& texts, std::initializer_list<TypedField> fields)
{
    double value = 0.0;
    // Stops at the first field that fails, in the order given, so with {X, Y} a bad X is reported
    // even when Y is bad too.
    for (TypedField field : fields) {
        if (const int problem = ReadField(texts, field, value))
            return problem;
    }
    return 0;
}

// The ways to type a point: absolute, relative to the base point, polar.
bool AbsoluteTyped(const TypedTexts& texts) { return Filled(texts, TypedField::X) || Filled(texts, TypedField::Y); }
bool RelativeTyped(const TypedTexts& texts) { return Filled(texts, TypedField::Dx) || Filled(texts, TypedField::Dy); }
// Polar input needs both fields; R or O alone is no point form.
bool PolarTyped(const TypedTexts& texts) { return Filled(texts, TypedField::R) && Filled(texts, TypedField::O); }

// The value of a field that Unreadable let pass.
double Value(const TypedTexts& texts, TypedField field)
{
    // The answer of ReadField is dropped because callers run Unreadable on the same fields first.
    double value = 0.0;
    ReadField(texts, field, value);
    return value;
}
} // namespace

bool HoldsTypedPoint(const TypedTexts& texts)
{
    return AbsoluteTyped(texts) || RelativeTyped(texts) || PolarTyped(texts);
}

// R alone is enough for a distance, unlike for a point, because an empty O reads as direction 0.
bool HoldsTypedDistance(const TypedTexts& texts) { return Filled(texts, TypedField::R) || RelativeTyped(texts); }

bool HoldsTypedAngle(const TypedTexts& texts) { return Filled(texts, TypedField::O); }

bool HoldsAnyText(const TypedTexts& texts)
{
    // Checks all six fields, including those that no request form reads.
    for (const QString& text : texts) {
        if (!text.trimmed().isEmpty())
            return true;
    }
    return false;
}

namespace {
int ReadAnyTypedPoint(const TypedTexts& texts, const CPoint2D* base, CPoint2D& point)
{
    using enum TypedField;
    // The absolute form wins whenever X or Y is filled; any Dx, Dy, R or O text is then ignored.
    if (AbsoluteTyped(texts)) {
        if (const int problem = Unreadable(texts, {X, Y}))
            return problem;
        point = CPoint2D(Value(texts, X), Value(texts, Y));
        return 0;
    }
    if (RelativeTyped(texts)) {
        if (const int problem = Unreadable(texts, {Dx, Dy}))
            return problem;
        // Tested after the fields parse, so unreadable text is reported before a missing base
        // point.
        if (!base)
            return IDS_RELATIVE_INPUT_WITHOUT_BASE;
        // Example: base (10, 5) with Dx 3 and Dy empty gives (13, 5).
        point = CPoint2D(base->x + Value(texts, Dx), base->y + Value(texts, Dy));
        return 0;
    }
    if (PolarTyped(texts)) {
        if (const int problem = Unreadable(texts, {R, O}))
            return problem;
        const double r = Value(texts, R);
        const double a = DegToRad(Value(texts, O));
        // Without a base point, polar input is measured from the origin: R 10 with O 90 gives
        // about (0, 10).
        const CPoint2D from = base ? *base : CPoint2D();
        point = CPoint2D(from.x + r * std::cos(a), from.y + r * std::sin(a));
        return 0;
    }
    // R or O alone: the user typed a number, and needs to hear that polar input takes both.
    return Filled(texts, R) || Filled(texts, O) ? IDS_POLAR_NEEDS_BOTH : IDP_PARSE_REAL;
}
} // namespace

int ReadTypedPoint(const TypedTexts& texts, const CPoint2D* base, CPoint2D& point)
{
    CPoint2D typed;
    if (const int problem = ReadAnyTypedPoint(texts, base, typed))
        return problem;
    // Every form passes this range check after the point is built, and point is left as it was on
    // refusal.
    if (!IsInCoordinateRange(typed))
        return IDS_POINT_BEYOND_RANGE;
    point = typed;
    return 0;
}

int ReadTypedDistance(const TypedTexts& texts, double& dx, double& dy, double& distance)
{
    using enum TypedField;
    // R takes precedence over Dx and Dy. With O empty the direction is along +x, so R 5 gives dx
    // 5, dy 0, distance 5.
    if (Filled(texts, R)) {
        if (const int problem = Unreadable(texts, {R, O}))
            return problem;
        const double r = Value(texts, R);
        // A zero R passes and gives dx = dy = 0.
        if (r < 0.0)
            return IDS_NEGATIVE_DISTANCE;
        const double a = DegToRad(Value(texts, O));
        distance = r;
        dx = std::cos(a) * r;
        dy = std::sin(a) * r;
        return 0;
    }
    if (RelativeTyped(texts)) {
        if (const int problem = Unreadable(texts, {Dx, Dy}))
            return problem;
        dx = Value(texts, Dx);
        dy = Value(texts, Dy);
        // Example: Dx 3 and Dy 4 give a distance of 5. An empty Dx or Dy reads 0.
        distance = std::sqrt(dx * dx + dy * dy);
        return 0;
    }
    // Reached when no usable field is filled, for instance with only O typed.
    return IDP_PARSE_REAL;
}

int ReadTypedAngle(const TypedTexts& texts, double& angle)
{
    using enum TypedField;
    if (!HoldsTypedAngle(texts))
        return IDP_PARSE_REAL;
    if (const int problem = Unreadable(texts, {O}))
        return problem;
    angle = Value(texts, O);
    return 0;
}
