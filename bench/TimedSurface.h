#pragma once
// Where a repaint's time goes, measured from outside the painter: a surface
// over a bitmap whose renderers time each drawing call by its kind before
// passing it on. What the stage's renderer spends outside its calls is the
// cache's own work between them (which parts to draw from where, the
// regions), and what the painter spends outside the stage's renderer is the
// damage, the plan and the bars. The extra clock reads are a few per call,
// small beside any call, but a bench that times the tap itself does it
// without this.

#include "engine/gfx/Renderer.h"
#include "platform/common/BitmapSurface.h"

#include <chrono>
#include <memory>
#include <utility>

namespace benchtimed {

using Clock = std::chrono::steady_clock;

// Seconds spent, summed over all renderers of the surface.
struct Parts {
    double paths = 0;     // filling and stroking paths
    double forms = 0;     // compositing prepared forms
    double composite = 0; // compositing bitmaps and coverage
    double fill = 0;      // filling pixels with one colour
    double clip = 0;      // clips and transforms
    double stage = 0;     // the whole life of the stage's renderers
    double calls() const { return paths + forms + composite + fill + clip; }
};

inline double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Calls `call`, adding the seconds it took to `total`.
template <class F> auto timed(double& total, F&& call) {
    // Added when the call returns, whatever it returns.
    struct Stopwatch {
        explicit Stopwatch(double& t) : total(t) {}
        Stopwatch(const Stopwatch&) = delete;
        Stopwatch& operator=(const Stopwatch&) = delete;
        ~Stopwatch() { total += seconds(start); }
        double& total;
        Clock::time_point start = Clock::now();
    } watch(total);
    return call();
}

class TimedRenderer final : public engine::Renderer {
  public:
    TimedRenderer(std::unique_ptr<engine::Renderer> inner, Parts& parts)
        : inner_(std::move(inner)), parts_(parts), born_(Clock::now()) {}
    ~TimedRenderer() override {
        inner_.reset(); // its last drawing reaches the bitmap here
        parts_.stage += seconds(born_);
    }
    TimedRenderer(const TimedRenderer&) = delete;
    TimedRenderer& operator=(const TimedRenderer&) = delete;

    void setTransform(const engine::Affine& m) override {
        timed(parts_.clip, [&] { inner_->setTransform(m); });
    }
    void fillPath(const engine::Path& p, const engine::Paint& paint,
                  engine::FillRule rule) override {
        timed(parts_.paths, [&] { inner_->fillPath(p, paint, rule); });
    }
    void strokePath(const engine::Path& p, const engine::Paint& paint,
                    const engine::StrokeStyle& style) override {
        timed(parts_.paths, [&] { inner_->strokePath(p, paint, style); });
    }
    bool drawForm(const engine::PreparedForm& form, const engine::Affine& m) override {
        return timed(parts_.forms, [&] { return inner_->drawForm(form, m); });
    }
    void pushClip(const engine::Rect& r) override {
        timed(parts_.clip, [&] { inner_->pushClip(r); });
    }
    void popClip() override {
        timed(parts_.clip, [&] { inner_->popClip(); });
    }
    void pushClipRects(const engine::Region& r, const engine::Rect& extent) override {
        timed(parts_.clip, [&] { inner_->pushClipRects(r, extent); });
    }
    void clear(const engine::Rect& r, engine::Color c) override {
        timed(parts_.fill, [&] { inner_->clear(r, c); });
    }
    void clearWithin(const engine::Region& r, engine::Color c) override {
        timed(parts_.fill, [&] { inner_->clearWithin(r, c); });
    }
    bool drawImage(const engine::ImageBuffer& image, int x, int y) override {
        return timed(parts_.composite, [&] { return inner_->drawImage(image, x, y); });
    }
    bool copyImage(const engine::ImageBuffer& image, int x, int y) override {
        return timed(parts_.composite, [&] { return inner_->copyImage(image, x, y); });
    }
    bool drawImageWithin(const engine::ImageBuffer& image, int x, int y,
                         const engine::Region& pixels, bool replace) override {
        return timed(parts_.composite,
                     [&] { return inner_->drawImageWithin(image, x, y, pixels, replace); });
    }
    bool fillCoverageWithin(const engine::CoverageView& coverage, int x, int y, engine::Color c,
                            const engine::Region& pixels) override {
        return timed(parts_.composite,
                     [&] { return inner_->fillCoverageWithin(coverage, x, y, c, pixels); });
    }
    bool drawRunsWithin(const engine::RunImage& image, int x, int y, const engine::Region& pixels,
                        bool replace) override {
        return timed(parts_.composite,
                     [&] { return inner_->drawRunsWithin(image, x, y, pixels, replace); });
    }
    void useStrokeForms(engine::StrokeForms* forms) override { inner_->useStrokeForms(forms); }
    engine::Status status() const override { return inner_->status(); }

  private:
    std::unique_ptr<engine::Renderer> inner_;
    Parts& parts_;
    Clock::time_point born_;
};

class TimedSurface final : public platform::PaintSurface {
  public:
    TimedSurface(engine::ImageBuffer& bitmap, Parts& parts) : inner_(bitmap), parts_(parts) {}

    int width() const override { return inner_.width(); }
    int height() const override { return inner_.height(); }
    std::unique_ptr<engine::Renderer> renderer() override {
        return std::make_unique<TimedRenderer>(inner_.renderer(), parts_);
    }
    bool bandable() const override { return inner_.bandable(); }
    std::unique_ptr<engine::Renderer> bandRenderer(int top, int rows) override {
        return std::make_unique<TimedRenderer>(inner_.bandRenderer(top, rows), parts_);
    }
    void keepStageSides(const engine::DeviceRect& stage, const engine::DeviceRect& region,
                        const engine::DeviceRect& rows) override {
        inner_.keepStageSides(stage, region, rows);
    }
    void restoreStageSides() override { inner_.restoreStageSides(); }
    engine::ImageBuffer* bitmap() override { return inner_.bitmap(); }
    void paintBars(const engine::DeviceRect& stage, const engine::DeviceRect& region) override {
        inner_.paintBars(stage, region);
    }

  private:
    platform::BitmapSurface inner_;
    Parts& parts_;
};

} // namespace benchtimed
