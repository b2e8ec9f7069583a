#pragma once
// Memory figures of this process from /proc/self/status, for benchmarks that
// report what an operation costs in resident memory.

#include <fstream>
#include <string>
#include <string_view>

namespace benchproc {

// The value, in KiB, of a line of /proc/self/status ("VmRSS", "VmHWM");
// -1 when /proc is not there to say.
inline long statusKiB(std::string_view name) {
    std::ifstream status("/proc/self/status");
    const std::string key = std::string(name) + ":";
    std::string word;
    while (status >> word) {
        if (word == key) {
            long kib = -1;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 20, '\n');
    }
    return -1;
}

// Sets the peak resident size (VmHWM) back to the current one, so that a
// later reading is the peak of what ran in between. Returns false where the
// kernel does not offer it.
inline bool resetPeakResident() {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return bool(refs);
}

} // namespace benchproc
