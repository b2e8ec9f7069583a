#include "app/AppRoot.h"

#include "app/HomeMenu.h"
#include "app/MenuPages.h"
#include "app/Screens.h"
#include "coloring/PictureCatalogue.h"
#include "coloring/PictureScreen.h"

#include <cassert>

namespace app {

namespace {

const engine::ClipDef& rootClip(const engine::Artwork& art) {
    assert(!art.clips.empty());
    return art.clips.front();
}

} // namespace

AppRoot::AppRoot(const engine::Artwork& art) : TimelineClip(art, rootClip(art)) {
    registerEntryHooks();
}

AppRoot::~AppRoot() = default;

void AppRoot::registerEntryHooks() {
    // Keyed by 0-based index: the hook of global frame f sits at f - 1.
    engine::Timeline& t = timeline();
    t.setEntryHook(screens::kHomeMenuFrame - 1, [this] { bindHomeMenu(*this); });
    for (int page = 1; page <= screens::kMenuPageCount; ++page)
        t.setEntryHook(screens::menuPageFrame(page) - 1,
                       [this, page] { bindMenuPage(*this, page); });
    for (const coloring::PictureEntry& entry : coloring::pictureCatalogue())
        t.setEntryHook(entry.frame - 1,
                       [this, &entry] { coloring::bindPictureScreen(*this, entry); });
    // Both boards are reached by a play run or by clearing the other board;
    // their hooks stop there first, then set the board up.
    t.setEntryHook(screens::kDrawFrame - 1, [this] { draw_.enter(); });
    t.setEntryHook(screens::kDraw2Frame - 1, [this] { draw2_.enter(); });
}

void AppRoot::start() {
    timeline().start();
}

void AppRoot::showScreen(std::string_view label) {
    timeline().gotoLabelAndStop(label);
}

void AppRoot::playSequence(std::string_view scene, int frame) {
    timeline().playFrom(scene, frame);
}

void AppRoot::stopPlayback() {
    timeline().stop();
}

bool AppRoot::bindClick(std::string_view name, std::function<void()> action) {
    engine::DisplayObject* obj = named(name);
    if (!obj)
        return false;
    obj->on(engine::PointerEventType::Click,
            [action = std::move(action)](const engine::PointerEvent&) { action(); });
    return true;
}

} // namespace app
