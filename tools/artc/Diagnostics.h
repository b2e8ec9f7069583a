#pragma once
// Errors and warnings of the asset compiler, each naming a file and a line,
// and the map from pugixml's byte offsets to line numbers.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace artc {

struct Diagnostic {
    std::string file;
    int line = 0; // 1-based; 0 when the problem concerns the whole file
    std::string message;

    // "file:line: message", the form compilers and editors understand.
    std::string text() const;
    bool operator==(const Diagnostic&) const = default;
};

struct Diagnostics {
    std::vector<Diagnostic> errors;
    std::vector<Diagnostic> warnings;

    bool ok() const { return errors.empty(); }
    void append(const Diagnostics& o);
};

// Line numbers of byte offsets in one text.
class LineIndex {
  public:
    explicit LineIndex(std::string_view text);
    int lineAt(std::ptrdiff_t offset) const;

  private:
    std::vector<std::size_t> lineStarts_;
};

} // namespace artc
