#pragma once
// Where a large repaint's rows are cut into bands, one band per drawing
// thread, so that the bands cost about the same: the artwork is not spread
// evenly down the screen (a sky is cheap, hills and buttons are dear), and
// rows cut evenly leave one thread waiting for another. The cost of each
// row is learnt from what the bands of earlier repaints cost.

#include <span>
#include <vector>

namespace platform {

class BandPlan {
  public:
    // The edges of `count` bands covering rows [top, top + rows): count + 1
    // rows, the first `top`, the last top + rows, each band at least one
    // row (count is at most rows). Until costs are learnt, even bands.
    std::vector<int> edges(int top, int rows, int count) const;

    // What the bands between `edges` cost (any one unit: the time their
    // threads spent, say). Later edges() move their cuts to balance them.
    void learn(std::span<const int> edges, std::span<const double> costs);

  private:
    // Estimated cost of each device row; 0 where nothing is known yet.
    std::vector<double> rowCost_;
};

// CPU time the calling thread has used, in seconds: what a band cost its
// thread even when the system gave the core to others meanwhile. Falls back
// to the wall clock where there is no thread clock.
double threadCpuSeconds();

} // namespace platform
