/*
 * Checks the fixed tables that describe the device: the segments, the picture copies and the
 * hotspots. The first tests read the tables themselves and compare counts, boxes, flags and order.
 * The SegmentModel tests then build a model from them and check that sharing pictures and filling
 * the index tables reach the right segments. Both are separate steps after construction, so each
 * test calls the one it needs. Hotspots are also matched against the segments by name, which ties
 * the two tables together.
 */
#include "device/hotspots.h"
#include "screen/segment_inventory.h"
#include "screen/segment_model.h"
#include "synthetic_pictures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kb {
namespace {

// The digit places share the prefix and have to be excluded: "Im_Num7" is a holder, "Im_NumPos3"
// is not.
bool IsHolder(std::string_view name) {
    return name.starts_with("Im_Num") && !name.starts_with("Im_NumPos");
}

TEST(Inventory, HoldsEveryPictureControlOnceInStackingOrder) {
    const auto inv = SegmentInventory();
    // One device picture, 113 segments and four button pictures. The 113 split into the 99, 4 and
    // 10 counted below, so a new segment changes two of these numbers.
    ASSERT_EQ(inv.size(), 1u + 113u + 4u);
    std::set<std::string_view> names;
    // Stack numbers start at 1 and skip 115: index 113 has 114, and index 114 has 116.
    for (std::size_t i = 0; i < inv.size(); ++i) {
        // Number 115 is the screen area's hotspot, which draws nothing.
        EXPECT_EQ(inv[i].stack, static_cast<int>(i) + (i < 114 ? 1 : 2)) << inv[i].name;
        // insert reports false for a name already in the set, which is how a duplicate shows.
        EXPECT_TRUE(names.insert(inv[i].name).second) << inv[i].name;
    }
    int switched = 0, places = 0, holders = 0;
    for (const SegmentSpec& s : inv) {
        if (IsHolder(s.name))
            ++holders;
        else if (s.name.starts_with("Im_NumPos"))
            ++places;
        else if (s.name != "Im_Base" && !s.name.starts_with("Puls_"))
            ++switched;
    }
    EXPECT_EQ(switched, 99);
    EXPECT_EQ(places, 4);
    EXPECT_EQ(holders, 10);
}

// A box is inside the area when cutting it with the area leaves it unchanged. The extremes are
// pinned too, so a segment moved outwards is noticed even if it stays within the area.
TEST(Inventory, ScreenSegmentsLieInsideTheScreenArea) {
    const Rect screen{72, 136, 185, 105};
    // Starting values lie beyond what a 329 by 580 device can hold, so the first box replaces
    // them.
    int left = 1000, top = 1000, right = 0, bottom = 0;
    for (const SegmentSpec& s : SegmentInventory()) {
        if (s.name == "Im_Base" || s.name.starts_with("Puls_") || IsHolder(s.name)) continue;
        EXPECT_EQ(s.box.Intersected(screen), s.box) << s.name;
        left = std::min(left, s.box.x);
        top = std::min(top, s.box.y);
        // Right() and Bottom() are one past the end; taking 1 off gives the last column or row
        // used. Im_Albero, at 74 and 181 wide, ends in column 254.
        right = std::max(right, s.box.Right() - 1);
        bottom = std::max(bottom, s.box.Bottom() - 1);
    }
    EXPECT_EQ((std::array{left, right, top, bottom}), (std::array{73, 255, 143, 238}));
}

TEST(Inventory, SpotChecksOfBoxesFlagsAndPictures) {
    struct Expect {
        const char* name;
        Rect box;
        bool transparent;
        bool autoSize;
        bool visible;
        // With 0 for the depth the picture checks are skipped, as for Im_Pimbo2d, which gets its
        // picture by copying.
        int pictureW, pictureH, bpp; // 0: no own bitmap
    };
    const Expect cases[] = {
        {"Im_Base", {0, 0, 329, 580}, false, false, true, 0, 0, 0},
        {"Im_Albero", {74, 146, 181, 40}, false, false, false, 181, 40, 4},
        {"Im_Pimbo2d", {139, 151, 7, 5}, false, true, false, 0, 0, 0},
        {"Im_Pimbo3z1", {193, 151, 3, 4}, false, false, false, 4, 4, 1},
        {"Im_Pimbo3z2", {195, 148, 3, 2}, false, false, false, 5, 5, 1},
        {"Im_Kerno3Hup", {181, 167, 9, 10}, true, true, false, 9, 10, 4},
        {"Im_Nota44down1", {196, 190, 15, 16}, true, false, false, 15, 16, 4},
        {"Im_Piano1", {154, 232, 24, 7}, true, false, false, 24, 7, 1},
        {"Im_NumPos3", {105, 228, 6, 11}, false, false, true, 0, 0, 0},
        {"Im_Num7", {70, 350, 6, 11}, false, false, false, 6, 11, 1},
        {"Puls_Hit", {227, 474, 39, 35}, false, false, true, 0, 0, 0},
        {"Puls_Time", {235, 446, 19, 11}, false, false, true, 0, 0, 0},
    };
    for (const Expect& e : cases) {
        // The iterator is compared with the end() of a separate call below, so SegmentInventory
        // has to return a view of one lasting table, not a fresh container on each call.
        const auto it =
            std::ranges::find(SegmentInventory(), std::string_view(e.name), &SegmentSpec::name);
        // Stops the test on an unknown name, since the next lines dereference the iterator.
        ASSERT_NE(it, SegmentInventory().end()) << e.name;
        EXPECT_EQ(it->box, e.box) << e.name;
        EXPECT_EQ(it->transparent, e.transparent) << e.name;
        EXPECT_EQ(it->autoSize, e.autoSize) << e.name;
        EXPECT_EQ(it->initiallyVisible, e.visible) << e.name;
        if (e.bpp) {
            EXPECT_EQ(it->picture.kind, PictureSource::Kind::Own) << e.name;
            EXPECT_EQ((std::array{it->picture.width, it->picture.height, it->picture.bitsPerPixel}),
                      (std::array{e.pictureW, e.pictureH, e.bpp}))
                << e.name;
        }
    }
}

// Any difference in size counts, smaller as well as larger. The two exceptions are 4x4 in a 3x4
// box and 5x5 in a 3x2 box; a further one would lose or lack pixels when drawn.
TEST(Inventory, OnlyTheTwoBirdMarksHaveLargerPicturesThanTheirBoxes) {
    std::set<std::string_view> oversized;
    for (const SegmentSpec& s : SegmentInventory())
        if (s.picture.kind == PictureSource::Kind::Own &&
            (s.picture.width != s.box.w || s.picture.height != s.box.h))
            oversized.insert(s.name);
    EXPECT_EQ(oversized, (std::set<std::string_view>{"Im_Pimbo3z1", "Im_Pimbo3z2"}));
}

// Order matters wherever a copy's source is itself the target of another copy: that one has to run
// first, or an empty picture would be passed on.
TEST(Inventory, SharedPicturesAreCopiedInTheirOrder) {
    const auto copies = PictureCopies();
    ASSERT_EQ(copies.size(), 13u);
    EXPECT_EQ(copies.front().target, "Im_Pimbo2d");
    EXPECT_EQ(copies[5].target, "Im_Pimbo3z3");
    EXPECT_EQ(copies[5].source, "Im_Pimbo1z3");
    EXPECT_EQ(copies.back().target, "Im_Miss3");
    // Every copy target is a segment without a bitmap of its own, and every such segment
    // gets one.
    std::set<std::string_view> targets;
    for (const PictureCopy& c : copies) targets.insert(c.target);
    // Comparing the two conditions for equality tests both directions: a copy onto a segment with
    // its own bitmap fails, and so does a copied segment that no entry fills.
    for (const SegmentSpec& s : SegmentInventory())
        EXPECT_EQ(targets.count(s.name) == 1, s.picture.kind == PictureSource::Kind::CopyOf)
            << s.name;
}

TEST(SegmentModel, SharingGivesTheTargetsTheSourcesPictures) {
    SegmentModel m(test::SyntheticPictures());
    // SyntheticPictures has an entry for this name as well, so an empty picture shows that the
    // model does not ask the lookup to fill a segment that is to be given a copy.
    EXPECT_FALSE(m["Im_Pimbo4u"].Picture());
    m.SharePictures();
    // Picture() yields a shared pointer, so equality here means the very same picture, not one
    // that merely looks alike.
    for (const PictureCopy& c : PictureCopies())
        EXPECT_EQ(m[c.target].Picture(), m[c.source].Picture()) << c.target;
    EXPECT_EQ(m["Im_Pimbo4z3"].Picture(), m["Im_Pimbo1z3"].Picture());
}

// Indices count from 1 as in the segment names, except for DigitSeg, which is indexed by the digit
// itself. NoteSeg[3][5] is Im_Nota35, while BounceSeg[4][2] is Im_Nota44down2: its second index is
// the number after "down". The samples take in first and last entries, where a shifted index would
// show.
TEST(SegmentModel, IndexTablesReachTheirSegments) {
    SegmentModel m(test::SyntheticPictures());
    m.FillIndexTables();
    struct Ref {
        const Segment* seg;
        const char* name;
    };
    const Ref refs[] = {
        {m.DigitSeg[0], "Im_Num0"},
        {m.DigitSeg[9], "Im_Num9"},
        {m.DigitPos[1], "Im_NumPos1"},
        {m.DigitPos[4], "Im_NumPos4"},
        {m.TavoHand[3], "Im_Tavo1hand3"},
        {m.KernoPose[1].Stand, "Im_Kerno1down"},
        {m.KernoPose[2].Jump, "Im_Kerno2up"},
        {m.KernoPose[3].HammerUp, "Im_Kerno3Hup"},
        {m.KernoPose[4].HammerDown, "Im_Kerno4Hdown"},
        {m.NoteSeg[1][1], "Im_Nota11"},
        {m.NoteSeg[3][5], "Im_Nota35"},
        {m.NoteSeg[4][2], "Im_Nota42"},
        {m.BounceSeg[2][1], "Im_Nota24down1"},
        {m.BounceSeg[4][2], "Im_Nota44down2"},
        {m.PimboSeg[1].D, "Im_Pimbo1d"},
        {m.PimboSeg[2].U, "Im_Pimbo2u"},
        {m.PimboSeg[3].Z1, "Im_Pimbo3z1"},
        {m.PimboSeg[4].Z3, "Im_Pimbo4z3"},
    };
    for (const Ref& r : refs) {
        // A slot that FillIndexTables left empty ends the test here instead of being dereferenced.
        ASSERT_NE(r.seg, nullptr) << r.name;
        EXPECT_EQ(r.seg->Name(), r.name);
    }
}

// Neither SharePictures nor FillIndexTables has run. A visible place without a picture draws
// nothing, so the readout stays blank until a digit's picture is set.
TEST(SegmentModel, BeforeCreationTheDigitPlacesAreVisibleButEmpty) {
    SegmentModel m(test::SyntheticPictures());
    for (int p = 1; p <= 4; ++p) {
        const Segment& place = m["Im_NumPos" + std::to_string(p)];
        EXPECT_TRUE(place.Visible());
        EXPECT_FALSE(place.Picture());
    }
}

TEST(Hotspots, CarryTheirHintsAndCursors) {
    using C = HotspotSpec::Cursor;
    struct Expect {
        const char* name;
        C cursor;
        const char* hint;
    };
    const Expect cases[] = {
        {"Sh_screen", C::Default, ""},
        {"Puls_Hit", C::Help, "Use 'CTRL' key to hit notes"},
        {"Puls_GameA", C::HandPoint, "Click to start Game A (hold to view hiscore)"},
        {"Puls_GameB", C::HandPoint, "Click to start Game B (hold to view hiscore)"},
        {"Puls_Time", C::HandPoint, "Click to view current time (hold to view alarm time)"},
        {"Sh_Movement", C::Help, "Use left and right arrow keys"},
        {"Sh_ACL", C::HandPoint, "Click to reset game"},
        {"Sh_Alarm", C::Help, "Button disabled"},
    };
    // The count is checked first because the loop indexes both lists by position; the order of the
    // hotspots is thereby pinned as well.
    ASSERT_EQ(Hotspots().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Hotspots()[i].name, cases[i].name);
        EXPECT_EQ(Hotspots()[i].cursor, cases[i].cursor) << cases[i].name;
        EXPECT_EQ(Hotspots()[i].hint, cases[i].hint) << cases[i].name;
    }
    // The button hotspots lie exactly over their pictures.
    for (const HotspotSpec& h : Hotspots())
        if (h.name.starts_with("Puls_")) {
            // Looks the picture up by the hotspot's name, so the two tables must spell it alike;
            // renaming a button in just one of them fails at the next line.
            const auto it = std::ranges::find(SegmentInventory(), h.name, &SegmentSpec::name);
            ASSERT_NE(it, SegmentInventory().end());
            EXPECT_EQ(it->box, h.box) << h.name;
        }
}

} // namespace
} // namespace kb
