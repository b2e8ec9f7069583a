#include "shell/ScreenHost.h"

namespace shell {

engine::DisplayObject* ScreenHost::bind(std::string_view name, engine::PointerEventType type,
                                        std::string handlerName, engine::PointerHandler handler) {
    engine::DisplayObject* obj = find(name);
    if (obj)
        obj->on(type, std::move(handler), std::move(handlerName));
    return obj;
}

engine::DisplayObject* ScreenHost::bindClick(std::string_view name, std::string handlerName,
                                             std::function<void()> action) {
    return bind(name, engine::PointerEventType::Click, std::move(handlerName),
                [action = std::move(action)](const engine::PointerEvent&) { action(); });
}

std::string showScreenHandlerName(std::string_view label) {
    return "showScreen(" + std::string(label) + ")";
}

std::string playSequenceHandlerName(std::string_view scene, int frame) {
    return "playSequence(" + std::string(scene) + ", " + std::to_string(frame) + ")";
}

} // namespace shell
