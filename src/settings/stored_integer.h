#pragma once

#include <functional>
#include <optional>
#include <string_view>

// The rules every store of the program keeps, whatever it keeps its values in (the desktop's
// file, the page's storage, the tests' memory): how a stored text reads as a number, and how a
// best score is kept against what the store holds.
namespace kb {

// An optional '-' and one or more decimal digits, within the signed 32-bit range, with any
// spaces and tabs around them left out (the desktop's file format drops them around a value, so
// a hand-edited "5 " is 5 wherever it is stored). Anything else is not a number.
std::optional<int> ReadStoredInteger(std::string_view text);

// `value` is stored (by `store`, which says whether it could) only if it beats the number
// `stored` holds; none, or no number, is beaten by any. Gives the integer held afterwards:
// `value` when it was stored or could not be, else the one that beat it. The caller holds the
// store so that no other writer comes between its reading `stored` and `store` writing.
int WriteIfHigher(std::optional<std::string_view> stored, int value,
                  const std::function<bool(int)>& store);

} // namespace kb
