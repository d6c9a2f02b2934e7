#include "geometry/leastsquares.h"

#include <Eigen/Dense>
#include <Eigen/Sparse>
#include <Eigen/SparseQR>

#include <cmath>
#include <vector>

namespace {

using Eigen::Index;

// Points are fitted relative to their centroid and in units of their spread, so that
// far-off or tiny drawings keep their precision and the rank tests have one scale.
struct Normalisation {
    Eigen::Vector2d origin;
    double scale = 1.0;
};

Normalisation NormalisationOf(std::span<const CPoint2D> points, Eigen::Matrix2Xd& normalised)
{
    const Index n = static_cast<Index>(points.size());
    normalised.resize(2, n);
    for (Index k = 0; k < n; ++k)
        normalised.col(k) << points[static_cast<std::size_t>(k)].x, points[static_cast<std::size_t>(k)].y;
    Normalisation norm;
    norm.origin = normalised.rowwise().mean();
    normalised.colwise() -= norm.origin;
    const double spread = std::sqrt(normalised.squaredNorm() / static_cast<double>(n));
    if (spread > 0.0) {
        norm.scale = spread;
        normalised /= spread;
    }
    return norm;
}

// Pivots below this fraction of the largest mark a matrix as rank-deficient.
constexpr double RANK_THRESHOLD = 1e-10;

// x^2 + y^2 + D x + E y + F = 0 in the least-squares sense; the circle as (a, b, r).
std::optional<Eigen::Vector3d> AlgebraicCircle(const Eigen::Matrix2Xd& p)
{
    Eigen::MatrixX3d design(p.cols(), 3);
    design.col(0) = p.row(0).transpose();
    design.col(1) = p.row(1).transpose();
    design.col(2).setOnes();
    const Eigen::VectorXd rhs = -p.colwise().squaredNorm().transpose();
    Eigen::ColPivHouseholderQR<Eigen::MatrixX3d> qr(design);
    qr.setThreshold(RANK_THRESHOLD);
    if (qr.rank() < 3)
        return std::nullopt;
    const Eigen::Vector3d def = qr.solve(rhs);
    const double a = -def(0) / 2.0;
    const double b = -def(1) / 2.0;
    const double r2 = a * a + b * b - def(2);
    if (!(r2 > 0.0))
        return std::nullopt;
    return Eigen::Vector3d(a, b, std::sqrt(r2));
}

double GeometricCost(const Eigen::Matrix2Xd& p, const Eigen::Vector3d& circle)
{
    return ((p.colwise() - circle.head<2>()).colwise().norm().array() - circle(2)).square().sum();
}

// Gauss-Newton steps on the distances |p - c| - r, each step halved until it lowers the
// sum of squares; stops when a step no longer changes the circle.
Eigen::Vector3d GeometricCircle(const Eigen::Matrix2Xd& p, Eigen::Vector3d circle, int maxIterations)
{
    double cost = GeometricCost(p, circle);
    for (int iteration = 0; iteration < maxIterations; ++iteration) {
        Eigen::Matrix3d normal = Eigen::Matrix3d::Zero();
        Eigen::Vector3d gradient = Eigen::Vector3d::Zero();
        for (Index k = 0; k < p.cols(); ++k) {
            const Eigen::Vector2d offset = p.col(k) - circle.head<2>();
            const double length = offset.norm();
            Eigen::Vector3d row(0.0, 0.0, -1.0);
            if (length > 0.0)
                row.head<2>() = -offset / length;
            normal += row * row.transpose();
            gradient += row * (length - circle(2));
        }
        Eigen::Vector3d step = normal.ldlt().solve(-gradient);
        if (!step.allFinite())
            break;
        bool improved = false;
        for (int halving = 0; halving < 30 && !improved; ++halving) {
            const double tried = GeometricCost(p, circle + step);
            improved = tried < cost;
            if (improved) {
                circle += step;
                cost = tried;
            } else {
                step /= 2.0;
            }
        }
        if (!improved || step.norm() < 1e-14)
            break;
    }
    return circle;
}

// Solves design * x = rhs, exactly for a square design matrix and in the least-squares
// sense for a tall one; nothing when the design matrix does not have full column rank.
// A tall system goes through its normal equations: B-spline design matrices are banded
// and well conditioned, and a sparse QR of a tall matrix is far slower. The square one
// keeps its natural column order: a banded matrix then factors without fill, while a
// fill-reducing reordering can make the factor grow with the square of the points.
std::optional<Eigen::MatrixX2d> SolveSparse(const std::vector<Eigen::Triplet<double>>& entries, Index rows,
                                            Index cols, const Eigen::MatrixX2d& rhs)
{
    Eigen::SparseMatrix<double> design(rows, cols);
    design.setFromTriplets(entries.begin(), entries.end());
    design.makeCompressed();
    Eigen::MatrixX2d solution;
    if (rows == cols) {
        Eigen::SparseQR<Eigen::SparseMatrix<double>, Eigen::NaturalOrdering<int>> qr(design);
        if (qr.info() != Eigen::Success || qr.rank() < cols)
            return std::nullopt;
        solution = qr.solve(rhs);
    } else {
        const Eigen::SparseMatrix<double> normal = design.transpose() * design;
        Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> ldlt(normal);
        if (ldlt.info() != Eigen::Success)
            return std::nullopt;
        const Eigen::VectorXd pivots = ldlt.vectorD();
        if (!(pivots.minCoeff() > RANK_THRESHOLD * pivots.maxCoeff()))
            return std::nullopt;
        solution = ldlt.solve(design.transpose() * rhs);
    }
    if (!solution.allFinite())
        return std::nullopt;
    return solution;
}

CPoint2D ToPoint(const Eigen::Vector2d& v, const Normalisation& norm)
{
    const Eigen::Vector2d p = v * norm.scale + norm.origin;
    return CPoint2D(p.x(), p.y());
}

} // namespace

