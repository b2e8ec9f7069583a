// What the host prepares while a menu page stands: the stroke forms of its
// six pictures, a stroke an idle call on one thread or on the host's
// worker with more, and pictures entered after it looking as they do
// without.

#include "app/AppRoot.h"
#include "coloring/PictureCatalogue.h"
#include "engine/artwork/EmbeddedArtwork.h"
#include "platform/common/PlatformHost.h"
#include "shell/FrameMap.h"
#include "support/DriverSupport.h"
#include "support/FrameLevels.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace platform {
namespace {

constexpr int kWidth = 1100, kHeight = 800;

using testsupport::maxLevel;

headless::HeadlessDriver onMenuPage1() {
    headless::HeadlessDriver d = testsupport::driver();
    d.setDevice(kWidth, kHeight);
    testsupport::must(d.settle());
    testsupport::must(d.tap("color_btn"));
    testsupport::must(d.settle());
    d.host().paint(Repaint::Damaged);
    return d;
}

TEST(AheadWork, IdleCallsPrepareAMenuPagesPicturesAFewStrokesAtATime) {
    headless::HeadlessDriver d = onMenuPage1();
    EXPECT_EQ(d.host().strokeForms().count(), 0U) << "nothing is prepared before an idle call";
    // Each call does a little: a picture takes several.
    int calls = 0;
    std::size_t before = 0;
    bool more = true;
    while (more) {
        more = d.host().idle();
        ++calls;
        const std::size_t now = d.host().strokeForms().count();
        EXPECT_LE(now - before, 1U);
        before = now;
    }
    EXPECT_GT(calls, 2 * coloring::kPicturesPerPage);
    const std::size_t prepared = d.host().strokeForms().count();
    EXPECT_GT(prepared, 0U);
    EXPECT_LE(d.host().strokeForms().bytes(), d.host().strokeForms().budget());

    // A picture of the page keeps them (the way back leads to the others).
    d.root().showScreen(coloring::pictureCatalogue().front().label);
    d.host().paint(Repaint::Damaged);
    EXPECT_FALSE(d.host().idle());
    EXPECT_EQ(d.host().strokeForms().count(), prepared);

    // Another page's pictures take their place; a screen that leads to no
    // picture drops them all.
    d.root().showScreen("pg2");
    d.host().paint(Repaint::Damaged);
    EXPECT_EQ(d.host().strokeForms().count(), 0U);
    while (d.host().idle()) {
    }
    EXPECT_GT(d.host().strokeForms().count(), 0U);
    d.root().playSequence(shell::kDrawing, 1);
    testsupport::must(d.settle());
    d.host().paint(Repaint::Damaged);
    EXPECT_EQ(d.host().strokeForms().count(), 0U);
    EXPECT_EQ(d.host().strokeForms().bytes(), 0U);
}

TEST(AheadWork, PicturesEnteredFromPreparedFormsLookAsWithout) {
    headless::HeadlessDriver prepared = onMenuPage1(), plain = onMenuPage1();
    for (const coloring::PictureEntry& e : coloring::pictureCatalogue()) {
        SCOPED_TRACE(std::string(e.label));
        for (headless::HeadlessDriver* d : {&prepared, &plain}) {
            d->root().showScreen(e.menuPage);
            d->host().paint(Repaint::Damaged);
        }
        prepared.host().finishIdleWork();
        for (headless::HeadlessDriver* d : {&prepared, &plain}) {
            d->root().showScreen(e.label);
            d->host().paint(Repaint::Damaged);
        }
        ASSERT_TRUE(prepared.host().bitmap() && plain.host().bitmap());
        EXPECT_LE(maxLevel(*prepared.host().bitmap(), *plain.host().bitmap()), 1);
    }
    EXPECT_EQ(plain.host().strokeForms().count(), 0U);
}

TEST(AheadWork, AWorkerPreparesThemWithSeveralPaintThreads) {
    HostOptions options;
    options.paintThreads = 2;
    for (const bool waitForIt : {true, false}) {
        std::unique_ptr<Host> host =
            testsupport::must(Host::create(engine::embeddedArtworkBytes(), options));
        host->resize(kWidth, kHeight);
        // Into the colouring book, which comes to rest on its first page.
        host->app().root().playSequence(shell::kColoring, 1);
        for (int i = 0; i < 1000 && host->app().wantsTicks(); ++i)
            host->tick();
        ASSERT_EQ(host->app().framesAhead().size(), std::size_t(coloring::kPicturesPerPage));
        host->paint(Repaint::Damaged);
        if (!waitForIt)
            continue; // the host goes while its worker works, and must stop it first
        host->finishIdleWork();
        EXPECT_FALSE(host->idle());
        EXPECT_GT(host->strokeForms().count(), 0U);
    }
}

} // namespace
} // namespace platform
