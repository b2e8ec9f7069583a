// The drawing boards end to end through the headless driver on the real
// artwork: entering, pens, strokes as the child draws them, clear and home.
// Strokes are checked in the rendered stage (640 x 480, one pixel a unit).

#include "drawing/DrawingBoard.h"

#include "app/AppRoot.h"
#include "engine/display/HitTest.h"
#include "engine/gfx/ImageBuffer.h"
#include "platform/common/BitmapSurface.h"
#include "platform/common/FramePainter.h"
#include "platform/common/StageViewport.h"
#include "platform/headless/HeadlessDriver.h"
#include "support/DriverSupport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using drawing::DrawingBoard;
using engine::Color;
using engine::Point;
using platform::headless::HeadlessDriver;

constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kWhite{255, 255, 255, 255};

// How much pen ink lies across the pixels (x, y0) .. (x, y1), for a dark pen
// on the white paper: full black pixels count 1, edge pixels their share.
double inkDown(const engine::ImageBuffer& img, int x, int y0, int y1) {
    double ink = 0;
    for (int y = y0; y <= y1; ++y)
        ink += 1.0 - img.pixel(x, y).r / 255.0;
    return ink;
}

// How many pixels of row y between x0 and x1 are pure black.
int blackAlong(const engine::ImageBuffer& img, int y, int x0, int x1) {
    int n = 0;
    for (int x = x0; x <= x1; ++x)
        n += img.pixel(x, y) == kBlack;
    return n;
}

class Board : public testing::Test {
  protected:
    Board() {
        testsupport::must(d.settle());
        testsupport::must(d.tap("draw_btn"));
        testsupport::must(d.settle());
    }

    DrawingBoard& board(const std::string& label) {
        return label == "draw" ? d.root().drawBoard() : d.root().draw2Board();
    }
    DrawingBoard& shown() { return board(d.currentLabel()); }

    // A press, moves through the points after the first, a release at the
    // last, all in stage units.
    void drag(std::initializer_list<Point> points) {
        const Point* p = points.begin();
        d.press(*p);
        for (++p; p != points.end(); ++p)
            d.move(*p);
        d.release(*(points.end() - 1));
    }

    // Where the artwork shows no more than the white paper.
    bool paperIsBlank(const engine::ImageBuffer& img) {
        for (int y = 20; y < 390; y += 10)
            for (int x = 100; x < 530; x += 10)
                if (img.pixel(x, y) != kWhite)
                    return false;
        return true;
    }

    // The only objects above the frame's artwork are this board's pen
    // indicator, canvas and stroke layer, in that order: the strokes stay on
    // top.
    void expectOnlyOwnLayersOnTop(const DrawingBoard& b) {
        const app::AppRoot& root = d.root();
        ASSERT_EQ(root.numChildren(), root.frameObjectCount() + 3);
        ASSERT_NE(b.penIndicator(), nullptr);
        EXPECT_EQ(&root.childAt(root.numChildren() - 3), b.penIndicator());
        EXPECT_EQ(&root.childAt(root.numChildren() - 2), b.Canvas_sp);
        EXPECT_EQ(&root.childAt(root.numChildren() - 1), b.Drawing_sh);
    }

    HeadlessDriver d = testsupport::driver();
};

TEST_F(Board, OpensOnDrawEmptyWithTheEntryPen) {
    ASSERT_EQ(d.currentLabel(), "draw");
    EXPECT_FALSE(d.playing());
    const DrawingBoard& b = shown();
    EXPECT_EQ(b.Drawing, 0);
    EXPECT_EQ(b.LineSize, 7);
    EXPECT_EQ(b.DrawColor, 0);
    expectOnlyOwnLayersOnTop(b);
    EXPECT_EQ(b.Canvas_sp->opacity(), 0);
    EXPECT_FALSE(b.Drawing_sh->receivesPointer());
    EXPECT_EQ(b.Drawing_sh->strokes().segmentCount(), 0u);
    EXPECT_TRUE(paperIsBlank(d.renderStage()));
}