std::optional<CircleFitResult> LeastSquaresCircle(std::span<const CPoint2D> points, int maxIterations)
{
    if (points.size() < 3)
        return std::nullopt;
    Eigen::Matrix2Xd p;
    const Normalisation norm = NormalisationOf(points, p);
    const std::optional<Eigen::Vector3d> estimate = AlgebraicCircle(p);
    if (!estimate)
        return std::nullopt;
    const Eigen::Vector3d circle = GeometricCircle(p, *estimate, maxIterations);
    return CircleFitResult{ToPoint(circle.head<2>(), norm), std::fabs(circle(2)) * norm.scale};
}

std::optional<CBSpline2D> FitBSpline(std::span<const CPoint2D> points, int controlCount)
{
    const int n = static_cast<int>(points.size());
    if (controlCount < CBSpline2D::ORDER || controlCount > n)
        return std::nullopt;
    const std::vector<double> parameters = ChordParameters(points);
    if (parameters.empty())
        return std::nullopt;

    Eigen::Matrix2Xd q;
    const Normalisation norm = NormalisationOf(points, q);
    const bool interpolate = controlCount == n;
    std::vector<double> knots = interpolate ? InterpolationKnots(parameters) : ApproximationKnots(parameters, controlCount);

    // Interpolation solves for every control point through every point. The
    // approximation pins the first and last control points on the end points and fits
    // the others to the inner points.
    const int fixed = interpolate ? 0 : 1;
    const Index rows = n - 2 * fixed;
    const Index cols = controlCount - 2 * fixed;
    std::vector<Eigen::Triplet<double>> entries;
    Eigen::MatrixX2d rhs(rows, 2);
    for (Index row = 0; row < rows; ++row) {
        const int k = static_cast<int>(row) + fixed;
        const double t = parameters[static_cast<std::size_t>(k)];
        const int span = FindKnotSpan(knots, controlCount, t);
        const auto basis = BasisFunctions(knots, span, t);
        Eigen::Vector2d target = q.col(k);
        for (int b = 0; b < CBSpline2D::ORDER; ++b) {
            const int control = span - CBSpline2D::DEGREE + b;
            const double value = basis[static_cast<std::size_t>(b)];
            if (!interpolate && control == 0)
                target -= value * q.col(0);
            else if (!interpolate && control == controlCount - 1)
                target -= value * q.col(n - 1);
            else if (value != 0.0)
                entries.emplace_back(row, control - fixed, value);
        }
        rhs.row(row) = target.transpose();
    }

    std::vector<CPoint2D> controls;
    if (!interpolate)
        controls.push_back(points.front());
    const std::optional<Eigen::MatrixX2d> solved = SolveSparse(entries, rows, cols, rhs);
    if (!solved)
        return std::nullopt;
    for (Index c = 0; c < cols; ++c)
        controls.push_back(ToPoint(solved->row(c).transpose(), norm));
    if (!interpolate)
        controls.push_back(points.back());
    return CBSpline2D(std::move(knots), std::move(controls));
}
