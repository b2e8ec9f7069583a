#include "coloring/PictureCatalogue.h"

#include "shell/FrameMap.h"

#include <cassert>

namespace coloring {

namespace {

// A run of area names `<stem><from>_mc` to `<stem><to>_mc`.
struct AreaRun {
    std::string_view stem;
    int from, to;
};

// Row k - 1 is picture k; its frame, label and menu page come from the
// frame map.
struct Row {
    std::optional<int> suffix;
    std::vector<AreaRun> runs;
};

std::vector<PictureEntry> makeCatalogue() {
    // Irregular names kept exactly as the artwork carries them: the clown's
    // areas are fish, E7 and V7 do not exist, F55 and F77 follow F14, and
    // picture 34 has the W areas while 35 has the V areas.
    const std::vector<Row> rows = {
        {std::nullopt, {{"apple", 1, 6}}},                  // apple
        {1, {{"cat", 1, 13}}},                              // cat
        {2, {{"dog", 1, 14}}},                              // dog
        {3, {{"owl", 1, 10}}},                              // owl
        {4, {{"fish", 1, 16}}},                             // clown
        {5, {{"ele", 1, 7}}},                               // elephant
        {6, {{"flo", 1, 6}}},                               // flower
        {10, {{"grapes", 1, 4}}},                           // grapes
        {8, {{"lion", 1, 8}}},                              // lion
        {9, {{"melon", 1, 5}}},                             // melon
        {11, {{"beet", 1, 4}}},                             // beet
        {12, {{"rabbit", 1, 9}}},                           // rabbit
        {13, {{"A", 1, 20}}},                               // pg13
        {14, {{"B", 1, 13}}},                               // pg14
        {15, {{"C", 1, 21}}},                               // pg15
        {16, {{"D", 1, 15}}},                               // pg16
        {17, {{"E", 1, 6}, {"E", 8, 21}}},                  // pg17
        {18, {{"F", 1, 14}, {"F", 55, 55}, {"F", 77, 77}}}, // pg18
        {19, {{"G", 1, 9}}},                                // pg19
        {20, {{"H", 1, 9}}},                                // pg20
        {21, {{"I", 1, 19}}},                               // pg21
        {22, {{"J", 1, 9}}},                                // pg22
        {23, {{"K", 1, 12}}},                               // pg23
        {24, {{"L", 1, 10}}},                               // pg24
        {25, {{"M", 1, 11}}},                               // pg25
        {26, {{"N", 1, 10}}},                               // pg26
        {27, {{"O", 1, 18}}},                               // pg27
        {28, {{"P", 1, 16}}},                               // pg28
        {29, {{"Q", 1, 7}}},                                // pg29
        {30, {{"R", 1, 17}}},                               // pg30
        {31, {{"S", 1, 9}}},                                // pg31
        {32, {{"T", 1, 15}}},                               // pg32
        {33, {{"U", 1, 18}}},                               // pg33
        {34, {{"W", 1, 18}}},                               // pg34
        {35, {{"V", 1, 6}, {"V", 8, 9}}},                   // pg35
        {36, {{"X", 1, 15}}},                               // pg36
        {37, {{"Y", 1, 14}}},                               // pg37
        {38, {{"Z", 1, 23}}},                               // pg38
        {39, {{"AA", 1, 25}}},                              // pg39
        {40, {{"BB", 1, 18}}},                              // pg40
        {41, {{"CC", 1, 13}}},                              // pg41
        {42, {{"DD", 1, 8}}},                               // pg42
    };

    assert(rows.size() == std::size_t{kPictureCount});

    std::vector<PictureEntry> entries;
    entries.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        PictureEntry e;
        e.number = static_cast<int>(i) + 1;
        e.frame = shell::pictureFrame(e.number);
        e.label = shell::pictureLabel(e.number);
        e.thumbnail = std::string(e.label) + "_btn";
        e.menuPage = shell::menuPageLabel(shell::pictureMenuPage(e.number));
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
