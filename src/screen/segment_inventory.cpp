/*
 * Holds the fixed description of the window's segments and the list of pictures they share, both
 * built at compile time and handed out as read-only spans. SegmentModel makes one segment from
 * each row, in row order, and asks its lookup for a picture only where the row says Own or Jpeg.
 * SharePictures then works through the copy list, and FillIndexTables finds segments by names it
 * puts together from a prefix and a number. Row order is therefore the drawing order, with Im_Base
 * first as the background, and renaming a row can break the tables or the name lists in Screen.
 */
#include "screen/segment_inventory.h"

#include <array>

namespace kb {
namespace {

// The size given here is the bitmap's, not the box's, and the two may differ: Im_Pimbo3z1 is 4x4
// in a box of 3x4, so Composite draws min(3, 4) = 3 columns and leaves out the fourth.
// SegmentModel reads only the kind and passes the name to its lookup, so changing these numbers
// does not resize the picture it receives. The values are positional and must follow the order of
// PictureSource's fields, with the empty view last because nothing is copied.
constexpr PictureSource Own(int w, int h, int bpp) {
    return {PictureSource::Kind::Own, w, h, bpp, {}};
}
// The segment starts with no picture, because the model's constructor calls the lookup only for
// Own and Jpeg. The name stored here does not fetch one either: SharePictures goes by kCopies
// alone. A new row of this kind therefore needs a matching entry there, or it stays without a
// picture and Composite skips it even when it is visible. The zeros are no real size; the copy has
// the size of its source and is cropped to the box of the row that uses it.
constexpr PictureSource CopyOf(std::string_view from) {
    return {PictureSource::Kind::CopyOf, 0, 0, 0, from};
}
// The empty braces take the defaults of PictureSource, whose kind is None. The four digit places
// use this: they are visible from the start but draw nothing until SetPicture gives them the
// picture of a digit holder, as RiempiSchermo does. Until then DigitAt returns -1 for them and
// Digits writes '_', so a freshly built model reads "____", and "1200" after RiempiSchermo.
constexpr PictureSource None() {
    return {};
}
// The size is left at zero because it is known only from the picture that the lookup returns.
// Im_Base and the four button pictures are of this kind, and they are visible at creation. If the
// lookup gives nothing for Im_Base, or a picture smaller than the area being drawn, Composite
// fills that area with black first.
constexpr PictureSource Jpeg() {
    return {PictureSource::Kind::Jpeg, 0, 0, 0, {}};
}

// stack, name, box {x, y, w, h}, transparent, auto size, visible at creation, picture
// clang-format off
constexpr std::array kInventory = std::to_array<SegmentSpec>({
    {1, "Im_Base", {0, 0, 329, 580}, false, false, true, Jpeg()},
    {2, "Im_Albero", {74, 146, 181, 40}, false, false, false, Own(181, 40, 4)},
    {3, "Im_Pimbo1d", {105, 151, 7, 5}, false, false, false, Own(7, 5, 1)},
    {4, "Im_Pimbo2d", {139, 151, 7, 5}, false, true, false, CopyOf("Im_Pimbo1d")},
    {5, "Im_Pimbo1z1", {100, 151, 3, 4}, false, false, false, Own(3, 4, 1)},
    {6, "Im_Pimbo2z1", {134, 151, 3, 4}, false, false, false, CopyOf("Im_Pimbo1z1")},
    {7, "Im_Pimbo1z2", {98, 148, 3, 2}, false, false, false, Own(3, 2, 1)},
    {8, "Im_Pimbo2z2", {132, 148, 3, 2}, false, false, false, CopyOf("Im_Pimbo1z2")},
    {9, "Im_Pimbo1z3", {97, 143, 3, 4}, false, false, false, Own(3, 4, 1)},
    {10, "Im_Pimbo2z3", {131, 143, 3, 4}, false, false, false, CopyOf("Im_Pimbo1z3")},
    {11, "Im_Pimbo1u", {108, 144, 22, 12}, true, false, false, Own(22, 12, 4)},
    {12, "Im_Pimbo2u", {142, 144, 22, 12}, true, false, false, CopyOf("Im_Pimbo1u")},
    {13, "Im_Pimbo3d", {184, 151, 7, 5}, false, false, false, Own(7, 5, 1)},
    {14, "Im_Pimbo4d", {220, 151, 7, 5}, false, false, false, CopyOf("Im_Pimbo3d")},
    {15, "Im_Pimbo3z1", {193, 151, 3, 4}, false, false, false, Own(4, 4, 1)},
    {16, "Im_Pimbo4z1", {229, 151, 3, 4}, false, false, false, CopyOf("Im_Pimbo3z1")},
    {17, "Im_Pimbo3z2", {195, 148, 3, 2}, false, false, false, Own(5, 5, 1)},
    {18, "Im_Pimbo4z2", {231, 148, 3, 2}, false, false, false, CopyOf("Im_Pimbo3z2")},
    {19, "Im_Pimbo3z3", {196, 143, 3, 4}, false, false, false, CopyOf("Im_Pimbo1z3")},
    {20, "Im_Pimbo4z3", {232, 143, 3, 4}, false, false, false, CopyOf("Im_Pimbo1z3")},
    {21, "Im_Pimbo3u", {166, 144, 22, 12}, true, false, false, Own(22, 12, 4)},
    {22, "Im_Pimbo4u", {202, 144, 22, 12}, true, false, false, CopyOf("Im_Pimbo3u")},
    {23, "Im_GameA", {76, 156, 19, 5}, false, false, false, Own(19, 5, 1)},
    {24, "Im_GameB", {235, 156, 18, 5}, false, false, false, Own(18, 5, 1)},
    {25, "Im_Nota15", {105, 164, 12, 8}, false, false, false, Own(12, 8, 4)},
    {26, "Im_Nota25", {146, 161, 14, 10}, true, false, false, Own(14, 10, 4)},
    {27, "Im_Nota35", {171, 162, 11, 9}, true, false, false, Own(11, 9, 4)},
    {28, "Im_Nota45", {211, 164, 16, 7}, false, false, false, Own(16, 7, 4)},
    {29, "Im_Kerno0down", {80, 195, 26, 18}, false, false, false, Own(26, 18, 1)},
    {30, "Im_Kerno1Hup", {97, 171, 11, 6}, false, false, false, Own(11, 6, 4)},
    {31, "Im_Kerno1down", {103, 175, 16, 20}, false, false, false, Own(16, 20, 1)},
    {32, "Im_Kerno0up", {83, 179, 24, 23}, true, false, false, Own(24, 23, 4)},
    {33, "Im_Kerno1Hdown", {113, 183, 10, 6}, false, false, false, Own(10, 6, 4)},
    {34, "Im_Kerno1up", {119, 163, 15, 21}, true, false, false, Own(15, 21, 4)},
    {35, "Im_Kerno2down", {135, 176, 16, 19}, false, false, false, Own(16, 19, 1)},
    {36, "Im_Kerno2Hup", {137, 167, 10, 10}, true, false, false, Own(10, 10, 4)},
    {37, "Im_Kerno2Hdown", {144, 183, 11, 6}, true, false, false, Own(11, 6, 4)},
    {38, "Im_Kerno2up", {155, 164, 17, 20}, true, false, false, Own(17, 20, 4)},
    {39, "Im_Kerno3down", {178, 176, 15, 19}, false, false, false, Own(15, 19, 1)},
    {40, "Im_Kerno3Hup", {181, 167, 9, 10}, true, true, false, Own(9, 10, 4)},
    {41, "Im_Kerno3Hdown", {172, 183, 12, 6}, true, false, false, Own(12, 6, 4)},
    {42, "Im_Kerno4down", {210, 175, 15, 20}, false, false, false, Own(15, 20, 1)},
    {43, "Im_Kerno3up", {194, 165, 18, 19}, true, false, false, Own(18, 19, 4)},
    {44, "Im_Kerno4Hup", {220, 171, 11, 5}, false, false, false, Own(11, 5, 4)},
    {45, "Im_Kerno4Hdown", {206, 184, 10, 6}, false, false, false, Own(10, 6, 4)},
    {46, "Im_Kerno5down", {227, 199, 28, 15}, false, false, false, Own(28, 15, 1)},
    {47, "Im_Bimo2", {234, 175, 17, 23}, false, false, false, Own(17, 23, 4)},
    {48, "Im_Kerno4up", {221, 183, 21, 20}, true, false, false, Own(21, 20, 4)},
    {49, "Im_Bimo1", {243, 175, 12, 15}, false, false, false, Own(12, 15, 4)},
    {50, "Im_Plat1", {106, 196, 11, 2}, false, false, false, Own(11, 2, 1)},
    {51, "Im_Nota14down1", {119, 187, 14, 16}, true, false, false, Own(14, 16, 4)},
    {52, "Im_Nota14", {121, 189, 4, 8}, false, false, false, Own(4, 8, 1)},
    {53, "Im_Nota14down2", {120, 205, 5, 4}, false, false, false, Own(5, 4, 1)},
    {54, "Im_Nota13", {128, 201, 4, 6}, false, false, false, Own(4, 6, 1)},
    {55, "Im_Plat2", {135, 196, 11, 2}, false, false, false, Own(11, 2, 1)},
    {56, "Im_Nota24down1", {157, 187, 6, 14}, true, false, false, Own(6, 14, 4)},
    {57, "Im_Nota24", {151, 188, 7, 10}, false, false, false, Own(7, 10, 1)},
    {58, "Im_Nota24down2", {162, 202, 3, 5}, false, false, false, Own(3, 5, 1)},
    {59, "Im_Nota23", {154, 201, 7, 7}, false, false, false, Own(7, 7, 1)},
    {60, "Im_Nota34down1", {166, 188, 7, 13}, false, false, false, Own(7, 13, 4)},
    {61, "Im_Nota34", {171, 190, 7, 6}, false, false, false, Own(7, 6, 1)},
    {62, "Im_Nota34down2", {166, 203, 3, 4}, false, false, false, Own(3, 4, 1)},
    {63, "Im_Plat3", {181, 196, 11, 2}, false, false, false, Own(11, 2, 1)},
    {64, "Im_Nota44", {201, 191, 9, 6}, false, false, false, Own(9, 6, 1)},
    {65, "Im_Nota44down1", {196, 190, 15, 16}, true, false, false, Own(15, 16, 4)},
    {66, "Im_Nota43", {194, 203, 8, 5}, false, false, false, Own(8, 5, 1)},
    {67, "Im_Nota44down2", {206, 208, 5, 4}, false, false, false, Own(5, 4, 1)},
    {68, "Im_Plat4", {213, 196, 11, 2}, false, false, false, Own(11, 2, 1)},
    {69, "Im_Piano2", {136, 199, 17, 18}, false, false, false, Own(17, 18, 4)},
    {70, "Im_Nota22", {158, 210, 7, 8}, false, false, false, Own(7, 8, 1)},
    {71, "Im_Crash", {173, 203, 17, 21}, false, false, false, Own(17, 21, 1)},
    {72, "Im_Nota33", {171, 201, 5, 6}, false, false, false, Own(5, 6, 1)},
    {73, "Im_Nota32", {169, 212, 6, 5}, false, false, false, Own(6, 5, 1)},
    {74, "Im_Nota42", {184, 214, 8, 4}, false, false, false, Own(8, 4, 1)},
    {75, "Im_Erba1", {73, 212, 28, 5}, false, false, false, Own(28, 5, 1)},
    {76, "Im_Tavo2", {122, 212, 17, 26}, false, false, false, Own(17, 26, 4)},
    {77, "Im_Nota12", {135, 212, 3, 7}, false, false, false, Own(3, 7, 1)},
    {78, "Im_Tavo1", {141, 216, 20, 23}, true, false, false, Own(20, 23, 4)},
    {79, "Im_Nota11", {142, 222, 3, 6}, false, false, false, Own(3, 6, 1)},
    {80, "Im_Nota21", {163, 219, 4, 8}, false, false, false, Own(4, 8, 1)},
    {81, "Im_Tavo1hand1", {158, 224, 4, 4}, false, false, false, Own(4, 4, 1)},
    {82, "Im_Tavo1hand2", {155, 229, 4, 2}, false, false, false, Own(4, 2, 1)},
    {83, "Im_Piano1", {154, 232, 24, 7}, true, false, false, Own(24, 7, 1)},
    {84, "Im_Tavo1hand3", {152, 231, 3, 3}, false, false, false, Own(3, 3, 1)},
    {85, "Im_Nota31", {169, 221, 4, 4}, false, false, false, Own(4, 4, 1)},
    {86, "Im_Nota41", {170, 226, 7, 4}, false, false, false, Own(7, 4, 1)},
    {87, "Im_Dessa3", {179, 214, 24, 25}, true, false, false, Own(24, 25, 4)},
    {88, "Im_Dessa2", {203, 212, 14, 27}, false, false, false, Own(14, 27, 4)},
    {89, "Im_Dessa1", {217, 218, 23, 21}, false, false, false, Own(23, 21, 4)},
    {90, "Im_Dessa1z1", {220, 220, 5, 5}, false, false, false, Own(5, 5, 1)},
    {91, "Im_Dessa1z2", {218, 214, 6, 6}, false, false, false, Own(6, 6, 1)},
    {92, "Im_Erba2", {239, 216, 17, 4}, false, false, false, Own(17, 4, 1)},
    {93, "Im_Albero2", {237, 223, 18, 16}, true, false, false, Own(18, 16, 4)},
    {94, "Im_Miss0", {78, 222, 13, 4}, false, false, false, Own(13, 4, 1)},
    {95, "Im_Miss1", {93, 219, 8, 7}, false, false, false, Own(8, 7, 1)},
    {96, "Im_Miss2", {102, 219, 8, 7}, false, false, false, CopyOf("Im_Miss1")},
    {97, "Im_Miss3", {111, 219, 8, 7}, false, false, false, CopyOf("Im_Miss1")},
    {98, "Im_NumPos1", {85, 228, 6, 11}, false, false, true, None()},
    {99, "Im_TimeAM", {78, 228, 7, 4}, false, false, false, Own(7, 4, 1)},
    {100, "Im_TimePM", {78, 235, 7, 4}, false, false, false, Own(7, 4, 1)},
    {101, "Im_NumPos2", {93, 228, 6, 11}, false, false, true, None()},
    {102, "Im_TimePP", {101, 231, 2, 5}, false, false, false, Own(2, 5, 1)},
    {103, "Im_NumPos3", {105, 228, 6, 11}, false, false, true, None()},
    {104, "Im_NumPos4", {113, 228, 6, 11}, false, false, true, None()},
    {105, "Im_Num0", {0, 350, 6, 11}, false, false, false, Own(6, 11, 1)},
    {106, "Im_Num1", {10, 350, 6, 11}, false, false, false, Own(6, 11, 1)},
    {107, "Im_Num2", {20, 350, 6, 11}, false, false, false, Own(6, 11, 1)},
    {108, "Im_Num3", {30, 350, 6, 11}, false, false, false, Own(6, 11, 1)},
    {109, "Im_Num4", {40, 350, 6, 11}, false, false, false, Own(6, 11, 1)},
    {110, "Im_Num5", {50, 350, 6, 11}, false, false, false, Own(6, 11, 1)},
    {111, "Im_Num6", {60, 350, 6, 11}, false, false, false, Own(6, 11, 1)},
    {112, "Im_Num7", {70, 350, 6, 11}, false, false, false, Own(6, 11, 1)},
    {113, "Im_Num8", {80, 350, 6, 11}, false, false, false, Own(6, 11, 1)},
    {114, "Im_Num9", {90, 350, 6, 11}, false, false, false, Own(6, 11, 1)},
    {116, "Puls_Hit", {227, 474, 39, 35}, false, false, true, Jpeg()},
    {117, "Puls_GameA", {175, 446, 19, 11}, false, false, true, Jpeg()},
    {118, "Puls_GameB", {205, 446, 19, 11}, false, false, true, Jpeg()},
    {119, "Puls_Time", {235, 446, 19, 11}, false, false, true, Jpeg()},
});
// clang-format on

constexpr std::array kCopies = std::to_array<PictureCopy>({
    {"Im_Pimbo2d", "Im_Pimbo1d"},
    {"Im_Pimbo2z1", "Im_Pimbo1z1"},
    {"Im_Pimbo2z2", "Im_Pimbo1z2"},
    {"Im_Pimbo2z3", "Im_Pimbo1z3"},
    {"Im_Pimbo2u", "Im_Pimbo1u"},
    {"Im_Pimbo3z3", "Im_Pimbo1z3"},
    {"Im_Pimbo4d", "Im_Pimbo3d"},
    {"Im_Pimbo4z1", "Im_Pimbo3z1"},
    {"Im_Pimbo4z2", "Im_Pimbo3z2"},
    {"Im_Pimbo4z3", "Im_Pimbo1z3"},
    {"Im_Pimbo4u", "Im_Pimbo3u"},
    {"Im_Miss2", "Im_Miss1"},
    {"Im_Miss3", "Im_Miss1"},
});

} // namespace

// The rows have static storage, and the model depends on it: each Segment keeps a pointer to its
// row, and the name index keeps views of the row's text. Callers should take a segment's place
// from the order of the span and not use the stack number as an index. The numbers start at 1 and
// pass over 115, so element 0 has stack 1, element 113 has stack 114, and element 114, Puls_Hit,
// has stack 116. Names must be unique, since the lookup by name can return only one segment.
std::span<const SegmentSpec> SegmentInventory() {
    return kInventory;
}
// Each entry makes the target hold the same picture object as the source, so no pixels are
// duplicated. In this list every source is a segment with its own bitmap, so no entry waits for
// another. An entry whose source is itself a target would have to come after the one that fills
// it, because SharePictures runs through the list once, from front to back, and would otherwise
// pass on an empty pointer.
std::span<const PictureCopy> PictureCopies() {
    return kCopies;
}

} // namespace kb
