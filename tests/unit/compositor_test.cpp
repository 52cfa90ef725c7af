#include "screen/compositor.h"
#include "synthetic_pictures.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace kb {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

// A model whose pictures a test sets by hand; everything starts hidden but the device picture,
// which is plain blue, and the button pictures, which have none.
class CompositorTest : public ::testing::Test {
protected:
    CompositorTest()
        : model_([](std::string_view name) -> PicturePtr {
              if (name == "Im_Base") return std::make_shared<Picture>(329, 580, kBlue);
              return nullptr;
          }) {}

    void Give(const char* name, Picture p, bool visible = true) {
        model_[name].SetPicture(std::make_shared<Picture>(std::move(p)));
        model_[name].SetVisible(visible);
    }
    Picture Composed() {
        Picture out(329, 580);
        Composite(model_, out);
        return out;
    }

    SegmentModel model_;
};

TEST_F(CompositorTest, TransparentSegmentsLeaveOutTheirBottomLeftColour) {
    // Im_Pimbo1u (108,144) is transparent; its key colour here is green, not black.
    Picture bird(22, 12, kRed);
    bird.At(0, 11) = kGreen;
    bird.At(5, 5) = kGreen;
    bird.At(6, 5) = kBlack;
    Give("Im_Pimbo1u", bird);
    const Picture out = Composed();
    EXPECT_EQ(out.At(108 + 5, 144 + 5), kBlue);  // key colour: beneath shows
    EXPECT_EQ(out.At(108 + 6, 144 + 5), kBlack); // black is just a colour here
    EXPECT_EQ(out.At(108 + 1, 144 + 1), kRed);
}

TEST_F(CompositorTest, OpaqueSegmentsCoverWhatLiesBeneathWithTheirBlack) {
    // Im_Dessa1 (217,218 23x21) lies under its mark Im_Dessa1z1 (220,220 5x5).
    Give("Im_Dessa1", Picture(23, 21, kRed));
    Give("Im_Dessa1z1", Picture(5, 5, kBlack));
    const Picture out = Composed();
    EXPECT_EQ(out.At(220, 220), kBlack);
    EXPECT_EQ(out.At(224, 224), kBlack);
    EXPECT_EQ(out.At(225, 220), kRed);
    EXPECT_EQ(out.At(219, 219), kRed);
}

TEST_F(CompositorTest, LaterStackingDrawsOver) {
    // Im_Nota11 (stack 79) lies inside Im_Tavo1 (stack 78) and draws over it.
    Picture pianist(20, 23, kRed);
    pianist.At(0, 22) = kBlack;
    Give("Im_Tavo1", pianist);
    Give("Im_Nota11", Picture(3, 6, kGreen));
    EXPECT_EQ(Composed().At(143, 224), kGreen);
    model_["Im_Nota11"].Hide();
    EXPECT_EQ(Composed().At(143, 224), kRed);
}

TEST_F(CompositorTest, OversizedPicturesAreClippedToTheirBox) {
    Give("Im_Pimbo3z1", Picture(4, 4, kRed));   // box 193,151 3x4
    Give("Im_Pimbo3z2", Picture(5, 5, kGreen)); // box 195,148 3x2
    const Picture out = Composed();
    EXPECT_EQ(out.At(195, 154), kRed);
    EXPECT_EQ(out.At(196, 154), kBlue); // fourth column left out
    EXPECT_EQ(out.At(197, 149), kGreen);
    EXPECT_EQ(out.At(198, 149), kBlue);
    EXPECT_EQ(out.At(195, 150), kBlue); // third row left out
}

TEST_F(CompositorTest, EmptyOrHiddenSegmentsDrawNothing) {
    Give("Im_Albero", Picture(181, 40, kRed), false);
    const Picture out = Composed();
    EXPECT_EQ(out.At(100, 150), kBlue);
    EXPECT_EQ(out.At(88, 233), kBlue); // digit place with no picture
}

TEST_F(CompositorTest, RedrawingOnlyTheChangedBoxesGivesTheFullPicture) {
    SegmentModel full(test::SyntheticPictures());
    full.SharePictures();
    for (const Segment& s : full.InStackingOrder()) const_cast<Segment&>(s).Show();
    Picture incremental(329, 580);
    Composite(full, incremental);
    full.TakeChanges();
    full["Im_Tavo1"].Hide();
    full["Im_Nota12"].Hide();
    full["Im_Kerno2up"].Hide();
    for (const Rect& r : full.TakeChanges()) Composite(full, incremental, r);
    Picture fresh(329, 580);
    Composite(full, fresh);
    EXPECT_EQ(incremental.pixels, fresh.pixels);
}

// With no window taking them (the simulator, the benches), changes pile up between takes: each
// segment is noted once however often it changes, and noted again after a take.
TEST(SegmentChanges, AreOneBoxASegmentBetweenTakes) {
    SegmentModel model(test::SyntheticPictures());
    model.SharePictures();
    model.TakeChanges();
    Segment& tavo = model["Im_Tavo1"];
    Segment& digit = model["Im_NumPos2"];
    for (int i = 0; i < 100000; ++i) {
        tavo.SetVisible(i % 2 == 0);
        digit.SetPicture(model[i % 2 ? "Im_Num3" : "Im_Num4"].Picture());
    }
    const auto boxes = [](const std::vector<Rect>& rects) {
        std::vector<std::tuple<int, int, int, int>> out;
        for (const Rect& r : rects) out.emplace_back(r.x, r.y, r.w, r.h);
        return out;
    };
    const auto box = [&](const Segment& s) { return boxes({s.Box()}).front(); };
    EXPECT_EQ(boxes(model.TakeChanges()), (std::vector{box(tavo), box(digit)}));
    EXPECT_TRUE(model.TakeChanges().empty());
    digit.SetPicture(model["Im_Num7"].Picture());
    EXPECT_EQ(boxes(model.TakeChanges()), std::vector{box(digit)});
}

} // namespace
} // namespace kb