TEST_F(Board, FirstStrokeIsBlackAndSevenWide) {
    drag({{200, 200}, {260, 200}, {320, 200}});
    const engine::ImageBuffer img = d.renderStage();
    EXPECT_EQ(img.pixel(250, 200), kBlack);
    EXPECT_EQ(img.pixel(250, 197), kBlack);
    EXPECT_EQ(img.pixel(250, 202), kBlack);
    EXPECT_EQ(img.pixel(250, 195), kWhite);
    EXPECT_EQ(img.pixel(250, 204), kWhite);
    EXPECT_NEAR(inkDown(img, 250, 180, 220), 7.0, 0.1);
    // Round caps: half the width past the last point, and no further.
    EXPECT_EQ(img.pixel(322, 200), kBlack);
    EXPECT_EQ(img.pixel(324, 200), kWhite);
    EXPECT_EQ(shown().Drawing, 0);
}

TEST_F(Board, PenChosenLaterAppliesToTheNextStrokeOnly) {
    drag({{150, 200}, {450, 200}});
    testsupport::must(d.tap("size4_btn"));
    testsupport::must(d.tap("white_btn"));
    EXPECT_EQ(shown().LineSize, 24);
    EXPECT_EQ(shown().DrawColor, 0xFFFFFF);
    // Pressed on the black stroke: the press reaches the canvas under it.
    drag({{300, 200}, {300, 150}, {300, 250}});

    const auto& styles = shown().Drawing_sh->strokes().styles();
    ASSERT_EQ(styles.size(), 2u);
    EXPECT_EQ(styles[0], (drawing::PenStyle{7, 0x000000}));
    EXPECT_EQ(styles[1], (drawing::PenStyle{24, 0xFFFFFF}));

    const engine::ImageBuffer img = d.renderStage();
    // The white stroke cuts a gap as wide as its pen into the black one,
    // which keeps its own width elsewhere.
    EXPECT_EQ(img.pixel(300, 200), kWhite);
    EXPECT_EQ(blackAlong(img, 200, 200, 400), 200 + 1 - 24);
    EXPECT_NEAR(inkDown(img, 200, 180, 220), 7.0, 0.1);
}

TEST_F(Board, TapWithoutMovementLeavesNoMark) {
    d.tapAt({300, 200});
    EXPECT_EQ(shown().Drawing, 0);
    EXPECT_EQ(shown().Drawing_sh->strokes().segmentCount(), 0u);
    EXPECT_TRUE(paperIsBlank(d.renderStage()));
}

TEST_F(Board, StrokeReleasedOutsideContinuesOnTheNextMoveOverTheCanvas) {
    d.press({200, 200});
    d.move({300, 200});
    d.move({600, 200}); // over the width buttons: not the canvas
    d.release({600, 200});
    EXPECT_EQ(shown().Drawing, 1);
    d.move({300, 300}); // back in, no button held
    EXPECT_EQ(shown().Drawing_sh->strokes().segmentCount(), 2u);

    const engine::ImageBuffer img = d.renderStage();
    EXPECT_EQ(img.pixel(300, 250), kBlack) << "joined from the last point inside";
    EXPECT_EQ(img.pixel(450, 200), kWhite) << "nothing drawn towards the outside";
    EXPECT_EQ(img.pixel(450, 250), kWhite);

    // The next release over the canvas ends it. The platforms drop a release
    // without its press, so the app is given this one directly.
    d.app().pointerUp({300, 300});
    d.move({350, 350});
    EXPECT_EQ(shown().Drawing_sh->strokes().segmentCount(), 2u);
}

