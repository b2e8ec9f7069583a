#include "coloring/PictureCatalogue.h"

#include <array>

namespace coloring {

namespace {

// A run of area names `<stem><from>_mc` to `<stem><to>_mc`.
struct AreaRun {
    std::string_view stem;
    int from, to;
};

struct Row {
    std::string_view label;
    std::optional<int> suffix;
    std::vector<AreaRun> runs;
};

constexpr std::array<std::string_view, 7> kPageLabels = {"pg1", "pg2", "pg3", "pg4",
                                                         "pg5", "pg6", "pg7"};

std::vector<PictureEntry> makeCatalogue() {
    // Irregular names kept exactly as the artwork carries them: the clown's
    // areas are fish, E7 and V7 do not exist, F55 and F77 follow F14, and
    // picture 34 has the W areas while 35 has the V areas.
    const std::vector<Row> rows = {
        {"apple", std::nullopt, {{"apple", 1, 6}}},
        {"cat", 1, {{"cat", 1, 13}}},
        {"dog", 2, {{"dog", 1, 14}}},
        {"owl", 3, {{"owl", 1, 10}}},
        {"clown", 4, {{"fish", 1, 16}}},
        {"elephant", 5, {{"ele", 1, 7}}},
        {"flower", 6, {{"flo", 1, 6}}},
        {"grapes", 10, {{"grapes", 1, 4}}},
        {"lion", 8, {{"lion", 1, 8}}},
        {"melon", 9, {{"melon", 1, 5}}},
        {"beet", 11, {{"beet", 1, 4}}},
        {"rabbit", 12, {{"rabbit", 1, 9}}},
        {"pg13", 13, {{"A", 1, 20}}},
        {"pg14", 14, {{"B", 1, 13}}},
        {"pg15", 15, {{"C", 1, 21}}},
        {"pg16", 16, {{"D", 1, 15}}},
        {"pg17", 17, {{"E", 1, 6}, {"E", 8, 21}}},
        {"pg18", 18, {{"F", 1, 14}, {"F", 55, 55}, {"F", 77, 77}}},
        {"pg19", 19, {{"G", 1, 9}}},
        {"pg20", 20, {{"H", 1, 9}}},
        {"pg21", 21, {{"I", 1, 19}}},
        {"pg22", 22, {{"J", 1, 9}}},
        {"pg23", 23, {{"K", 1, 12}}},
        {"pg24", 24, {{"L", 1, 10}}},
        {"pg25", 25, {{"M", 1, 11}}},
        {"pg26", 26, {{"N", 1, 10}}},
        {"pg27", 27, {{"O", 1, 18}}},
        {"pg28", 28, {{"P", 1, 16}}},
        {"pg29", 29, {{"Q", 1, 7}}},
        {"pg30", 30, {{"R", 1, 17}}},
        {"pg31", 31, {{"S", 1, 9}}},
        {"pg32", 32, {{"T", 1, 15}}},
        {"pg33", 33, {{"U", 1, 18}}},
        {"pg34", 34, {{"W", 1, 18}}},
        {"pg35", 35, {{"V", 1, 6}, {"V", 8, 9}}},
        {"pg36", 36, {{"X", 1, 15}}},
        {"pg37", 37, {{"Y", 1, 14}}},
        {"pg38", 38, {{"Z", 1, 23}}},
        {"pg39", 39, {{"AA", 1, 25}}},
        {"pg40", 40, {{"BB", 1, 18}}},
        {"pg41", 41, {{"CC", 1, 13}}},
        {"pg42", 42, {{"DD", 1, 8}}},
    };

    std::vector<PictureEntry> entries;
    entries.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        PictureEntry e;
        e.number = static_cast<int>(i) + 1;
        e.frame = 58 + e.number;
        e.label = row.label;
        e.thumbnail = std::string(row.label) + "_btn";
        e.menuPage = kPageLabels[i / kPicturesPerPage];
        e.suffix = row.suffix;
        for (const AreaRun& run : row.runs) {
            for (int n = run.from; n <= run.to; ++n)
                e.areas.push_back(std::string(run.stem) + std::to_string(n) + "_mc");
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

} // namespace

const std::vector<PictureEntry>& pictureCatalogue() {
    static const std::vector<PictureEntry> catalogue = makeCatalogue();
    return catalogue;
}

const PictureEntry* findPicture(std::string_view label) {
    for (const PictureEntry& e : pictureCatalogue()) {
        if (e.label == label)
            return &e;
    }
    return nullptr;
}

} // namespace coloring
