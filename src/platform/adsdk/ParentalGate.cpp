#include "platform/adsdk/ParentalGate.h"

namespace platform::adsdk {

ParentalGate::ParentalGate(std::uint32_t seed) : random_(seed) {}

void ParentalGate::open() {
    std::uniform_int_distribution<int> twoDigits(kTwoDigitMin, kTwoDigitMax);
    std::uniform_int_distribution<int> oneDigit(kOneDigitMin, kOneDigitMax);
    const int big = twoDigits(random_), small = oneDigit(random_);
    const bool bigFirst = std::uniform_int_distribution<int>(0, 1)(random_) == 0;
    left_ = bigFirst ? big : small;
    right_ = bigFirst ? small : big;
    typed_.clear();
    open_ = true;
}

ParentalGate::Outcome ParentalGate::type(int digit) {
    if (!open_ || digit < 0 || digit > 9)
        return Outcome::Waiting;
    typed_.push_back(digit);
    if (int(typed_.size()) < kAnswerDigits)
        return Outcome::Waiting;
    open_ = false;
    return typed_[0] * 10 + typed_[1] == answer() ? Outcome::Passed : Outcome::Refused;
}

} // namespace platform::adsdk
