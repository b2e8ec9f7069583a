#include "artc/Diagnostics.h"

#include <algorithm>

namespace artc {

std::string Diagnostic::text() const {
    std::string s = file;
    if (line > 0) {
        s += ':';
        s += std::to_string(line);
    }
    s += ": ";
    s += message;
    return s;
}

void Diagnostics::append(const Diagnostics& o) {
    errors.insert(errors.end(), o.errors.begin(), o.errors.end());
    warnings.insert(warnings.end(), o.warnings.begin(), o.warnings.end());
}

LineIndex::LineIndex(std::string_view text) {
    lineStarts_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n')
            lineStarts_.push_back(i + 1);
}

int LineIndex::lineAt(std::ptrdiff_t offset) const {
    if (offset < 0)
        return 0;
    const auto it =
        std::upper_bound(lineStarts_.begin(), lineStarts_.end(), static_cast<std::size_t>(offset));
    return static_cast<int>(it - lineStarts_.begin());
}

} // namespace artc
