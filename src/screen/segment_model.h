#pragma once

#include "screen/deep_const.h"
#include "screen/geometry.h"
#include "screen/picture.h"
#include "screen/segment_inventory.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kb {

// One picture control of the main window. A change of what it shows notes the segment once until
// the changes are next taken, so that the window repaints only what changed, and a run with no
// window to take them (the simulator, the benches) keeps one note a segment at most.
class Segment {
public:
    std::string_view Name() const { return spec_->name; }
    const Rect& Box() const { return spec_->box; }
    bool Transparent() const { return spec_->transparent; }
    int Stack() const { return spec_->stack; }
    const SegmentSpec& Spec() const { return *spec_; }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    const PicturePtr& Picture() const { return picture_; }
    void SetPicture(PicturePtr picture);

    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

private:
    friend class SegmentModel;
    Segment(const SegmentSpec& spec, PicturePtr picture, std::vector<Segment*>* changed);
    void NoteChange();

    const SegmentSpec* spec_;
    PicturePtr picture_;
    bool visible_;
    bool noted_ = false;
    std::vector<Segment*>* changed_;
};

struct KernoPoseRecord {
    DeepConst<Segment> Stand;
    DeepConst<Segment> Jump;
    DeepConst<Segment> HammerUp;
    DeepConst<Segment> HammerDown;
};

struct PimboRecord {
    DeepConst<Segment> D;
    DeepConst<Segment> U;
    DeepConst<Segment> Z1;
    DeepConst<Segment> Z2;
    DeepConst<Segment> Z3;
};

// Every segment of the main window in stacking order, with the index tables through which the
// game reaches them by number. The tables are 1-based like the game's numbering (platforms,
// columns, rows and birds count from 1; index 0 is unused), except DigitSeg, indexed by digit.
class SegmentModel {
public:
    // Gives the picture of each segment that has its own (own bitmaps and JPEGs); a missing
    // picture leaves the segment empty.
    using PictureLookup = std::function<PicturePtr(std::string_view name)>;

    explicit SegmentModel(const PictureLookup& pictures);
    SegmentModel(const SegmentModel&) = delete;
    SegmentModel& operator=(const SegmentModel&) = delete;

    // The segment of that name; names are fixed, so an unknown one is a programming error.
    Segment& operator[](std::string_view name);
    const Segment& operator[](std::string_view name) const;
    Segment* Find(std::string_view name);

    // Whether the screen can show the segment: not the device picture, a button picture or a
    // digit holder (the holders only lend their pictures to the digit places).
    static bool OnScreen(std::string_view name);
    // The digit (0..9) whose picture digit place p (1..4) holds, shown or not; -1 for none.
    int DigitAt(int p) const;

    const std::vector<Segment>& InStackingOrder() const { return segments_; }
    // What the screen shows lit, in stacking order: every segment and digit place whose visible
    // flag is set, not the device picture, the digit holders or the button pictures.
    std::vector<std::string_view> LitOnScreen() const;
    // The digit picture of each digit place as its digit, '_' for none; with `shownOnly`, a
    // hidden place reads '_' too, as the readout shows it.
    std::string Digits(bool shownOnly) const;

    // The boxes whose look may have changed since the last call, each once.
    std::vector<Rect> TakeChanges();

    // The two steps of building the window: shared pictures, then the index tables.
    void SharePictures();
    void FillIndexTables();

    // Reached through a const model, the tables give const segments.
    std::array<DeepConst<Segment>, 10> DigitSeg{};
    std::array<DeepConst<Segment>, 5> DigitPos{};
    std::array<DeepConst<Segment>, 4> TavoHand{};
    std::array<KernoPoseRecord, 5> KernoPose{};
    std::array<std::array<DeepConst<Segment>, 6>, 5> NoteSeg{};
    std::array<std::array<DeepConst<Segment>, 3>, 5> BounceSeg{};
    std::array<PimboRecord, 5> PimboSeg{};

private:
    std::vector<Segment*> changed_;
    std::vector<Segment> segments_;
    std::unordered_map<std::string_view, Segment*> byName_;
};

} // namespace kb
