#pragma once
// The two artworks the shell's tests run on: the fixture built in code, which
// checks the app's logic alone, and the embedded artwork, which checks that
// the real screens work the same way.

#include "platform/headless/HeadlessDriver.h"
#include "support/DriverSupport.h"
#include "support/FixtureArtwork.h"

#include <ostream>
#include <string>

namespace testing_app {

enum class ArtworkSource { Fixture, Embedded };

inline platform::headless::HeadlessDriver makeDriver(ArtworkSource source) {
    return source == ArtworkSource::Fixture ? testsupport::driver(fixture::appArtwork())
                                            : testsupport::driver();
}

inline std::string sourceName(ArtworkSource source) {
    return source == ArtworkSource::Fixture ? "Fixture" : "Embedded";
}

// Taps `name`, then lets any play run it started reach its stop.
inline void tapAndSettle(platform::headless::HeadlessDriver& d, const std::string& name) {
    testsupport::must(d.tap(name));
    testsupport::must(d.settle());
}

// From launch to menu page `page` (1 to 7) by the next-page control.
inline void openMenuPage(platform::headless::HeadlessDriver& d, int page) {
    testsupport::must(d.settle());
    tapAndSettle(d, "color_btn");
    for (int p = 1; p < page; ++p)
        tapAndSettle(d, "next_btn");
}

} // namespace testing_app
