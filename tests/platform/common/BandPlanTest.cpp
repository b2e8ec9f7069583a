#include "platform/common/BandPlan.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace platform {
namespace {

// What each band costs when row r costs rowCost(r).
template <typename RowCost>
std::vector<double> bandCosts(const std::vector<int>& edges, RowCost rowCost) {
    std::vector<double> costs;
    for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
        double sum = 0;
        for (int r = edges[b]; r < edges[b + 1]; ++r)
            sum += rowCost(r);
        costs.push_back(sum);
    }
    return costs;
}

TEST(BandPlan, CutsEvenlyUntilItHasLearntCosts) {
    const BandPlan plan;
    EXPECT_EQ(plan.edges(100, 400, 4), (std::vector<int>{100, 200, 300, 400, 500}));
    EXPECT_EQ(plan.edges(0, 7, 1), (std::vector<int>{0, 7}));
    // As many bands as rows: one row each.
    EXPECT_EQ(plan.edges(5, 3, 3), (std::vector<int>{5, 6, 7, 8}));
}

TEST(BandPlan, BalancesBandsOverAFewRepaints) {
    // A cheap sky over dear hills: the bottom quarter costs 20 times a row
    // above it, as a still screen repainted frame after frame.
    const auto rowCost = [](int r) { return r >= 1500 ? 20.0 : 1.0; };
    for (const int count : {2, 3, 8}) {
        SCOPED_TRACE(count);
        BandPlan plan;
        std::vector<int> edges;
        std::vector<double> costs;
        for (int frame = 0; frame < 6; ++frame) {
            edges = plan.edges(0, 2000, count);
            costs = bandCosts(edges, rowCost);
            plan.learn(edges, costs);
        }
        const auto [least, most] = std::minmax_element(costs.begin(), costs.end());
        EXPECT_LT(*most, *least * 1.1) << "band costs still apart after six repaints";
    }
}

TEST(BandPlan, KeepsEveryBandARowWhateverTheCosts) {
    // All the cost in the first row: the other bands still get a row each.
    BandPlan plan;
    const auto rowCost = [](int r) { return r == 0 ? 1e6 : 1e-3; };
    for (int frame = 0; frame < 3; ++frame) {
        const std::vector<int> edges = plan.edges(0, 10, 4);
        ASSERT_EQ(edges.size(), 5u);
        EXPECT_EQ(edges.front(), 0);
        EXPECT_EQ(edges.back(), 10);
        for (std::size_t b = 0; b + 1 < edges.size(); ++b)
            EXPECT_LT(edges[b], edges[b + 1]);
        plan.learn(edges, bandCosts(edges, rowCost));
    }
}

} // namespace
} // namespace platform
