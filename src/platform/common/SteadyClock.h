#pragma once
// The one monotonic clock the platforms read: seconds since an arbitrary
// start, never going back. Only a real platform's loop and the advertising
// SDK read it; the host and the headless driver are given times instead.

namespace platform {

double steadySeconds();

} // namespace platform
