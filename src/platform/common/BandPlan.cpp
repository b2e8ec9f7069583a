#include "platform/common/BandPlan.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstddef>
#include <ctime>

namespace platform {

std::vector<int> BandPlan::edges(int top, int rows, int count) const {
    assert(count >= 1 && count <= rows);
    std::vector<double> cost(std::size_t(rows), 0.0);
    double known = 0;
    int knownRows = 0;
    for (int r = 0; r < rows; ++r) {
        const std::size_t row = std::size_t(top + r);
        if (row < rowCost_.size() && rowCost_[row] > 0) {
            cost[std::size_t(r)] = rowCost_[row];
            known += rowCost_[row];
            ++knownRows;
        }
    }
    // Rows never measured are taken at the average of those that were.
    const double unknown = knownRows > 0 ? known / knownRows : 1.0;
    std::vector<double> before(std::size_t(rows) + 1, 0.0); // cost of rows [0, r)
    for (int r = 0; r < rows; ++r) {
        double& c = cost[std::size_t(r)];
        if (!(c > 0))
            c = unknown;
        before[std::size_t(r) + 1] = before[std::size_t(r)] + c;
    }

    // Each cut goes before the first row whose middle lies past its share
    // of the total, leaving every band at least one row.
    std::vector<int> result{top};
    int cut = 0;
    for (int band = 1; band < count; ++band) {
        const double target = before.back() * band / count;
        ++cut;
        while (cut < rows && before[std::size_t(cut)] + cost[std::size_t(cut)] / 2 < target)
            ++cut;
        cut = std::min(cut, rows - (count - band));
        result.push_back(top + cut);
    }
    result.push_back(top + rows);
    return result;
}

void BandPlan::learn(std::span<const int> edges, std::span<const double> costs) {
    assert(edges.size() == costs.size() + 1);
    if (edges.empty() || edges.back() <= 0)
        return;
    if (rowCost_.size() < std::size_t(edges.back()))
        rowCost_.resize(std::size_t(edges.back()), 0.0);
    for (std::size_t band = 0; band < costs.size(); ++band) {
        const int first = std::max(edges[band], 0), end = edges[band + 1];
        if (end <= first || !(costs[band] > 0))
            continue;
        const double perRow = costs[band] / (end - first);
        // Half the old estimate stays: a band's cost is spread evenly over
        // its rows, and the next cut, elsewhere, sharpens the picture.
        for (int row = first; row < end; ++row) {
            double& c = rowCost_[std::size_t(row)];
            c = c > 0 ? (c + perRow) / 2 : perRow;
        }
    }
}

double threadCpuSeconds() {
#if defined(CLOCK_THREAD_CPUTIME_ID)
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) == 0)
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
#endif
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace platform
