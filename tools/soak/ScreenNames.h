#pragma once
// For every frame of the root clip, whether it is a screen the app stops on
// and the instance names its entry hook looks up or binds. Found by running
// the app's own hooks in check mode over a copy of the artwork that carries
// no names at all, so each hook reports everything it addresses as missing:
// the list is the hooks' own, with nothing to keep in step by hand.

#include "engine/artwork/ArtworkData.h"
#include "engine/base/Result.h"

#include <string>
#include <vector>

namespace soak {

class ScreenNames {
  public:
    // Runs every entry hook of `art`'s root clip; fails when the artwork has
    // no root clip with the frame map's frames.
    static engine::Result<ScreenNames> fromArtwork(const engine::Artwork& art);

    int frameCount() const { return int(names_.size()); }
    // Whether `frame` (1-based) is one the app may stop on: it has an entry
    // hook, and the frame map gives it a label or it is the home menu.
    bool isScreen(int frame) const;
    // The names the hook of `frame` addresses; empty for frames without one.
    const std::vector<std::string>& names(int frame) const;

  private:
    std::vector<std::vector<std::string>> names_; // index frame - 1
    std::vector<bool> screens_;                   // index frame - 1
};

} // namespace soak
