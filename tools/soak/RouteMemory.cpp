#include "soak/RouteMemory.h"

#include <limits>

namespace soak {

void RouteMemory::observe(int frame, bool stopped) {
    if (pending_) {
        // A tap the one-pointer rule ignored stays on the frame; a later one
        // that moves on corrects it.
        const auto it = leadsTo_.find(*pending_);
        if (it == leadsTo_.end())
            leadsTo_.emplace(*pending_, frame);
        else if (frame != pending_->first)
            it->second = frame;
        pending_.reset();
    }
    if (frame != lastFrame_ && stopped && frame >= 0 && std::size_t(frame) < arrivals_.size())
        ++arrivals_[std::size_t(frame)];
    lastFrame_ = frame;
}

std::optional<std::size_t> RouteMemory::explore(int frame, const std::vector<std::string>& names,
                                                SoakRandom& random) const {
    long long best = std::numeric_limits<long long>::max();
    std::vector<std::size_t> choices;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto it = leadsTo_.find({frame, names[i]});
        long long score = -1; // never tried: first
        if (it != leadsTo_.end()) {
            if (it->second == frame)
                continue;
            const std::size_t to = std::size_t(it->second);
            score = to < arrivals_.size() ? arrivals_[to] : 0;
        }
        if (score < best) {
            best = score;
            choices.clear();
        }
        if (score == best)
            choices.push_back(i);
    }
    if (choices.empty())
        return std::nullopt;
    return choices[std::size_t(random.below(int(choices.size())))];
}

} // namespace soak