TEST_F(Board, StrokesAlongTheEdgeReachHalfTheWidthBeyondIt) {
    const engine::ImageBuffer before = d.renderStage();
    testsupport::must(d.tap("size4_btn"));
    drag({{90, 100}, {90, 300}});
    const engine::ImageBuffer img = d.renderStage();
    // 12 units left of x 90, over the colour buttons, unclipped.
    EXPECT_EQ(img.pixel(79, 200), kBlack);
    EXPECT_EQ(img.pixel(78, 200), kBlack);
    EXPECT_EQ(img.pixel(76, 200), before.pixel(76, 200));
    EXPECT_EQ(img.pixel(101, 200), kBlack);
    EXPECT_EQ(img.pixel(103, 200), kWhite);
    // The cap above the first point, too.
    EXPECT_EQ(img.pixel(90, 89), kBlack);
    EXPECT_EQ(img.pixel(90, 86), before.pixel(90, 86));
}

TEST_F(Board, EveryMoveBetweenTwoFramesShows) {
    platform::StageViewport viewport(1280, 960, 640, 480);
    platform::FramePainter painter(d.app());
    engine::ImageBuffer frame(1280, 960);
    painter.paint(platform::BitmapSurface(frame), viewport, platform::Repaint::Full);

    // Several moves, then one frame painted from the damage alone.
    drag({{120, 50}, {200, 120}, {260, 90}, {330, 300}, {500, 380}});
    testsupport::must(d.tap("red_btn"));
    drag({{500, 40}, {130, 370}});
    painter.paint(platform::BitmapSurface(frame), viewport, platform::Repaint::Damaged);

    // The painter's bands are cut where its threads' costs balance, and
    // cairo clips a path's edges to its band, rounding where they cross: a
    // pixel on a band's last row may come out a level apart from a frame
    // drawn in one piece. A lost move differs by far more.
    const engine::ImageBuffer full = d.renderToImage(1280, 960);
    const auto level = [](engine::Color a, engine::Color b) {
        return std::max(
            {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
    };
    int differing = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 1280; ++x)
            differing += level(frame.pixel(x, y), full.pixel(x, y)) > 1;
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(full.pixel(2 * 315, 2 * 205), Color::fromRgb24(0xFF0000));
}

class BoardClear : public Board, public testing::WithParamInterface<std::string> {};

INSTANTIATE_TEST_SUITE_P(FromEither, BoardClear, testing::Values("draw", "draw2"),
                         [](const auto& p) { return p.param; });

TEST_P(BoardClear, ControlsLieOutsideTheCanvasAndAboveTheBanner) {
    if (GetParam() == "draw2")
        testsupport::must(d.tap("reset_mc"));
    std::vector<std::string> names = {"reset_mc", "home_mc"};
    for (const drawing::ColorButton& b : drawing::kColorButtons)
        names.emplace_back(b.button);
    for (const drawing::WidthButton& b : drawing::kWidthButtons)
        names.emplace_back(b.button);
    for (const std::string& name : names) {
        const engine::DisplayObject* obj = d.named(name);
        ASSERT_NE(obj, nullptr) << name;
        const engine::Rect r = obj->localToStage().mapRect(obj->localBounds());
        EXPECT_TRUE(r.intersected(drawing::kCanvasRect).empty()) << name;
        EXPECT_LE(r.bottom(), 420) << name;
        EXPECT_GE(std::min(r.w, r.h), 40) << name << " is too small for a finger";
        EXPECT_TRUE(d.tapPoint(name).has_value()) << name;
    }
    EXPECT_EQ(d.named("reset_mc")->kind(), engine::ObjectKind::Clip);
    EXPECT_EQ(d.named("home_mc")->kind(), engine::ObjectKind::Clip);
}

TEST_P(BoardClear, ShowsTheOtherBoardEmptyWithThePenReset) {
    if (GetParam() == "draw2")
        testsupport::must(d.tap("reset_mc"));
    ASSERT_EQ(d.currentLabel(), GetParam());
    const std::string other = GetParam() == "draw" ? "draw2" : "draw";

    testsupport::must(d.tap("purple_btn"));
    testsupport::must(d.tap("size3_btn"));
    drag({{150, 150}, {400, 300}});
    d.press({200, 300});
    d.move({250, 300}); // a stroke still in progress when the board is cleared
    d.release({600, 300});
    ASSERT_FALSE(paperIsBlank(d.renderStage()));

    testsupport::must(d.tap("reset_mc"));
    EXPECT_EQ(d.currentLabel(), other);
    EXPECT_FALSE(d.playing());
    EXPECT_EQ(board(GetParam()).Canvas_sp, nullptr);
    EXPECT_EQ(board(GetParam()).Drawing_sh, nullptr);
    const DrawingBoard& b = board(other);
    EXPECT_EQ(b.Drawing, 0);
    EXPECT_EQ(b.LineSize, 7);
    EXPECT_EQ(b.DrawColor, 0);
    expectOnlyOwnLayersOnTop(b);
    EXPECT_TRUE(paperIsBlank(d.renderStage()));

    drag({{200, 200}, {320, 200}});
    EXPECT_NEAR(inkDown(d.renderStage(), 250, 180, 220), 7.0, 0.1);
}

TEST_P(BoardClear, HomeLandsOnTheHomeMenuAndDrawingReopensDrawEmpty) {
    if (GetParam() == "draw2")
        testsupport::must(d.tap("reset_mc"));
    ASSERT_EQ(d.currentLabel(), GetParam());
    drag({{150, 150}, {400, 300}});

    testsupport::must(d.tap("home_mc"));
    // At once, without ticks: no intro.
    EXPECT_EQ(d.currentFrame(), 38);
    EXPECT_FALSE(d.playing());
    EXPECT_EQ(d.root().numChildren(), d.root().frameObjectCount());

    testsupport::must(d.tap("draw_btn"));
    testsupport::must(d.settle());
    EXPECT_EQ(d.currentLabel(), "draw");
    expectOnlyOwnLayersOnTop(d.root().drawBoard());
    EXPECT_EQ(d.root().drawBoard().LineSize, 7);
    EXPECT_TRUE(paperIsBlank(d.renderStage()));
}

TEST_F(Board, EachBoardWritesOnlyItsOwnPenAndLayers) {
    testsupport::must(d.tap("size4_btn"));
    testsupport::must(d.tap("reset_mc"));
    DrawingBoard& draw = d.root().drawBoard();
    DrawingBoard& draw2 = d.root().draw2Board();
    testsupport::must(d.tap("lime_btn"));
    testsupport::must(d.tap("size1_btn"));
    EXPECT_EQ(draw2.DrawColor1, 0xCCFF66);
    EXPECT_EQ(draw2.LineSize1, 5);
    // The first board keeps the pen it was left with; nothing of it is on
    // the root any more.
    EXPECT_EQ(draw.LineSize, 24);
    EXPECT_EQ(draw.DrawColor, 0);
    EXPECT_EQ(draw.Canvas_sp, nullptr);
    EXPECT_EQ(draw.Drawing_sh, nullptr);
    expectOnlyOwnLayersOnTop(draw2);
    drag({{200, 200}, {300, 200}});
    EXPECT_EQ(draw2.Drawing1_sh->strokes().segmentCount(), 1u);
}

// Opens the board of the parameter, "draw" or "draw2" (by clearing "draw").
class BothBoards : public Board, public testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        if (GetParam() == "draw2")
            testsupport::must(d.tap("reset_mc"));
        ASSERT_EQ(d.currentLabel(), GetParam());
    }
};

