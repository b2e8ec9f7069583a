// The catalogue against its table: the derived columns, the suffixes, the
// area counts and the names that break their neighbours' pattern.

#include "coloring/PictureCatalogue.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

using coloring::pictureCatalogue;

const coloring::PictureEntry& picture(int number) {
    return pictureCatalogue().at(static_cast<std::size_t>(number - 1));
}

bool hasArea(int number, const std::string& name) {
    const auto& areas = picture(number).areas;
    return std::find(areas.begin(), areas.end(), name) != areas.end();
}

TEST(PictureCatalogue, DerivedColumnsFollowTheNumber) {
    ASSERT_EQ(pictureCatalogue().size(), 42u);
    for (const auto& e : pictureCatalogue()) {
        EXPECT_EQ(e.frame, 58 + e.number);
        EXPECT_EQ(e.thumbnail, std::string(e.label) + "_btn");
        EXPECT_EQ(e.menuPage, "pg" + std::to_string((e.number + 5) / 6)) << e.label;
        EXPECT_EQ(coloring::findPicture(e.label), &e);
        if (e.number >= 13) {
            EXPECT_EQ(e.label, "pg" + std::to_string(e.number));
        }
    }
    EXPECT_EQ(coloring::findPicture("pg1"), nullptr);
}

TEST(PictureCatalogue, WordLabelsAndSuffixesOfTheFirstTwelve) {
    const std::vector<std::pair<std::string, std::optional<int>>> rows = {{"apple", std::nullopt},
                                                                          {"cat", 1},
                                                                          {"dog", 2},
                                                                          {"owl", 3},
                                                                          {"clown", 4},
                                                                          {"elephant", 5},
                                                                          {"flower", 6},
                                                                          {"grapes", 10},
                                                                          {"lion", 8},
                                                                          {"melon", 9},
                                                                          {"beet", 11},
                                                                          {"rabbit", 12}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(pictureCatalogue()[i].label, rows[i].first);
        EXPECT_EQ(pictureCatalogue()[i].suffix, rows[i].second) << rows[i].first;
    }
    for (int n = 13; n <= 42; ++n)
        EXPECT_EQ(picture(n).suffix, n);
}

TEST(PictureCatalogue, AreaTotalsPerMenuPage) {
    std::map<std::string, std::size_t> perPage;
    std::set<std::string> seen;
    std::size_t total = 0;
    for (const auto& e : pictureCatalogue()) {
        perPage[std::string(e.menuPage)] += e.areas.size();
        total += e.areas.size();
        EXPECT_GE(e.areas.size(), 4u);
        EXPECT_LE(e.areas.size(), 25u);
        for (const auto& a : e.areas)
            EXPECT_TRUE(seen.insert(a).second) << a << " on two pictures";
    }
    EXPECT_EQ(total, 538u);
    const std::map<std::string, std::size_t> expected = {{"pg1", 66}, {"pg2", 36}, {"pg3", 105},
                                                         {"pg4", 68}, {"pg5", 79}, {"pg6", 83},
                                                         {"pg7", 101}};
    EXPECT_EQ(perPage, expected);
}

TEST(PictureCatalogue, IrregularNamesAreKeptExactly) {
    struct Case {
        int number;
        std::string area;
        bool present;
    };
    const Case cases[] = {
        {5, "fish1_mc", true}, {5, "fish16_mc", true}, {5, "clown1_mc", false},
        {6, "ele7_mc", true},  {7, "flo6_mc", true},   {17, "E6_mc", true},
        {17, "E7_mc", false},  {17, "E21_mc", true},   {18, "F14_mc", true},
        {18, "F15_mc", false}, {18, "F55_mc", true},   {18, "F77_mc", true},
        {34, "W18_mc", true},  {34, "V1_mc", false},   {35, "V6_mc", true},
        {35, "V7_mc", false},  {35, "V9_mc", true},    {39, "AA25_mc", true},
        {42, "DD8_mc", true},  {42, "DD9_mc", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasArea(c.number, c.area), c.present) << c.area << " on picture " << c.number;
    EXPECT_EQ(picture(17).areas.size(), 20u);
    EXPECT_EQ(picture(18).areas.size(), 16u);
    EXPECT_EQ(picture(35).areas.size(), 8u);
}

// Each row's label and areas as the catalogue's table gives them: "cat1-13"
// stands for cat1_mc to cat13_mc, "F55" for F55_mc alone.
TEST(PictureCatalogue, EveryRowHasExactlyItsAreas) {
    const std::pair<const char*, const char*> rows[] = {
        {"apple", "apple1-6"}, {"cat", "cat1-13"},      {"dog", "dog1-14"},
        {"owl", "owl1-10"},    {"clown", "fish1-16"},   {"elephant", "ele1-7"},
        {"flower", "flo1-6"},  {"grapes", "grapes1-4"}, {"lion", "lion1-8"},
        {"melon", "melon1-5"}, {"beet", "beet1-4"},     {"rabbit", "rabbit1-9"},
        {"pg13", "A1-20"},     {"pg14", "B1-13"},       {"pg15", "C1-21"},
        {"pg16", "D1-15"},     {"pg17", "E1-6 E8-21"},  {"pg18", "F1-14 F55 F77"},
        {"pg19", "G1-9"},      {"pg20", "H1-9"},        {"pg21", "I1-19"},
        {"pg22", "J1-9"},      {"pg23", "K1-12"},       {"pg24", "L1-10"},
        {"pg25", "M1-11"},     {"pg26", "N1-10"},       {"pg27", "O1-18"},
        {"pg28", "P1-16"},     {"pg29", "Q1-7"},        {"pg30", "R1-17"},
        {"pg31", "S1-9"},      {"pg32", "T1-15"},       {"pg33", "U1-18"},
        {"pg34", "W1-18"},     {"pg35", "V1-6 V8-9"},   {"pg36", "X1-15"},
        {"pg37", "Y1-14"},     {"pg38", "Z1-23"},       {"pg39", "AA1-25"},
        {"pg40", "BB1-18"},    {"pg41", "CC1-13"},      {"pg42", "DD1-8"},
    };
    const auto expand = [](const std::string& runs) {
        std::vector<std::string> names;
        std::istringstream in(runs);
        for (std::string run; in >> run;) {
            const std::size_t digits = run.find_first_of("0123456789");
            const std::string stem = run.substr(0, digits);
            const std::size_t dash = run.find('-');
            const int from = std::stoi(run.substr(digits, dash - digits));
            const int to = dash == std::string::npos ? from : std::stoi(run.substr(dash + 1));
            for (int n = from; n <= to; ++n)
                names.push_back(stem + std::to_string(n) + "_mc");
        }
        return names;
    };
    ASSERT_EQ(std::size(rows), pictureCatalogue().size());
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const coloring::PictureEntry& e = pictureCatalogue()[i];
        EXPECT_EQ(e.label, rows[i].first);
        EXPECT_EQ(e.areas, expand(rows[i].second)) << rows[i].first;
    }
}

} // namespace
