/*
 * Checks ParseOutline against the outline stored as a Qt resource. One test parses the intact
 * bytes and compares the bands, row by row, with a table of left edges written out by hand. The
 * other damages a copy in one place per case and expects no outline back. Both start from
 * StoredOutline, which reads the resource afresh on each call, so damage in one case cannot reach
 * another.
 */
#include "app/outline.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstring>

namespace kb {
namespace {

std::vector<std::byte> StoredOutline() {
    QFile file(QStringLiteral(":/outline/main-window.outline"));
    // EXPECT rather than ASSERT, since ASSERT can only be used in a function returning void. If
    // the file does not open, the vector comes back empty and the size check in the test stops it.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto* begin = reinterpret_cast<const std::byte*>(bytes.constData());
    return {begin, begin + bytes.size()};
}

// The left edge of the device's outline at each row, as the cabinet was designed.
int DesignedLeftEdge(int y) {
    struct Run {
        int first, last, left;
    };
    static const Run runs[] = {
        {0, 0, 136},    {1, 1, 121},    {2, 2, 107},    {3, 3, 93},     {4, 4, 78},
        {5, 5, 64},     {6, 6, 51},     {7, 7, 47},     {46, 47, 6},    {48, 49, 5},
        {50, 50, 4},    {51, 52, 3},    {53, 106, 1},   {107, 148, 3},  {149, 192, 4},
        {193, 228, 5},  {229, 258, 6},  {259, 282, 7},  {283, 305, 8},  {306, 307, 9},
        {308, 309, 10}, {310, 311, 11}, {312, 313, 12}, {314, 316, 13}, {317, 317, 14},
        {318, 318, 15}, {319, 341, 18}, {342, 368, 19}, {369, 398, 20}, {399, 417, 19},
        {418, 421, 18}, {422, 429, 17}, {430, 431, 16}, {432, 438, 15}, {439, 444, 14},
        {445, 450, 13}, {451, 459, 12}, {460, 471, 11}, {472, 487, 10}, {488, 552, 9},
        {553, 563, 10}, {564, 570, 11}, {571, 575, 12}, {576, 576, 13}, {577, 577, 14},
        {578, 579, 17}};
    // The edge moves out one pixel a row here, from 44 at row 8 to 7 at row 45. These 38 one-row
    // bands and the 46 runs of the table make up the 84 bands the test expects.
    if (y >= 8 && y <= 45) return 52 - y;
    for (const Run& r : runs)
        if (y >= r.first && y <= r.last) return r.left;
    return -1;
}

TEST(Outline, TheStoredOutlineIsTheDevicesBandTable) {
    const auto stored = StoredOutline();
    // The 4-byte length, then the 1376 bytes it counts: a 32-byte header and 84 bands of 16 bytes.
    ASSERT_EQ(stored.size(), 4u + 1376u);
    const auto bands = ParseOutline(stored);
    ASSERT_TRUE(bands);
    ASSERT_EQ(bands->size(), 84u);
    int nextRow = 0;
    for (const Rect& band : *bands) {
        EXPECT_EQ(band.y, nextRow) << "bands run top down without gaps";
        for (int y = band.y; y < band.Bottom(); ++y)
            EXPECT_EQ(band.x, DesignedLeftEdge(y)) << "row " << y;
        // Symmetric about x = 165.5: from L to 330 - L inclusive.
        EXPECT_EQ(band.Right(), 331 - band.x) << "row " << band.y;
        // A run of rows with the same edge is one band.
        if (band.Bottom() < 580) {
            EXPECT_NE(DesignedLeftEdge(band.Bottom()), band.x);
        }
        nextRow = band.Bottom();
    }
    EXPECT_EQ(nextRow, 580);
}

// Damages one 32-bit field of the stored outline.
std::vector<std::byte> WithField(std::size_t offset, std::uint32_t value) {
    auto bytes = StoredOutline();
    // Lowest byte first: 1377 is 0x561 and is stored as 61 05 00 00.
    for (int i = 0; i < 4; ++i) bytes[offset + i] = std::byte((value >> (8 * i)) & 0xFF);
    return bytes;
}

TEST(Outline, AnythingThatDoesNotCheckOutGivesNoOutline) {
    struct Case {
        const char* name;
        std::vector<std::byte> bytes;
    };
    auto truncated = StoredOutline();
    truncated.resize(truncated.size() - 16);
    auto longer = StoredOutline();
    longer.push_back(std::byte{0});
    // The damaged field disagrees with others left intact: a count of 83 needs 83 * 16 = 1328
    // bytes, while the region size still says 1344. The huge count times 16 wraps round to 16 in
    // 32 bits, so a check made on the wrapped product could be misled. Offsets from 4 + 32 on lie
    // in the first band, whose left edge is 136.
    const Case cases[] = {
        {"nothing at all", {}},
        {"length of 0", WithField(0, 0)},
        {"length past the data", WithField(0, 1377)},
        {"truncated", truncated},
        {"trailing byte", longer},
        {"header size", WithField(4, 28)},
        {"region type", WithField(8, 2)},
        {"count", WithField(12, 83)},
        {"region size", WithField(16, 1328)},
        {"huge count", WithField(12, 0x10000001)},
        {"empty band", WithField(4 + 32 + 8, 136)},               // right edge = left edge
        {"band outside the bounds", WithField(4 + 32 + 12, 581)}, // bottom past 580
        {"empty bounds", WithField(4 + 16 + 8, 1)},
    };
    for (const Case& c : cases) EXPECT_FALSE(ParseOutline(c.bytes)) << c.name;
    // The undamaged bytes still parse, so the refusals above come from the damage alone.
    EXPECT_TRUE(ParseOutline(StoredOutline()));
}

} // namespace
} // namespace kb
