/*
 * Expands a built-in table of ten stages by seven score bands into the larger table that is
 * indexed from 1.
 */
#include "game/density_table.h"

namespace kb {

void FillDensityTable(DensityTableType& table) {
    constexpr int kRows[10][7] = {
        {75, 70, 70, 65, 65, 60, 50}, {75, 70, 70, 65, 60, 55, 50}, {75, 70, 65, 60, 60, 55, 45},
        {70, 65, 65, 60, 55, 50, 45}, {70, 65, 60, 60, 55, 50, 40}, {70, 65, 60, 55, 50, 45, 40},
        {65, 60, 55, 55, 50, 45, 35}, {65, 60, 55, 50, 45, 40, 35}, {60, 55, 50, 50, 45, 40, 30},
        {60, 55, 50, 45, 40, 35, 30},
    };
    // The constant rows count from 0: stage 3 in band 4 takes kRows[2][3], which is 60.
    for (int row = 1; row <= 10; ++row)
        for (int band = 1; band <= 7; ++band) table[row][band] = kRows[row - 1][band - 1];
    // Past stage 10 the game gets no denser.
    for (int row = 11; row <= 20; ++row) table[row] = table[10];
}

} // namespace kb
