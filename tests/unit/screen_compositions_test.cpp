/*
 * Checks which segments each Screen operation lights or clears, by comparing the full set of lit
 * names in the model before or after a call. Screen acts on the SegmentModel it was given, and the
 * tests read the result from that model, never from pixels. Comparing whole sets means that a
 * segment lit by mistake fails a test just as a missing one does. Several tests carry state from
 * one call to the next, so the order of calls inside them matters.
 */
#include "screen/screen.h"
#include "synthetic_pictures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kb {
namespace {

using Names = std::set<std::string>;

// gtest builds a new fixture for each test, so every test starts from a freshly prepared model and
// a miss count of 0.
class Compositions : public ::testing::Test {
protected:
    Compositions() : model_(test::SyntheticPictures()), screen_(model_) {
        model_.SharePictures();
        model_.FillIndexTables();
    }

    // Lit segments and digit places, as the screen shows them (not the device picture, the
    // holders or the buttons).
    Names Lit() const {
        Names lit;
        for (std::string_view name : model_.LitOnScreen()) lit.insert(std::string(name));
        return lit;
    }
    static Names AllScreenSegments() {
        Names all;
        for (const SegmentSpec& s : SegmentInventory())
            if (SegmentModel::OnScreen(s.name)) all.insert(std::string(s.name));
        return all;
    }
    // Takes the set by value, so the caller's copy stays whole. Erasing a name that is not there
    // does nothing.
    static Names Without(Names set, std::initializer_list<const char*> names) {
        for (const char* n : names) set.erase(n);
        return set;
    }
    std::string Readout() const { return model_.Digits(/*shownOnly=*/false); }

    // Must stay declared before screen_: members are built in declaration order, and screen_ is
    // constructed from this model.
    SegmentModel model_;
    Screen screen_;
    // As the game does around them: it sets the count, then shows it.
    void Riempi() {
        screen_.RiempiSchermo();
        missCount_ = 3;
        screen_.MostraMiss(missCount_);
    }
    void Svuota() {
        screen_.SvuotaSchermo();
        missCount_ = 0;
        screen_.MostraMiss(missCount_);
    }

