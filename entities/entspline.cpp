/*
 * Implements the spline entity over a point array. m_curve is rebuilt from the points, either
 * interpolating them or approximating them within m_parameter, on load, on copy, in Update and in
 * FinishPoints. BuildChain takes the curve's sampled contour as the chain. Explode and ToPolyline
 * work on a copy of that chain simplified at the active curve tolerance.
 */
#include "entities/entspline.h"

#include "entities/curvetolerance.h"
#include "entities/entpline.h"
#include "foundation/numbertext.h"
#include "foundation/units.h"
#include "geometry/contour2d.h"
#include "geometry/splinecurve2d.h"

#include <QRegularExpression>

#include <algorithm>

IMPLEMENT_SERIAL(CEntSpline, 1)

namespace {
// Points of a piece lie this fraction of the piece's mean segment length apart.
constexpr double PIECE_STEP_FACTOR = 0.9;
} // namespace

// SetMode sets the tolerance parameter that goes with the mode.
CEntSpline::CEntSpline(int mode) : CPtArrEnt(KIND_SPLINE) { SetMode(mode); }

CEntSpline::CEntSpline(const CEntSpline& other)
    : CPtArrEnt(other), m_mode(other.m_mode), m_parameter(other.m_parameter)
{
    // Rebuilds the curve from the copied points instead of sharing one.
    FinishPoints();
}

CEntSpline::~CEntSpline() = default;

void CEntSpline::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        // The mode and parameter come before the point array in the record.
        archive << std::int16_t(m_mode) << m_parameter;
        CPtArrEnt::Serialize(archive);
        return;
    }
    std::int16_t mode = 0;
    archive >> mode >> m_parameter;
    m_mode = mode;
    CPtArrEnt::Serialize(archive);
    // The curve is rebuilt only once the points are loaded.
    RebuildCurve();
}

std::unique_ptr<CEntity> CEntSpline::Clone() const { return std::make_unique<CEntSpline>(*this); }

void CEntSpline::SetMode(int mode)
{
    m_mode = mode;
    // Interpolating uses no tolerance; approximating takes the active curve tolerance, never less
    // than MIN_TOLERANCE.
    m_parameter = mode == MODE_INTERPOLATING ? 0.0 : std::max(GetActiveCurveTolerance(), MIN_TOLERANCE);
}

void CEntSpline::RebuildCurve()
{
    if (m_mode == MODE_INTERPOLATING) {
        m_curve = std::make_unique<CSplineCurve2D>(GetPoints());
        return;
    }
    // A parameter below MIN_TOLERANCE, whether loaded or set, is raised to it before building.
    m_parameter = std::max(m_parameter, MIN_TOLERANCE);
    m_curve = std::make_unique<CSplineCurve2D>(GetPoints(), m_parameter);
}

bool CEntSpline::BuildChain() const
{
    // Too few points give a curve without geometry, whose sampled chain is empty.
    std::unique_ptr<CContour2D> chain = m_curve ? m_curve->GetContour().Clone() : nullptr;
    // With no curve there is no chain, and the result is false.
    const bool built = chain != nullptr;
    SetChain(std::move(chain));
    return built;
}

void CEntSpline::Update()
{
    // The curve is rebuilt from the current points before the base update runs.
    RebuildCurve();
    CPtArrEnt::Update();
}

void CEntSpline::FinishPoints()
{
    RebuildCurve();
    CPtArrEnt::FinishPoints();
}

std::unique_ptr<CContour2D> CEntSpline::SimplifiedChain() const
{
    const CContour2D* chain = GetChain();
    // Works on a copy, so the entity's own chain stays unsimplified; null without a chain.
    std::unique_ptr<CContour2D> copy = chain ? chain->Clone() : nullptr;
    if (copy)
        copy->Simplify(GetActiveCurveTolerance());
    return copy;
}

int CEntSpline::Explode(EntityList& pieces) const
{
    const std::unique_ptr<CContour2D> simplified = SimplifiedChain();
    return simplified ? ExplodeChain(*simplified, pieces) : 0;
}

std::unique_ptr<CEntPline> CEntSpline::ToPolyline() const
{
    std::unique_ptr<CContour2D> simplified = SimplifiedChain();
    if (simplified == nullptr)
        return nullptr;
    auto polyline = std::make_unique<CEntPline>(std::move(simplified));
    polyline->CopyProperties(*this);
    return polyline;
}

std::unique_ptr<CPtArrEnt> CEntSpline::MakePieceEntity(const CContour2D& piece, std::vector<CPoint2D>& points) const
{
    // Example: a piece of length 10 in 4 segments gets points 10 / 4 × 0.9 = 2.25 apart; the new
    // entity is an empty approximating spline, and the points come back through points.
    piece.Resample(points, piece.GetLength() / piece.GetCount() * PIECE_STEP_FACTOR);
    return std::make_unique<CEntSpline>(MODE_APPROXIMATING);
}

QString CEntSpline::PropertiesText() const
{
    // The prefix marks approximating mode only.
    QString text = m_mode == MODE_INTERPOLATING ? QString() : QStringLiteral("Approx ");
    text += GetKindName() + QStringLiteral(" Properties\n") + QStringLiteral(" NoPts: ")
            + FormatPaddedInt(int(GetPoints().size())) + QStringLiteral("\n") + QStringLiteral(" Length: ")
            + FormatLength(GetLength()) + QStringLiteral("\n") + CEntity::PropertiesText();
    static const QRegularExpression trailingSpace(QStringLiteral("\\s+$"));
    text.remove(trailingSpace);
    return text;
}