INSTANTIATE_TEST_SUITE_P(Each, BothBoards, testing::Values("draw", "draw2"),
                         [](const auto& p) { return p.param; });

// Both boards, every pen button, with the values a child gets from each:
// the stroke drawn after the tap carries them.
TEST_P(BothBoards, EveryPenButtonSetsTheNextStroke) {
    struct Pen {
        const char* button;
        engine::Rgb24 color;
    };
    const Pen colors[] = {
        {"red_btn", 0xFF0000},      {"blue_btn", 0x0000CE},   {"yellow_btn", 0xFFFF39},
        {"green_btn", 0x00CF31},    {"orange_btn", 0xFF6900}, {"pink_btn", 0xFF99FF},
        {"green1_btn", 0x006939},   {"purple_btn", 0x9900CC}, {"brown_btn", 0x6B3400},
        {"babyblue_btn", 0x00CFFF}, {"black_btn", 0},         {"gray_btn", 0x9C9A9C},
        {"nude_btn", 0xFFCCCC},     {"fuchia_btn", 0xFF00CC}, {"lime_btn", 0xCCFF66},
        {"sea_btn", 0x0000FF},      {"white_btn", 0xFFFFFF},
    };
    const auto lastStyle = [&] { return shown().Drawing_sh->strokes().styles().back(); };
    for (const Pen& pen : colors) {
        testsupport::must(d.tap(pen.button));
        drag({{200, 200}, {300, 220}});
        EXPECT_EQ(lastStyle(), (drawing::PenStyle{7, pen.color})) << pen.button;
    }
    struct Width {
        const char* button;
        float width;
    };
    for (const Width w : {Width{"size1_btn", 5}, Width{"size2_btn", 10}, Width{"size3_btn", 16},
                          Width{"size4_btn", 24}}) {
        testsupport::must(d.tap(w.button));
        drag({{200, 300}, {300, 320}});
        EXPECT_EQ(lastStyle(), (drawing::PenStyle{w.width, 0xFFFFFF})) << w.button;
    }
}

