// Compositing the whole device with every segment lit, and redrawing one tick's changes.
#include "screen/compositor.h"
#include "screen/segment_model.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// Pictures of the real sizes, half of each picture's pixels the transparent black, so the
// transparent segments do their per-pixel work.
kb::SegmentModel::PictureLookup Pictures() {
    auto made = std::make_shared<std::map<std::string, kb::PicturePtr, std::less<>>>();
    for (const kb::SegmentSpec& s : kb::SegmentInventory()) {
        const bool own = s.picture.kind == kb::PictureSource::Kind::Own;
        auto p = std::make_shared<kb::Picture>(own ? s.picture.width : s.box.w,
                                               own ? s.picture.height : s.box.h, 0xFF7BEFE7u);
        for (std::size_t i = 0; i < p->pixels.size(); i += 2) p->pixels[i] = 0xFF000000u;
        (*made)[std::string(s.name)] = p;
    }
    return [made](std::string_view name) -> kb::PicturePtr {
        const auto it = made->find(name);
        return it == made->end() ? nullptr : it->second;
    };
}

void LightEverything(kb::SegmentModel& model) {
    model.SharePictures();
    model.FillIndexTables();
    for (const kb::Segment& s : model.InStackingOrder()) const_cast<kb::Segment&>(s).Show();
}

void BM_CompositeWholeScreenAllLit(benchmark::State& state) {
    kb::SegmentModel model(Pictures());
    LightEverything(model);
    kb::Picture target(329, 580);
    for (auto _ : state) {
        kb::Composite(model, target);
        benchmark::DoNotOptimize(target.pixels.data());
    }
}
BENCHMARK(BM_CompositeWholeScreenAllLit)->Unit(benchmark::kMicrosecond);

// A typical game tick: a row of notes moves, the pianist's hand changes.
void BM_RedrawOneTicksChanges(benchmark::State& state) {
    kb::SegmentModel model(Pictures());
    LightEverything(model);
    kb::Picture target(329, 580);
    kb::Composite(model, target);
    model.TakeChanges();
    bool on = false;
    for (auto _ : state) {
        on = !on;
        model["Im_Nota23"].SetVisible(on);
        model["Im_Nota24"].SetVisible(!on);
        model["Im_Tavo1hand1"].SetVisible(on);
        model["Im_Tavo1hand2"].SetVisible(!on);
        for (const kb::Rect& r : model.TakeChanges()) kb::Composite(model, target, r);
        benchmark::DoNotOptimize(target.pixels.data());
    }
}
BENCHMARK(BM_RedrawOneTicksChanges)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
