/*
 * Makes renderers and offscreen targets, scales bitmaps and moves pixels between bitmaps and the
 * page, all on canvases named by integer handles. Drawing goes to a canvas first, and a bitmap's
 * memory receives it when its renderer is destroyed, so the renderer must be gone before the
 * bitmap is read. Whole bitmaps are drawn on the canvas Mirrors gives for them, while bands and
 * scaled images use temporary canvases released here. The screen renderer draws on the page
 * directly, with separate calls to read and write its pixels.
 */
#include "engine/gfx/NullRenderer.h"
#include "engine/gfx/RenderBackend.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/canvas/CanvasCalls.h"
#include "engine/gfx/canvas/CanvasMirrors.h"
#include "engine/gfx/canvas/CanvasRenderer.h"

// The backend's factories, on the browser's 2D canvas.

namespace engine {

namespace {

// A renderer that draws through a canvas renderer of its own: those below
// differ only in how that canvas is filled first and read back after.
class CanvasForwarder : public Renderer {
  public:
    // Only the methods overridden here reach canvas_; Renderer's other virtual methods, such as
    // copyImage, run their base versions.
    void setTransform(const Affine& m) override { canvas_.setTransform(m); }
    void fillPath(const Path& p, const Paint& paint, FillRule rule) override {
        canvas_.fillPath(p, paint, rule);
    }
    void strokePath(const Path& p, const Paint& paint, const StrokeStyle& style) override {
        canvas_.strokePath(p, paint, style);
    }
    void pushClip(const Rect& device) override { canvas_.pushClip(device); }
    void popClip() override { canvas_.popClip(); }
    void clear(const Rect& device, Color color) override { canvas_.clear(device, color); }
    bool drawImage(const ImageBuffer& image, int x, int y) override {
        return canvas_.drawImage(image, x, y);
    }
    bool drawForm(const PreparedForm& form, const Affine& toDevice) override {
        return canvas_.drawForm(form, toDevice);
    }

  protected:
    // Keeps the handle for subclasses to fill, read back or release; nothing in this class
    // releases it.
    CanvasForwarder(int handle, Point origin, int width, int height)
        : handle_(handle), canvas_(handle, origin, width, height) {}

    int handle_;
    canvas::CanvasRenderer canvas_;
};

// Draws into a bitmap's mirror and, once done, brings the bitmap's memory
// up to date where it drew. `band` rows only, when given.
class BufferRenderer final : public CanvasForwarder {
  public:
    BufferRenderer(ImageBuffer& target, int top, int rows)
        : CanvasForwarder(canvas::Mirrors::instance().canvasOf(target), {0, 0}, target.width(),
                          target.height()),
          target_(target) {
        // The pin is held until the destructor has read the pixels back, so it covers the whole
        // time this renderer draws on the mirror.
        canvas::Mirrors::instance().pin(target_, true);
        // Keeps drawing to the given rows: top 10 and rows 5 leave only y from 10 up to 15. The
        // destructor pops this clip, so callers must balance their own pushes and pops.
        canvas_.pushClip({0, double(top), double(target.width()), double(rows)});
    }
    ~BufferRenderer() override {
        canvas_.popClip();
        // Copies back only the area the canvas renderer reports as drawn, and does so before the
        // pin is let go.
        canvas::Mirrors::instance().readBack(target_, canvas_.drawn());
        canvas::Mirrors::instance().pin(target_, false);
    }
    BufferRenderer(const BufferRenderer&) = delete;
    BufferRenderer& operator=(const BufferRenderer&) = delete;

  private:
    // Held by reference and used in the destructor, so the bitmap must outlive the renderer.
    ImageBuffer& target_;
};

class CanvasOffscreen final : public OffscreenTarget {
  public:
    // A zero or negative side makes both sides 0: 300 by -1 becomes 0 by 0. No canvas is made then
    // and the handle stays 0, which is also the page's visible canvas, so the methods below test
    // the size before they use the handle.
    CanvasOffscreen(int width, int height)
        : width_(width > 0 && height > 0 ? width : 0), height_(width_ ? height : 0),
          handle_(width_ ? cb_new_canvas(width_, height_) : 0),
          renderer_(handle_, {0, 0}, width_, height_) {}
    ~CanvasOffscreen() override {
        // Without this test an empty target would release canvas 0, the page's own.
        if (width_)
            cb_release(handle_);
    }
    CanvasOffscreen(const CanvasOffscreen&) = delete;
    CanvasOffscreen& operator=(const CanvasOffscreen&) = delete;

