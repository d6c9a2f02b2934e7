#pragma once

#include "entities/ptarrent.h"

#include <memory>

class CEntPline;
class CSplineCurve2D;

// The spline (kind 10): a smooth curve through its points (mode 0, interpolating) or near
// them within a tolerance, its parameter (any other mode, approximating). The chain is
// the curve sampled into lines. With too few points for a curve there is no chain.
//
// Record: the mode (16-bit) and the parameter (double), then the point-array record.
class CEntSpline : public CPtArrEnt {
    DECLARE_SERIAL(CEntSpline)
public:
    static constexpr int MODE_INTERPOLATING = 0;
    static constexpr int MODE_APPROXIMATING = 1;
    // The smallest tolerance of an approximating spline.
    static constexpr double MIN_TOLERANCE = 0.1;

    explicit CEntSpline(int mode = MODE_INTERPOLATING);
    // The same points, mode and parameter; finished, with a curve of its own.
    CEntSpline(const CEntSpline& other);
    ~CEntSpline() override;

    // After loading, the curve is built again from the points.
    void Serialize(CArchive& archive) override;
    std::unique_ptr<CEntity> Clone() const override;

    QString PropertiesText() const override;
    // The lines and arcs of the chain simplified by the active curve tolerance.
    int Explode(EntityList& pieces) const override;
    // The curve is built again from the points, then the chain and the extents.
    void Update() override;
    // Builds the curve, then finishes as any point array.
    void FinishPoints() override;

    // Mode 0 takes the parameter 0; any other the active curve tolerance, at least 0.1.
    void SetMode(int mode);
    // Replaces the curve by one fitted to the points; an approximating spline's parameter
    // is raised to at least 0.1 first.
    void RebuildCurve();
    // A new polyline of the chain simplified by the active curve tolerance, with this
    // spline's layer and properties; null without a chain.
    std::unique_ptr<CEntPline> ToPolyline() const;

    int GetMode() const { return m_mode; }
    double GetParameter() const { return m_parameter; }
    // Null before the points are finished or loaded.
    const CSplineCurve2D* GetCurve() const { return m_curve.get(); }

protected:
    // A copy of the curve's sampled chain; none without a curve.
    bool BuildChain() const override;
    // An approximating spline through points at equal steps along the piece.
    std::unique_ptr<CPtArrEnt> MakePieceEntity(const CContour2D& piece, std::vector<CPoint2D>& points) const override;

private:
    // A copy of the chain simplified by the active curve tolerance; null without a chain.
    std::unique_ptr<CContour2D> SimplifiedChain() const;

    int m_mode = MODE_INTERPOLATING;
    double m_parameter = 0.0;
    std::unique_ptr<CSplineCurve2D> m_curve;
};