    // Kept by the fixture, since MostraMiss is told the count as an argument. Only Riempi and
    // Svuota write it.
    int missCount_ = 0;
};

TEST_F(Compositions, RiempiSchermoLightsEverythingButPmAndShowsTwelveOClock) {
    Riempi();
    EXPECT_EQ(Lit(), Without(AllScreenSegments(), {"Im_TimePM"}));
    EXPECT_EQ(Readout(), "1200");
    EXPECT_EQ(missCount_, 3);
}

TEST_F(Compositions, RiempiSchermoLeavesAHiddenDigitPlaceHidden) {
    // Hidden before the fill, which must still give the place its picture: the second digit of
    // 1200 is a 2, hence DigitSeg[2] below.
    model_["Im_NumPos2"].Hide();
    Riempi();
    EXPECT_FALSE(model_["Im_NumPos2"].Visible());
    EXPECT_EQ(model_["Im_NumPos2"].Picture(), model_.DigitSeg[2]->Picture());
}

TEST_F(Compositions, SvuotaSchermoKeepsOnlyTheModeLabelsAndTheDigits) {
    Riempi();
    Svuota();
    EXPECT_EQ(Lit(), (Names{"Im_GameA", "Im_GameB", "Im_NumPos1", "Im_NumPos2", "Im_NumPos3",
                            "Im_NumPos4"}));
    EXPECT_EQ(Readout(), "1200");
    EXPECT_EQ(missCount_, 0);
}

TEST_F(Compositions, PreparaSchermoShowsTheSceneryAndKeepsThePianoAsItWas) {
    for (bool pianoLit : {true, false}) {
        Riempi();
        // Has to follow Riempi, which lights the piano. The second round calls Riempi again, so
        // both rounds start from the same full screen.
        model_["Im_Piano1"].SetVisible(pianoLit);
        screen_.PreparaSchermo();
        Names expected{"Im_Albero",  "Im_Albero2", "Im_Erba1",   "Im_Erba2",
                       "Im_Plat1",   "Im_Plat2",   "Im_Plat3",   "Im_Plat4",
                       "Im_GameA",   "Im_GameB",   "Im_TimeAM",  "Im_TimePP",
                       "Im_NumPos1", "Im_NumPos2", "Im_NumPos3", "Im_NumPos4"};
        if (pianoLit) expected.insert("Im_Piano1");
        EXPECT_EQ(Lit(), expected) << "piano lit: " << pianoLit;
        EXPECT_EQ(missCount_, 3); // the misses are hidden directly
    }
}

TEST_F(Compositions, GroupPairsSwitchTheirSets) {
    struct Case {
        const char* name;
        std::function<void(Screen&, bool)> apply;
        Names set;
    };
    // Joins a hide and a show method into one function with an on/off switch. The inner lambda
    // captures by value because the two parameters are gone by the time it is called.
    const auto pair = [](void (Screen::*hide)(), void (Screen::*show)()) {
        return [=](Screen& s, bool on) { (s.*(on ? show : hide))(); };
    };
    const auto withArg = [](void (Screen::*hide)(int), void (Screen::*show)(int), int arg) {
        return [=](Screen& s, bool on) { (s.*(on ? show : hide))(arg); };
    };
    const Case cases[] = {
        {"birds awake",
         pair(&Screen::NascondiTuttoPimboSu, &Screen::MostraTuttoPimboSu),
         {"Im_Pimbo1u", "Im_Pimbo2u", "Im_Pimbo3u", "Im_Pimbo4u"}},
        {"birds asleep",
         pair(&Screen::NascondiTuttoPimboGiu, &Screen::MostraTuttoPimboGiu),
         {"Im_Pimbo1d", "Im_Pimbo2d", "Im_Pimbo3d", "Im_Pimbo4d"}},
        {"second sleep marks",
         withArg(&Screen::NascondiTuttoPimboZeta, &Screen::MostraTuttoPimboZeta, 2),
         {"Im_Pimbo1z2", "Im_Pimbo2z2", "Im_Pimbo3z2", "Im_Pimbo4z2"}},
        {"row 4",
         withArg(&Screen::NascondiTuttoNoteFila, &Screen::MostraTuttoNoteFila, 4),
         {"Im_Nota14", "Im_Nota24", "Im_Nota34", "Im_Nota44"}},
        {"scenery",
         pair(&Screen::NascondiTuttoFondale, &Screen::MostraTuttoFondale),
         {"Im_Albero", "Im_Albero2", "Im_Erba1", "Im_Erba2", "Im_Plat1", "Im_Plat2", "Im_Plat3",
          "Im_Plat4"}},
    };
    // The digit places are lit from the start, without any call to Screen, so they belong in every
    // expected set.
    const Names places{"Im_NumPos1", "Im_NumPos2", "Im_NumPos3", "Im_NumPos4"};
    for (const Case& c : cases) {
        c.apply(screen_, true);
        Names expected = c.set;
        expected.insert(places.begin(), places.end());
        EXPECT_EQ(Lit(), expected) << c.name;
        // Besides checking the hide, this returns the screen to the digit places alone, which the
        // next case relies on.
        c.apply(screen_, false);
        EXPECT_EQ(Lit(), places) << c.name;
    }
}

TEST_F(Compositions, WholeGroupsCountTheirSegments) {
    const auto count = [&](auto show) {
        // Brings each count back to the same six lit names, two mode labels and four digit places.
        // Without it, segments lit by an earlier group would already be in the starting size;
        // MostraTuttoKerno, for one, must take the total from 6 to 25.
        Svuota();
        const auto before = Lit().size();
        show();
        return Lit().size() - before;
    };
    EXPECT_EQ(count([&] { screen_.MostraTuttoKerno(); }), 19u);
    EXPECT_EQ(count([&] { screen_.MostraTuttoPimbo(); }), 20u);
    EXPECT_EQ(count([&] { screen_.MostraTuttoNote(); }), 28u);
}

TEST_F(Compositions, DogPosesPlaceAndRemoveTheDog) {
    screen_.MostraKernoGiu(3);
    EXPECT_TRUE(model_["Im_Kerno3down"].Visible());
    EXPECT_TRUE(model_["Im_Kerno3Hup"].Visible());
    EXPECT_FALSE(model_["Im_Kerno3Hdown"].Visible());
    // MostraKernoGiu leaves this segment dark, so it is lit by hand; otherwise the check that
    // NascondiKernoGiu clears it would pass without proving anything.
    model_["Im_Kerno3Hdown"].Show();
    screen_.NascondiKernoGiu(3);
    for (const char* n : {"Im_Kerno3down", "Im_Kerno3Hup", "Im_Kerno3Hdown"})
        EXPECT_FALSE(model_[n].Visible()) << n;
    screen_.MostraKernoSu(4);
    EXPECT_TRUE(model_["Im_Kerno4up"].Visible());
    screen_.NascondiKernoSu(4);
    EXPECT_FALSE(model_["Im_Kerno4up"].Visible());
}

TEST_F(Compositions, MissDisplayFollowsTheCount) {
    const char* names[] = {"Im_Miss0", "Im_Miss1", "Im_Miss2", "Im_Miss3"};
    // The row is the count and the column the index into names. The first miss lights two segments
    // at once, Im_Miss0 and Im_Miss1; each further one adds a single segment.
    const std::array<std::array<bool, 4>, 4> table = {{{false, false, false, false},
                                                       {true, true, false, false},
                                                       {true, true, true, false},
                                                       {true, true, true, true}}};
    for (int count = 0; count <= 3; ++count) {
        screen_.MostraMiss(count);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(model_[names[i]].Visible(), table[count][i]) << count << " " << names[i];
    }
    screen_.MostraMiss(7); // changes nothing
    // All four were lit by the count of 3, so finding them still lit shows that 7 neither cleared
    // nor redrew them as another count.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(model_[names[i]].Visible());
}

TEST_F(Compositions, TheLittleSceneStepsThroughItsPoses) {
    // Plays one step and returns the names it newly lit and the names it newly cleared. A segment
    // that a step shows when already lit, or hides when already dark, appears in neither set.
    const auto diff = [&](unsigned step) {
        const Names before = Lit();
        screen_.MostraScenetta(step);
        const Names after = Lit();
        Names on, off;
        for (const auto& n : after)
            if (!before.count(n)) on.insert(n);
        for (const auto& n : before)
            if (!after.count(n)) off.insert(n);
        return std::pair{on, off};
    };
    // Sets the starting pose by hand. Each step below is compared with what the previous one left,
    // so the steps cannot be reordered or checked singly.
    Svuota();
    for (const char* n : {"Im_Dessa1", "Im_Dessa1z1", "Im_Dessa1z2", "Im_Piano1", "Im_Tavo1",
                          "Im_Tavo1hand1", "Im_Tavo1hand3"})
        model_[n].Show();
    EXPECT_EQ(diff(0), (std::pair{Names{}, Names{}}));
    EXPECT_EQ(diff(1),
              (std::pair{Names{"Im_Dessa2"}, Names{"Im_Dessa1", "Im_Dessa1z1", "Im_Dessa1z2"}}));
    EXPECT_EQ(diff(2), (std::pair{Names{"Im_Dessa3"}, Names{"Im_Dessa2"}}));
    EXPECT_EQ(diff(3), (std::pair{Names{"Im_Crash"}, Names{}}));
    EXPECT_EQ(diff(4), (std::pair{Names{"Im_Piano2"}, Names{"Im_Piano1"}}));
    // Im_Crash, lit by step 3, goes here together with the two hands lit by hand above.
    // Im_Tavo1hand2 was dark all along, so it could not show up in this difference.
    EXPECT_EQ(diff(5), (std::pair{Names{"Im_Tavo2"}, Names{"Im_Crash", "Im_Tavo1", "Im_Tavo1hand1",
                                                           "Im_Tavo1hand3"}}));
    // Clears what steps 2, 4 and 5 had left lit: Im_Dessa3, Im_Piano2 and Im_Tavo2.
    EXPECT_EQ(diff(6), (std::pair{Names{"Im_Tavo1hand1", "Im_Tavo1hand2"},
                                  Names{"Im_Piano2", "Im_Tavo2", "Im_Dessa3"}}));
    // A step number past the last pose must leave the screen as it is.
    EXPECT_EQ(diff(7), (std::pair{Names{}, Names{}}));
}

} // namespace
} // namespace kb