    int width() const override { return width_; }
    int height() const override { return height_; }
    Renderer& renderer() override {
        // An empty target's renderer_ carries handle 0, so handing it out would let drawing land
        // on the page.
        if (!width_)
            return empty_;
        return renderer_;
    }
    Color pixel(int x, int y) override {
        // Also catches every position in an empty target, whose sides are 0.
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return {0, 0, 0, 0};
        const std::uint32_t v = cb_pixel(handle_, x, y);
        // The top byte goes to Color's first field: 0xFF800040 gives 255, 128, 0, 64.
        return {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8),
                std::uint8_t(v)};
    }

  private:
    // The order matters: members are initialised as declared, and the height is worked out from
    // the width, the handle from both, and the renderer from all three.
    int width_, height_, handle_;
    canvas::CanvasRenderer renderer_;
    NullRenderer empty_;
};

} // namespace

std::unique_ptr<Renderer> makeRenderer(ImageBuffer& target) {
    if (target.width() == 0 || target.height() == 0)
        return std::make_unique<NullRenderer>();
    return std::make_unique<BufferRenderer>(target, 0, target.height());
}

std::unique_ptr<Renderer> makeRenderer(const ImageRows& band) {
    // Bands are drawn on the one thread the browser build has; ImageRows
    // does not name its buffer, so the band is drawn through a canvas of its
    // own, filled from memory and read back.
    if (band.width() == 0 || band.rows() == 0)
        return std::make_unique<NullRenderer>();
    class BandRenderer final : public CanvasForwarder {
      public:
        // The canvas is only as tall as the band; the origin tells the renderer that its first row
        // is row top() of the bitmap.
        explicit BandRenderer(const ImageRows& rows)
            : CanvasForwarder(cb_new_canvas(rows.width(), rows.rows()), {0, double(rows.top())},
                              rows.width(), rows.rows()),
              rows_(rows) {
            // The whole band is read back at the end, so what it already holds must be on the
            // canvas first or undrawn pixels would be lost. data() is stepped to the band's first
            // row: a band with top 100 starts 100 strides in.
            cb_upload(handle_, rows_.data() + std::ptrdiff_t(rows_.top()) * rows_.stride(),
                      rows_.stride(), 0, 0, rows_.width(), rows_.rows());
        }
        ~BandRenderer() override {
            // Has to come before the release, which gives up the canvas holding the drawing.
            cb_read(handle_, rows_.data() + std::ptrdiff_t(rows_.top()) * rows_.stride(),
                    rows_.stride(), 0, 0, rows_.width(), rows_.rows());
            cb_release(handle_);
        }
        BandRenderer(const BandRenderer&) = delete;
        BandRenderer& operator=(const BandRenderer&) = delete;

      private:
        // A copy of the view, whose pixel memory is written in the destructor and so must still
        // exist then.
        ImageRows rows_;
    };
    return std::make_unique<BandRenderer>(band);
}

std::unique_ptr<OffscreenTarget> makeOffscreen(int width, int height) {
    return std::make_unique<CanvasOffscreen>(width, height);
}

// The browser's own smoothing is quick whatever the quality asked.
ImageBuffer scaledImage(const ImageBuffer& source, int width, int height, ScaleQuality) {
    ImageBuffer out(width, height);
    if (source.width() == 0 || source.height() == 0 || out.width() == 0 || out.height() == 0)
        return out;
    // This canvas belongs to Mirrors and is not released here, unlike the temporary one it is
    // scaled onto.
    const int from = canvas::Mirrors::instance().canvasOf(source);
    const int to = cb_new_canvas(width, height);
    cb_draw_scaled(to, from, width, height);
    cb_read(to, out.data(), out.stride(), 0, 0, width, height);
    cb_release(to);
    return out;
}

namespace screen {

// The page's visible canvas is canvas 0.

std::unique_ptr<Renderer> makeRenderer(int width, int height) {
    return std::make_unique<canvas::CanvasRenderer>(0, Point{0, 0}, width, height);
}

void read(ImageBuffer& image, const DeviceRect& area) {
    // Cuts the area to the image, so that no pixel outside its memory is written: 800 by 600 asked
    // of a 640 by 480 image reads 640 by 480.
    const DeviceRect r = area.intersected({0, 0, image.width(), image.height()});
    if (!r.empty())
        cb_read(0, image.data(), image.stride(), r.x, r.y, r.w, r.h);
}

void write(const ImageBuffer& image, const DeviceRect& area) {
    // The same cut as in read, here so that nothing past the image's memory is uploaded; an area
    // wholly outside does nothing.
    const DeviceRect r = area.intersected({0, 0, image.width(), image.height()});
    if (!r.empty())
        cb_upload(0, image.data(), image.stride(), r.x, r.y, r.w, r.h);
}

} // namespace screen

} // namespace engine