// Which handler each control and the canvas run, by the names a dump of the
// bindings shows.
TEST_P(BothBoards, HandlersAreBoundUnderTheBoardsNames) {
    const bool second = GetParam() == "draw2";
    using engine::PointerEventType;
    using Names = std::vector<std::string>;
    struct Case {
        const char* control;
        const char* onDraw;
        const char* onDraw2;
    };
    const Case clicks[] = {
        {"red_btn", "red", "red1"},          {"green_btn", "green", "green111"},
        {"green1_btn", "green1", "green11"}, {"white_btn", "white", "white1"},
        {"size1_btn", "size1", "size11"},    {"size4_btn", "size4", "size41"},
        {"reset_mc", "button", "button1"},
    };
    for (const Case& c : clicks)
        EXPECT_EQ(d.named(c.control)->handlerNames(PointerEventType::Click),
                  Names{second ? c.onDraw2 : c.onDraw})
            << c.control;
    const engine::DisplayObject& canvas = *shown().Canvas_sp;
    EXPECT_EQ(canvas.handlerNames(PointerEventType::Press),
              Names{second ? "MouseDown1" : "MouseDown"});
    EXPECT_EQ(canvas.handlerNames(PointerEventType::Move),
              Names{second ? "MouseMove1" : "MouseMove"});
    EXPECT_EQ(canvas.handlerNames(PointerEventType::Release),
              Names{second ? "MouseUp1" : "MouseUp"});
    EXPECT_TRUE(canvas.handlerNames(PointerEventType::Click).empty());
}

TEST_F(Board, CanvasIsTheRectangleAt89_85_7_7Sized449_75By384_7) {
    const engine::DisplayObject& canvas = *shown().Canvas_sp;
    EXPECT_EQ(canvas.localToStage().mapRect(canvas.localBounds()),
              (engine::Rect{89.85, 7.7, 449.75, 384.7}));
    // Just inside each edge the canvas takes the pointer; just outside it
    // does not. Right edge 539.6, bottom edge 392.4.
    const struct {
        Point inside, outside;
    } edges[] = {
        {{89.9, 200}, {89.8, 200}},
        {{300, 7.75}, {300, 7.65}},
        {{539.55, 200}, {539.65, 200}},
        {{300, 392.35}, {300, 392.45}},
    };
    for (const auto& e : edges) {
        EXPECT_EQ(engine::hitTest(d.root(), e.inside), &canvas) << e.inside.x << ", " << e.inside.y;
        EXPECT_NE(engine::hitTest(d.root(), e.outside), &canvas)
            << e.outside.x << ", " << e.outside.y;
    }
}

