#pragma once
// A vector shape: artwork items shared with the artwork it came from, plus
// any drawing commands recorded at run time (filled rectangles, line styles,
// move-to and line-to), drawn after the artwork items in recording order.

#include "engine/display/DisplayObject.h"
#include "engine/gfx/Paint.h"
#include "engine/gfx/PreparedForm.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Shape : public DisplayObject {
  public:
    Shape();
    explicit Shape(std::shared_ptr<const std::vector<ShapeItem>> art);
    // A shape of a prepared form's items, which a renderer that can
    // composites from the form (PreparedForm.h) while the shape draws
    // nothing at run time and its colour transform only fades it.
    explicit Shape(std::shared_ptr<const PreparedForm> form);
    ~Shape() override;

    const std::vector<ShapeItem>& artItems() const;
    // The artwork items as shared with the artwork; null for none.
    const std::shared_ptr<const std::vector<ShapeItem>>& sharedArt() const { return art_; }

    // Run-time drawing. lineStyle starts a new stroked path for the segments
    // that follow (opaque, round caps and joins); moveTo and lineTo extend it.
    void lineStyle(double width, Rgb24 color);
    void moveTo(Point p);
    void lineTo(Point p);
    void fillRect(const Rect& r, Rgb24 color, double alpha = 1);
    // Items recorded at run time, in order.
    const std::vector<ShapeItem>& drawnItems() const { return drawn_; }
    // Counts the edits of the run-time drawing: it changes whenever what is
    // drawn may change, including a lineTo that extends the current item.
    std::uint64_t drawnVersion() const { return drawnVersion_; }

    Rect localBounds() const override;
    void renderContent(Renderer& renderer, const Affine& toDevice,
                       const ColorTransform& ct) const override;
    bool hitsOwnGeometry(Point local) const override;

  private:
    // The stroked item that lineTo extends, made the last item again (same
    // style, starting at the pen) when a fill was recorded after it.
    ShapeItem& currentStroke();
    void growBounds(const Rect& r);
    // The painted bounds of each artwork item, made at the first ask: hit
    // tests ask for them on every press.
    const std::vector<Rect>& artBounds() const;

    std::shared_ptr<const std::vector<ShapeItem>> art_;
    std::shared_ptr<const PreparedForm> form_;
    std::vector<ShapeItem> drawn_;
    std::uint64_t drawnVersion_ = 0;
    Point pen_;
    bool hasLineStyle_ = false;
    std::size_t strokeItem_ = 0;          // index in drawn_ of the current line style
    mutable std::vector<Rect> artBounds_; // see artBounds()
    mutable Rect cachedBounds_;
    mutable bool boundsValid_ = false;
};

} // namespace engine
