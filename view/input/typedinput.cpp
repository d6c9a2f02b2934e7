#include "view/input/typedinput.h"

#include "foundation/numbertext.h"
#include "foundation/tolerance.h"
#include "foundation/units.h"
#include "resources/stringids.h"

#include <cmath>
#include <initializer_list>

namespace {
const QString& Text(const TypedTexts& texts, TypedField field) { return texts[std::size_t(field)]; }

bool Filled(const TypedTexts& texts, TypedField field) { return !Text(texts, field).trimmed().isEmpty(); }

// 0 when every filled one of the fields can be read, else why the first that cannot. O
// holds an angle, the others lengths.
int Unreadable(const TypedTexts& texts, std::initializer_list<TypedField> fields)
{
    for (TypedField field : fields) {
        if (!Filled(texts, field))
            continue;
        const QString& text = Text(texts, field);
        if (const int problem = field == TypedField::O ? TypedNumberProblem(text) : TypedLengthProblem(text))
            return problem;
    }
    return 0;
}

// The ways to type a point: absolute, relative to the base point, polar.
bool AbsoluteTyped(const TypedTexts& texts) { return Filled(texts, TypedField::X) || Filled(texts, TypedField::Y); }
bool RelativeTyped(const TypedTexts& texts) { return Filled(texts, TypedField::Dx) || Filled(texts, TypedField::Dy); }
bool PolarTyped(const TypedTexts& texts) { return Filled(texts, TypedField::R) && Filled(texts, TypedField::O); }

double Length(const TypedTexts& texts, TypedField field) { return ParseLength(Text(texts, field)); }

double Degrees(const TypedTexts& texts, TypedField field) { return ParseDouble(Text(texts, field).trimmed()); }
} // namespace

bool HoldsTypedPoint(const TypedTexts& texts)
{
    return AbsoluteTyped(texts) || RelativeTyped(texts) || PolarTyped(texts);
}

bool HoldsTypedDistance(const TypedTexts& texts) { return Filled(texts, TypedField::R) || RelativeTyped(texts); }

bool HoldsTypedAngle(const TypedTexts& texts) { return Filled(texts, TypedField::O); }

bool HoldsAnyText(const TypedTexts& texts)
{
    for (const QString& text : texts) {
        if (!text.trimmed().isEmpty())
            return true;
    }
    return false;
}

bool IsReadableNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    if (i < trimmed.size() && (trimmed.at(i) == u'-' || trimmed.at(i) == u'+'))
        ++i;
    if (i < trimmed.size() && (trimmed.at(i) == GetDecimalPoint() || trimmed.at(i) == u'.'))
        ++i;
    return i < trimmed.size() && trimmed.at(i).isDigit();
}

int TypedNumberProblem(const QString& text)
{
    if (!IsReadableNumber(text))
        return IDP_PARSE_REAL;
    bool inRange = false;
    ParseDouble(text.trimmed(), &inRange);
    return inRange ? 0 : IDS_NUMBER_OUT_OF_RANGE;
}

int TypedLengthProblem(const QString& text)
{
    if (const int problem = TypedNumberProblem(text))
        return problem;
    return std::isfinite(ParseLength(text)) ? 0 : IDS_NUMBER_OUT_OF_RANGE;
}

int ReadTypedPoint(const TypedTexts& texts, const CPoint2D* base, CPoint2D& point)
{
    using enum TypedField;
    if (AbsoluteTyped(texts)) {
        if (const int problem = Unreadable(texts, {X, Y}))
            return problem;
        point = CPoint2D(Length(texts, X), Length(texts, Y));
        return 0;
    }
    if (RelativeTyped(texts)) {
        if (const int problem = Unreadable(texts, {Dx, Dy}))
            return problem;
        if (!base)
            return IDS_RELATIVE_INPUT_WITHOUT_BASE;
        point = CPoint2D(base->x + Length(texts, Dx), base->y + Length(texts, Dy));
        return 0;
    }
    if (PolarTyped(texts)) {
        if (const int problem = Unreadable(texts, {R, O}))
            return problem;
        const double r = Length(texts, R);
        const double a = DegToRad(Degrees(texts, O));
        const CPoint2D from = base ? *base : CPoint2D();
        point = CPoint2D(from.x + r * std::cos(a), from.y + r * std::sin(a));
        return 0;
    }
    // R or O alone: the user typed a number, and needs to hear that polar input takes both.
    return Filled(texts, R) || Filled(texts, O) ? IDS_POLAR_NEEDS_BOTH : IDP_PARSE_REAL;
}

int ReadTypedDistance(const TypedTexts& texts, double& dx, double& dy, double& distance)
{
    using enum TypedField;
    if (Filled(texts, R)) {
        if (const int problem = Unreadable(texts, {R, O}))
            return problem;
        const double r = Length(texts, R);
        if (r < 0.0)
            return IDS_NEGATIVE_DISTANCE;
        const double a = DegToRad(Degrees(texts, O));
        distance = r;
        dx = std::cos(a) * r;
        dy = std::sin(a) * r;
        return 0;
    }
    if (RelativeTyped(texts)) {
        if (const int problem = Unreadable(texts, {Dx, Dy}))
            return problem;
        dx = Length(texts, Dx);
        dy = Length(texts, Dy);
        distance = std::sqrt(dx * dx + dy * dy);
        return 0;
    }
    return IDP_PARSE_REAL;
}

int ReadTypedAngle(const TypedTexts& texts, double& angle)
{
    using enum TypedField;
    if (!HoldsTypedAngle(texts))
        return IDP_PARSE_REAL;
    if (const int problem = Unreadable(texts, {O}))
        return problem;
    angle = Degrees(texts, O);
    return 0;
}
