/*
 * Switches groups of segments on and off, from single rows and figures up to whole screens. The
 * whole-screen methods are built from the group methods, and these reach segments either through
 * the model's index tables or by name through SetAll. Nothing is painted here: a segment notes its
 * own change, and the notes wait in the model until they are taken. FillIndexTables must have run
 * first, since the table entries are null until then.
 */
#include "screen/screen.h"

namespace kb {

void Screen::Kerno(bool on) {
    for (int i = 1; i <= 4; ++i) {
        KernoPoseRecord& p = m_.KernoPose[i];
        for (Segment* s : {p.Stand.get(), p.Jump.get(), p.HammerUp.get(), p.HammerDown.get()})
            s->SetVisible(on);
    }
    SetAll({"Im_Kerno0down", "Im_Kerno0up", "Im_Kerno5down"}, on);
}

void Screen::PimboSu(bool on) {
    for (int i = 1; i <= 4; ++i) m_.PimboSeg[i].U->SetVisible(on);
}

void Screen::PimboGiu(bool on) {
    for (int i = 1; i <= 4; ++i) m_.PimboSeg[i].D->SetVisible(on);
}

// Any k other than 1 or 2 selects Z3.
void Screen::PimboZeta(int k, bool on) {
    for (int i = 1; i <= 4; ++i) {
        PimboRecord& b = m_.PimboSeg[i];
        Segment& mark = *(k == 1 ? b.Z1 : k == 2 ? b.Z2 : b.Z3);
        mark.SetVisible(on);
    }
}

void Screen::Pimbo(bool on) {
    PimboSu(on);
    PimboGiu(on);
    for (int k = 1; k <= 3; ++k) PimboZeta(k, on);
}

// NoteSeg takes the column first and the row second: r = 3 reaches Im_Nota13, Im_Nota23, Im_Nota33
// and Im_Nota43.
void Screen::NoteFila(int r, bool on) {
    for (int c = 1; c <= 4; ++c) m_.NoteSeg[c][r]->SetVisible(on);
}

void Screen::Note(bool on) {
    for (int r = 1; r <= 5; ++r) NoteFila(r, on);
    for (int c = 1; c <= 4; ++c) {
        m_.BounceSeg[c][1]->SetVisible(on);
        m_.BounceSeg[c][2]->SetVisible(on);
    }
}

void Screen::Fondale(bool on) {
    SetAll({"Im_Albero", "Im_Albero2", "Im_Erba1", "Im_Erba2", "Im_Plat1", "Im_Plat2", "Im_Plat3",
            "Im_Plat4"},
           on);
}

// An unknown name ends the program in the model's operator[].
void Screen::SetAll(std::initializer_list<const char*> names, bool on) {
    for (const char* name : names) m_[name].SetVisible(on);
}

// The pianist, the piano's second pose and the crash, the girl and the boy: the figures that
// RiempiSchermo lights and PreparaSchermo and SvuotaSchermo clear.
void Screen::Figures(bool on) {
    SetAll({"Im_Piano2", "Im_Crash", "Im_Tavo1", "Im_Tavo2"}, on);
    for (int h = 1; h <= 3; ++h) m_.TavoHand[h]->SetVisible(on);
    SetAll({"Im_Dessa1", "Im_Dessa1z1", "Im_Dessa1z2", "Im_Dessa2", "Im_Dessa3", "Im_Bimo1",
            "Im_Bimo2"},
           on);
}

void Screen::NascondiKernoGiu(int a) {
    KernoPoseRecord& p = m_.KernoPose[a];
    p.Stand->Hide();
    p.HammerUp->Hide();
    p.HammerDown->Hide();
}

// HammerDown keeps its present state here, whereas NascondiKernoGiu clears both hammer pictures.
void Screen::MostraKernoGiu(int a) {
    KernoPoseRecord& p = m_.KernoPose[a];
    p.Stand->Show();
    p.HammerUp->Show();
}

void Screen::PreparaSchermo() {
    MostraTuttoFondale();
    NascondiTuttoKerno();
    NascondiTuttoPimbo();
    NascondiTuttoNote();
    Figures(false);
    SetAll({"Im_Miss0", "Im_Miss1", "Im_Miss2", "Im_Miss3"}, false);
}

void Screen::RiempiSchermo() {
    MostraTuttoKerno();
    MostraTuttoPimbo();
    MostraTuttoNote();
    MostraTuttoFondale();
    m_["Im_TimeAM"].Show();
    m_["Im_TimePM"].Hide();
    m_["Im_TimePP"].Show();
    // The places become 1, 2, 0, 0, which reads as twelve o'clock beside the AM mark. They share
    // the holders' picture objects, and that is how DigitAt recognises the digits later.
    m_.DigitPos[1]->SetPicture(m_.DigitSeg[1]->Picture());
    m_.DigitPos[2]->SetPicture(m_.DigitSeg[2]->Picture());
    m_.DigitPos[3]->SetPicture(m_.DigitSeg[0]->Picture());
    m_.DigitPos[4]->SetPicture(m_.DigitSeg[0]->Picture());
    m_["Im_Piano1"].Show();
    Figures(true);
    SetAll({"Im_GameA", "Im_GameB"}, true);
}

void Screen::SvuotaSchermo() {
    NascondiTuttoKerno();
    NascondiTuttoPimbo();
    NascondiTuttoNote();
    NascondiTuttoFondale();
    m_["Im_Piano1"].Hide();
    Figures(false);
    SetAll({"Im_TimeAM", "Im_TimePM", "Im_TimePP"}, false);
}

// The marks add up: a count of 2 lights Im_Miss0, Im_Miss1 and Im_Miss2 and clears Im_Miss3, while
// 0 clears all four. A count outside 0 to 3 leaves them as they were.
void Screen::MostraMiss(int missCount) {
    if (missCount < 0 || missCount > 3) return;
    m_["Im_Miss0"].SetVisible(missCount >= 1);
    m_["Im_Miss1"].SetVisible(missCount >= 1);
    m_["Im_Miss2"].SetVisible(missCount >= 2);
    m_["Im_Miss3"].SetVisible(missCount >= 3);
}

// A step changes only what differs from the one before, so the steps have to run in order from 1
// to 6: step 2, for instance, hides the Im_Dessa2 that step 1 showed. Any other n does nothing.
void Screen::MostraScenetta(unsigned n) {
    switch (n) {
    case 1:
        SetAll({"Im_Dessa1", "Im_Dessa1z1", "Im_Dessa1z2"}, false);
        m_["Im_Dessa2"].Show();
        break;
    case 2:
        m_["Im_Dessa2"].Hide();
        m_["Im_Dessa3"].Show();
        break;
    case 3:
        m_["Im_Crash"].Show();
        break;
    case 4:
        m_["Im_Piano1"].Hide();
        m_["Im_Piano2"].Show();
        break;
    case 5:
        m_["Im_Crash"].Hide();
        for (int h = 1; h <= 3; ++h) m_.TavoHand[h]->Hide();
        m_["Im_Tavo1"].Hide();
        m_["Im_Tavo2"].Show();
        break;
    case 6:
        SetAll({"Im_Piano2", "Im_Tavo2", "Im_Dessa3"}, false);
        m_.TavoHand[1]->Show();
        m_.TavoHand[2]->Show();
        m_.TavoHand[3]->Hide();
        break;
    default:
        break;
    }
}

} // namespace kb
