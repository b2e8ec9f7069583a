#include "platform/adsdk/AdSdkConfig.h"

namespace platform::adsdk {

std::string_view configuredAdServer() {
#ifdef COLOURING_AD_SERVER
    return COLOURING_AD_SERVER;
#else
    return "";
#endif
}

} // namespace platform::adsdk