TEST_F(Board, ANewPressEndsAStrokeLeftOpenOutside) {
    d.press({200, 200});
    d.move({300, 200});
    d.move({600, 200});
    d.release({600, 200});
    ASSERT_EQ(shown().Drawing, 1);
    // Pressed again over the canvas: a new stroke from here, not a segment
    // joining the old one.
    drag({{200, 300}, {250, 300}});
    const drawing::StrokeList& strokes = shown().Drawing_sh->strokes();
    EXPECT_EQ(strokes.styles().size(), 2u);
    EXPECT_EQ(strokes.segmentCount(), 2u);
    const engine::ImageBuffer img = d.renderStage();
    EXPECT_EQ(img.pixel(225, 300), kBlack);
    EXPECT_EQ(img.pixel(250, 250), kWhite) << "joined to the open stroke";
    EXPECT_EQ(shown().Drawing, 0);
}

// A drawing too long to replay inside one frame turns with the device: the
// frames go on (the host keeps ticking while it replays), and once it is
// done the frame is the one a board drawn at the new size from the start
// shows.
class BoardReplay : public Board, public testing::WithParamInterface<drawing::ReplayMode> {};

INSTANTIATE_TEST_SUITE_P(Modes, BoardReplay,
                         testing::Values(drawing::ReplayMode::OnThread,
                                         drawing::ReplayMode::InSlices),
                         [](const testing::TestParamInfo<drawing::ReplayMode>& mode) {
                             return mode.param == drawing::ReplayMode::OnThread ? "OnThread"
                                                                                : "InSlices";
                         });

TEST_P(BoardReplay, ALongDrawingTurnsWithTheDeviceWhileTheFramesGoOn) {
    const auto scribble = [](HeadlessDriver& driver) {
        const auto at = [](int i) {
            const double t = 0.004 * i;
            return Point{314.7 + 200 * std::sin(3 * t), 200 + 170 * std::sin(4 * t + 0.5)};
        };
        driver.press(at(0));
        for (int i = 1; i <= int(drawing::StrokeCache::kReplayAtOnceSegments) + 400; ++i)
            driver.move(at(i));
        driver.release(at(0));
    };
    platform::Host& host = d.host();
    host.paint(platform::Repaint::Full);
    shown().Drawing_sh->setReplayMode(GetParam());
    scribble(d);
    host.paint(platform::Repaint::Damaged);
    ASSERT_FALSE(d.app().wantsTicks());

    d.setDevice(480, 640);
    host.paint(platform::Repaint::Damaged);
    EXPECT_TRUE(shown().Drawing_sh->replaying());
    int ticks = 0;
    for (; d.app().wantsTicks() && ticks < 20'000; ++ticks) {
        d.tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(shown().Drawing_sh->replaying());
    EXPECT_FALSE(host.paint(platform::Repaint::Damaged).empty());

    HeadlessDriver upright = testsupport::driver();
    testsupport::must(upright.settle());
    testsupport::must(upright.tap("draw_btn"));
    testsupport::must(upright.settle());
    upright.setDevice(480, 640);
    upright.host().paint(platform::Repaint::Full);
    scribble(upright);
    upright.host().paint(platform::Repaint::Damaged);
    ASSERT_FALSE(upright.root().drawBoard().Drawing_sh->replaying());

    const engine::ImageBuffer& turned = *host.bitmap();
    const engine::ImageBuffer& fresh = *upright.host().bitmap();
    int worst = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 480; ++x) {
            const Color p = turned.pixel(x, y), q = fresh.pixel(x, y);
            worst =
                std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    EXPECT_LE(worst, 1);
}

} // namespace
