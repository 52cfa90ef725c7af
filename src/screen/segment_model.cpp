/*
 * Builds the segments from the inventory, finds them by name or number, and collects which of them
 * have changed. Construction, SharePictures and FillIndexTables have to run in that order before
 * the numbered tables are used. After that, SetVisible and SetPicture put a segment on the shared
 * change list, and TakeChanges turns the list into boxes and empties it. The readout methods work
 * backwards, from the pictures held to the digits shown.
 */
#include "screen/segment_model.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kb {

Segment::Segment(const SegmentSpec& spec, PicturePtr picture, std::vector<Segment*>* changed)
    : spec_(&spec), picture_(std::move(picture)), visible_(spec.initiallyVisible),
      changed_(changed) {}

void Segment::NoteChange() {
    if (noted_) return;
    noted_ = true;
    changed_->push_back(this);
}

void Segment::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    // Without a picture the segment looks the same either way, so only its flag changes.
    if (picture_ && !picture_->Empty()) NoteChange();
}

void Segment::SetPicture(PicturePtr picture) {
    // Pictures are compared by pointer, so an equal bitmap in another object counts as a change. A
    // hidden segment takes its picture without a note, because showing it later makes one.
    if (picture == picture_) return;
    picture_ = std::move(picture);
    if (visible_) NoteChange();
}

SegmentModel::SegmentModel(const PictureLookup& pictures) {
    const auto inventory = SegmentInventory();
    // Reserved whole, so that the segments never move: the change list points at them.
    segments_.reserve(inventory.size());
    for (const SegmentSpec& spec : inventory) {
        const bool hasOwn = spec.picture.kind == PictureSource::Kind::Own ||
                            spec.picture.kind == PictureSource::Kind::Jpeg;
        segments_.push_back(Segment(spec, hasOwn ? pictures(spec.name) : nullptr, &changed_));
    }
    // Of two equal names, emplace would keep the first.
    for (Segment& s : segments_) byName_.emplace(s.Name(), &s);
}

Segment* SegmentModel::Find(std::string_view name) {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

bool SegmentModel::OnScreen(std::string_view name) {
    const bool holder = name.starts_with("Im_Num") && !name.starts_with("Im_NumPos");
    return !holder && name != "Im_Base" && !name.starts_with("Puls_");
}

int SegmentModel::DigitAt(int p) const {
    const PicturePtr& shown = DigitPos[p]->Picture();
    // A digit is recognised by the shared picture object, not by its pixels. Testing shown keeps a
    // place with no picture from matching a holder that has none.
    for (int d = 0; shown && d <= 9; ++d)
        if (shown == DigitSeg[d]->Picture()) return d;
    return -1;
}

Segment& SegmentModel::operator[](std::string_view name) {
    if (Segment* s = Find(name)) return *s;
    std::fprintf(stderr, "no segment named %.*s\n", static_cast<int>(name.size()), name.data());
    std::abort();
}

const Segment& SegmentModel::operator[](std::string_view name) const {
    // The cast lets one lookup serve both forms; it changes nothing, and the result is const
    // again.
    return const_cast<SegmentModel&>(*this)[name];
}

std::vector<Rect> SegmentModel::TakeChanges() {
    std::vector<Rect> taken;
    taken.reserve(changed_.size());
    for (Segment* s : changed_) {
        // Clearing the mark lets the segment's next change be noted.
        s->noted_ = false;
        taken.push_back(s->Box());
    }
    changed_.clear();
    return taken;
}

void SegmentModel::SharePictures() {
    for (const PictureCopy& copy : PictureCopies())
        (*this)[copy.target].SetPicture((*this)[copy.source].Picture());
}

void SegmentModel::FillIndexTables() {
    auto& self = *this;
    const auto n = [](const char* prefix, int i, const char* suffix = "") {
        return std::string(prefix) + std::to_string(i) + suffix;
    };
    for (int d = 0; d <= 9; ++d) DigitSeg[d] = &self[n("Im_Num", d)];
    for (int p = 1; p <= 4; ++p) DigitPos[p] = &self[n("Im_NumPos", p)];
    for (int h = 1; h <= 3; ++h) TavoHand[h] = &self[n("Im_Tavo1hand", h)];
    for (int i = 1; i <= 4; ++i) {
        KernoPose[i] = {&self[n("Im_Kerno", i, "down")], &self[n("Im_Kerno", i, "up")],
                        &self[n("Im_Kerno", i, "Hup")], &self[n("Im_Kerno", i, "Hdown")]};
        PimboSeg[i] = {&self[n("Im_Pimbo", i, "d")], &self[n("Im_Pimbo", i, "u")],
                       &self[n("Im_Pimbo", i, "z1")], &self[n("Im_Pimbo", i, "z2")],
                       &self[n("Im_Pimbo", i, "z3")]};
        // Column 2 and row 3 give 2 * 10 + 3 = 23, hence Im_Nota23.
        for (int r = 1; r <= 5; ++r) NoteSeg[i][r] = &self[n("Im_Nota", i * 10 + r)];
        // The 4 in the suffix is the row: column 2 gives Im_Nota24down1.
        BounceSeg[i][1] = &self[n("Im_Nota", i, "4down1")];
        BounceSeg[i][2] = &self[n("Im_Nota", i, "4down2")];
    }
}

std::vector<std::string_view> SegmentModel::LitOnScreen() const {
    std::vector<std::string_view> lit;
    for (const Segment& s : segments_)
        if (s.Visible() && OnScreen(s.Name())) lit.push_back(s.Name());
    return lit;
}

std::string SegmentModel::Digits(bool shownOnly) const {
    std::string digits;
    for (int p = 1; p <= 4; ++p) {
        // With 1, 2, 0, 0 held and place 1 hidden, the result is "_200" with shownOnly and "1200"
        // without.
        const int d = DigitPos[p]->Visible() || !shownOnly ? DigitAt(p) : -1;
        digits += d < 0 ? '_' : char('0' + d);
    }
    return digits;
}

} // namespace kb
