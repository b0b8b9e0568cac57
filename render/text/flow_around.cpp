// Cutting a line's stretch by the obstacles that cross it.
#include "render/text/flow_around.h"

#include <algorithm>

namespace zentrope::render {
namespace {

// Whether obstacle reaches into the line's height: the whole line's, or the
// part above its baseline for an obstacle that lets what hangs below it pass.
bool crossesLine(const Obstacle& obstacle, const LineSpan& line)
{
    const double bottom = obstacle.wholeLine ? line.bottom : line.baseline;
    return obstacle.rect.bottom() > line.top && obstacle.rect.top() < bottom;
}

} // namespace

std::optional<LineGap> widestGap(const std::vector<Obstacle>& obstacles, double left, double right, const LineSpan& line)
{
    std::vector<LineGap> gaps{{left, right}};
    for (const Obstacle& obstacle : obstacles) {
        if (!crossesLine(obstacle, line))
            continue;
        const QRectF& rect = obstacle.rect;
        std::vector<LineGap> remaining;
        for (const LineGap& gap : gaps) {
            if (rect.right() <= gap.left || rect.left() >= gap.right) {
                remaining.push_back(gap);
                continue;
            }
            if (rect.left() > gap.left)
                remaining.push_back({gap.left, rect.left()});
            if (rect.right() < gap.right)
                remaining.push_back({rect.right(), gap.right});
        }
        gaps = std::move(remaining);
    }
    std::optional<LineGap> widest;
    for (const LineGap& gap : gaps)
        if (!widest || gap.right - gap.left > widest->right - widest->left)
            widest = gap;
    return widest;
}

double belowObstacles(const std::vector<Obstacle>& obstacles, double left, double right, const LineSpan& line)
{
    double below = line.top;
    for (const Obstacle& obstacle : obstacles)
        if (crossesLine(obstacle, line) && obstacle.rect.right() > left && obstacle.rect.left() < right)
            below = std::max(below, obstacle.rect.bottom());
    return below;
}

} // namespace zentrope::render
