// Cutting a line's stretch by the obstacles that cross it.
#include "render/text/flow_around.h"

#include <algorithm>

namespace zentrope::render {

std::optional<LineGap> widestGap(const std::vector<QRectF>& obstacles, double left, double right, double top, double bottom)
{
    std::vector<LineGap> gaps{{left, right}};
    for (const QRectF& obstacle : obstacles) {
        if (obstacle.bottom() <= top || obstacle.top() >= bottom)
            continue;
        std::vector<LineGap> remaining;
        for (const LineGap& gap : gaps) {
            if (obstacle.right() <= gap.left || obstacle.left() >= gap.right) {
                remaining.push_back(gap);
                continue;
            }
            if (obstacle.left() > gap.left)
                remaining.push_back({gap.left, obstacle.left()});
            if (obstacle.right() < gap.right)
                remaining.push_back({obstacle.right(), gap.right});
        }
        gaps = std::move(remaining);
    }
    std::optional<LineGap> widest;
    for (const LineGap& gap : gaps)
        if (!widest || gap.right - gap.left > widest->right - widest->left)
            widest = gap;
    return widest;
}

double belowObstacles(const std::vector<QRectF>& obstacles, double left, double right, double top, double bottom)
{
    double below = top;
    for (const QRectF& obstacle : obstacles)
        if (obstacle.bottom() > top && obstacle.top() < bottom && obstacle.right() > left && obstacle.left() < right)
            below = std::max(below, obstacle.bottom());
    return below;
}

} // namespace zentrope::render
