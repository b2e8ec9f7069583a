#pragma once
// A container with a frame sequence of its own: entering a frame discards the
// objects of the previous frame (with their bindings and tints), builds the
// new frame's objects from the artwork beneath any objects added by code, makes
// its named objects reachable by name, and runs the frame's entry hook.

#include "engine/artwork/ArtworkData.h"
#include "engine/display/Container.h"
#include "engine/timeline/FrameNames.h"
#include "engine/timeline/Timeline.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TimelineClip : public Container {
  public:
    // `art` must outlive the clip.
    TimelineClip(const Artwork& art, const ClipDef& clip);
    ~TimelineClip() override;

    Timeline& timeline() { return timeline_; }
    const Timeline& timeline() const { return timeline_; }
    const ClipDef& clip() const { return clip_; }

    // The object placed under `name` on the current frame; null when absent.
    // Names are looked up among the frame's objects and their descendants,
    // not inside named objects (a thumbnail's picture keeps its area names to
    // itself).
    DisplayObject* named(std::string_view name) const;
    const NameIndex& names() const { return names_; }

    // How many of the children, from the bottom, belong to the current frame.
    std::size_t frameObjectCount() const { return frameObjectCount_; }

    // Objects added by code sit above the frame's artwork and survive frame
    // changes until removed.
    DisplayObject& addOnTop(std::unique_ptr<DisplayObject> obj);
    std::unique_ptr<DisplayObject> removeAdded(const DisplayObject& obj);

    // A frame is usually entered from inside a handler of one of the objects
    // it discards. Those objects leave the tree and the name index at once
    // but are destroyed only here, which the owner calls between events,
    // when no handler of theirs can be running. Covers the nested clips too.
    void collectRetired();

    // The clips placed by the current frame's layers, in drawing order.
    const std::vector<TimelineClip*>& nestedClips() const { return nested_; }
    // One tick for the nested clips: each playing one enters its next frame,
    // in drawing order, and then its own nested clips tick in turn. Clips
    // built during this tick (by a frame entered in it) keep their first
    // frame until the next one.
    void tickNestedClips();
    // Whether this clip or any clip nested in it is playing.
    bool animating() const;
    // How many frames have been entered so far.
    std::uint64_t frameEntries() const { return frameEntries_; }

  private:
    void enterFrame(int frame);

    const Artwork& art_;
    const ClipDef& clip_;
    Timeline timeline_;
    std::size_t frameObjectCount_ = 0;
    NameIndex names_;
    std::vector<std::unique_ptr<DisplayObject>> retired_;
    std::vector<TimelineClip*> nested_;
    std::uint64_t frameEntries_ = 0;
};

} // namespace engine
