#pragma once
// Keeps a child from leaving the app through the banner: the advertiser's
// link opens only for someone who can add. A tap on the banner opens the
// gate with a sum (a two-digit number and a one-digit one, at random) whose
// answer is typed digit by digit; as soon as as many digits as the answer
// has are typed the gate closes, passed only if they are the answer. The
// answer always has two digits, so random tapping on the ten digits and the
// cancel key passes 1 time in 121, and a child who knows the digits but
// cannot add does no better.

#include <cstdint>
#include <random>
#include <vector>

namespace platform::adsdk {

class ParentalGate {
  public:
    enum class Outcome {
        Waiting, // more digits to come
        Passed,  // the answer: the gate is closed, the link may open
        Refused, // not the answer: the gate is closed
    };
    // The sum's two numbers, in either order.
    static constexpr int kTwoDigitMin = 10, kTwoDigitMax = 39;
    static constexpr int kOneDigitMin = 2, kOneDigitMax = 9;

    // The seed of the sums' random numbers: fixed for a test, at random
    // otherwise.
    explicit ParentalGate(std::uint32_t seed = std::random_device{}());

    // A new sum, nothing typed yet.
    void open();
    // Leaves with nothing opened (the cancel key, a tap away from the panel).
    void close() { open_ = false; }
    bool isOpen() const { return open_; }

    int left() const { return left_; }
    int right() const { return right_; }
    int answer() const { return left_ + right_; }
    // The digits typed so far, at most as many as the answer has.
    const std::vector<int>& typed() const { return typed_; }
    static constexpr int kAnswerDigits = 2;

    // Types one digit (0 to 9) while open.
    Outcome type(int digit);

  private:
    std::mt19937 random_;
    bool open_ = false;
    int left_ = 0, right_ = 0;
    std::vector<int> typed_;
};

} // namespace platform::adsdk
