#pragma once
// Work a thread does behind the frames (a board's replay, screens prepared
// ahead) runs at a low priority. Linux gives each thread its own nice
// value: at nice 10, on a device of one core, the frames keep about nine
// tenths of it, and the work still moves on when the system is busy.
// Elsewhere the thread keeps its priority.

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {

inline void lowerThisThreadsPriority() {
#if defined(__linux__)
    constexpr int kBackgroundNice = 10;
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kBackgroundNice);
#endif
}

} // namespace engine
