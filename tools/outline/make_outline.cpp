// Writes the main window's outline in its stored form: one band a run of rows, each band
// symmetric about the device's middle (x = 165.5), so a band with left edge L spans L..330-L.
#include "app/outline.h"

#include <cstdio>
#include <vector>

namespace {

struct Band {
    int firstRow;
    int lastRow;
    int left;
};

// The domed top rises over rows 0..7, then the sides close in row by row down to row 45.
constexpr Band kTop[] = {{0, 0, 136}, {1, 1, 121}, {2, 2, 107}, {3, 3, 93},
                         {4, 4, 78},  {5, 5, 64},  {6, 6, 51},  {7, 7, 47}};
constexpr Band kBody[] = {
    {46, 47, 6},    {48, 49, 5},    {50, 50, 4},    {51, 52, 3},    {53, 106, 1},   {107, 148, 3},
    {149, 192, 4},  {193, 228, 5},  {229, 258, 6},  {259, 282, 7},  {283, 305, 8},  {306, 307, 9},
    {308, 309, 10}, {310, 311, 11}, {312, 313, 12}, {314, 316, 13}, {317, 317, 14}, {318, 318, 15},
    {319, 341, 18}, {342, 368, 19}, {369, 398, 20}, {399, 417, 19}, {418, 421, 18}, {422, 429, 17},
    {430, 431, 16}, {432, 438, 15}, {439, 444, 14}, {445, 450, 13}, {451, 459, 12}, {460, 471, 11},
    {472, 487, 10}, {488, 552, 9},  {553, 563, 10}, {564, 570, 11}, {571, 575, 12}, {576, 576, 13},
    {577, 577, 14}, {578, 579, 17}};

kb::Rect BandRect(int firstRow, int lastRow, int left) {
    return {left, firstRow, 331 - 2 * left, lastRow - firstRow + 1};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-outline FILE\n");
        return 2;
    }
    std::vector<kb::Rect> bands;
    for (const Band& b : kTop) bands.push_back(BandRect(b.firstRow, b.lastRow, b.left));
    for (int y = 8; y <= 45; ++y) bands.push_back(BandRect(y, y, 52 - y));
    for (const Band& b : kBody) bands.push_back(BandRect(b.firstRow, b.lastRow, b.left));
    const auto stored = kb::EncodeOutline(bands, {1, 0, 329, 580});
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f || std::fwrite(stored.data(), 1, stored.size(), f) != stored.size() || std::fclose(f)) {
        std::fprintf(stderr, "make-outline: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
