#include "document/picture/contourtree.h"

#include "geometry/line2d.h"

namespace {
// The fields of an OpenCV hierarchy entry.
constexpr int NEXT = 0;
constexpr int FIRST_CHILD = 2;
constexpr int PARENT = 3;
constexpr double HALF_PIXEL = 0.5;

// The node after node in the walk, or -1; level is node's level (0 for first).
int NextNode(const std::vector<cv::Vec4i>& hierarchy, int node, int& level, int depth)
{
    if (hierarchy[std::size_t(node)][FIRST_CHILD] >= 0 && level + 1 < depth) {
        ++level;
        return hierarchy[std::size_t(node)][FIRST_CHILD];
    }
    while (hierarchy[std::size_t(node)][NEXT] < 0) {
        node = hierarchy[std::size_t(node)][PARENT];
        if (--level < 0 || node < 0)
            return -1;
    }
    return depth != 0 ? hierarchy[std::size_t(node)][NEXT] : -1;
}

// The chain of one closed contour, or null when it is too short.
std::unique_ptr<CContour2D> TraceChain(const std::vector<cv::Point>& points, int height, double scaleX, double scaleY)
{
    if (points.empty())
        return nullptr;
    const auto flipped = [height](const cv::Point& p) { return cv::Point(p.x, height - p.y); };
    // A traced point is the centre of its pixel, half a pixel right of and below the
    // pixel's corner; flipped, below becomes above.
    const auto model = [scaleX, scaleY](const cv::Point& p) {
        return PixelToModelPoint(p.x + HALF_PIXEL, p.y - HALF_PIXEL, scaleX, scaleY);
    };
    auto chain = std::make_unique<CContour2D>();
    cv::Point previous = flipped(points.front());
    for (std::size_t k = 1; k <= points.size(); ++k) {
        const cv::Point next = flipped(points[k % points.size()]);
        if (SquaredPixelDistance(previous, next) > 1)
            chain->Add(std::make_unique<CLine2D>(model(previous), model(next)));
        previous = next;
    }
    if (chain->GetLength() <= MIN_EDGE_CHAIN_LENGTH)
        return nullptr;
    chain->RecalcExtents();
    return chain;
}
} // namespace

std::vector<int> WalkContourTree(const std::vector<cv::Vec4i>& hierarchy, int first, int depth)
{
    std::vector<int> order;
    int level = 0;
    for (int node = first; node >= 0; node = NextNode(hierarchy, node, level, depth))
        order.push_back(node);
    return order;
}

long long SquaredPixelDistance(const cv::Point& a, const cv::Point& b)
{
    const long long dx = a.x - b.x;
    const long long dy = a.y - b.y;
    return dx * dx + dy * dy;
}

CPoint2D PixelToModelPoint(double x, double y, double scaleX, double scaleY)
{
    return CPoint2D(x / scaleX, y / scaleY);
}

void ContourTreeToChains(const std::vector<std::vector<cv::Point>>& contours, const std::vector<cv::Vec4i>& hierarchy,
                         int depth, int height, EdgeContours& result, double scaleX, double scaleY)
{
    if (contours.empty())
        return;
    for (int node : WalkContourTree(hierarchy, 0, depth)) {
        if (auto chain = TraceChain(contours[std::size_t(node)], height, scaleX, scaleY))
            result.push_back(std::move(chain));
    }
}
