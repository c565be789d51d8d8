// Whether two paths run through the same anchors: the knife uses it to drop a loop it found twice.
#include "document/paths/EditablePath.h"
#include "document/paths/PathCompare.h"

#include <vector>

namespace {

// The anchor positions; on a closed path without the repeated last one.
std::vector<LPointF> Positions(const EditablePath& path, bool& closed)
{
    std::vector<LPointF> positions;
    for (const PathPoint* p = path.First(); p; p = p->Next())
        positions.push_back(p->position);
    closed = path.IsClosed();
    if (closed)
        positions.pop_back();
    return positions;
}

// Whether wanted matches mine from index start on, in order or reversed, wrapping round when closed.
bool RunMatches(const std::vector<LPointF>& mine, bool closed, size_t start, const std::vector<LPointF>& wanted,
                bool reversed)
{
    const size_t n = wanted.size();
    for (size_t j = 0; j < n; ++j) {
        size_t i = start + j;
        if (i >= mine.size()) {
            if (!closed)
                return false;
            i %= mine.size();
        }
        if (!PointsNear(3, mine[i], wanted[reversed ? n - 1 - j : j]))
            return false;
    }
    return true;
}

} // namespace

bool EditablePath::SameOutline(const EditablePath& other) const
{
    bool closed = false;
    bool otherClosed = false;
    const std::vector<LPointF> mine = Positions(*this, closed);
    const std::vector<LPointF> wanted = Positions(other, otherClosed);
    if (wanted.empty())
        return mine.empty();
    if (closed && wanted.size() > mine.size())
        return false;
    for (size_t start = 0; start < mine.size(); ++start) {
        if (RunMatches(mine, closed, start, wanted, false) || RunMatches(mine, closed, start, wanted, true))
            return true;
    }
    return false;
}
