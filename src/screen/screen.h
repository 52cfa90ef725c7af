#pragma once

#include "screen/segment_model.h"

namespace kb {

// The groups of segments the game switches together and the whole-screen compositions.
// Only visible flags change here, except in RiempiSchermo, which also sets the readout's
// pictures. The miss marks show the game's miss count, handed in: the game sets the count itself
// and then shows it, around RiempiSchermo and SvuotaSchermo.
class Screen {
public:
    explicit Screen(SegmentModel& model) : m_(model) {}

    void NascondiTuttoKerno() { Kerno(false); }
    void MostraTuttoKerno() { Kerno(true); }
    void NascondiTuttoPimboSu() { PimboSu(false); }
    void MostraTuttoPimboSu() { PimboSu(true); }
    void NascondiTuttoPimboGiu() { PimboGiu(false); }
    void MostraTuttoPimboGiu() { PimboGiu(true); }
    void NascondiTuttoPimboZeta(int k) { PimboZeta(k, false); }
    void MostraTuttoPimboZeta(int k) { PimboZeta(k, true); }
    void NascondiTuttoPimbo() { Pimbo(false); }
    void MostraTuttoPimbo() { Pimbo(true); }
    void NascondiTuttoNoteFila(int r) { NoteFila(r, false); }
    void MostraTuttoNoteFila(int r) { NoteFila(r, true); }
    void NascondiTuttoNote() { Note(false); }
    void MostraTuttoNote() { Note(true); }
    void NascondiTuttoFondale() { Fondale(false); }
    void MostraTuttoFondale() { Fondale(true); }

    void NascondiKernoGiu(int a);
    void MostraKernoGiu(int a);
    void NascondiKernoSu(int a) { m_.KernoPose[a].Jump->Hide(); }
    void MostraKernoSu(int a) { m_.KernoPose[a].Jump->Show(); }

    void PreparaSchermo();
    // Everything of the full-screen composition but the miss marks.
    void RiempiSchermo();
    // Everything of the cleared screen but the miss marks.
    void SvuotaSchermo();
    void MostraMiss(int missCount);
    // The caller ends the intro at step 6; the screen part of every step is here.
    void MostraScenetta(unsigned n);

    SegmentModel& Model() { return m_; }

private:
    void Kerno(bool on);
    void PimboSu(bool on);
    void PimboGiu(bool on);
    void PimboZeta(int k, bool on);
    void Pimbo(bool on);
    void NoteFila(int r, bool on);
    void Note(bool on);
    void Fondale(bool on);
    void SetAll(std::initializer_list<const char*> names, bool on);
    void Figures(bool on);

    SegmentModel& m_;
};

} // namespace kb
