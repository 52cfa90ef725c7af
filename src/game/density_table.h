#pragma once

#include <array>

namespace kb {

// Percent thresholds for starting a note, by stage (row 1..20) and score band (column 1..7);
// row and column 0 are unused.
using DensityTableType = std::array<std::array<int, 8>, 21>;

void FillDensityTable(DensityTableType& table);

} // namespace kb
