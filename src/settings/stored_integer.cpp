/*
 * Reads a stored text strictly as a whole number, and keeps the higher of a stored and a new score
 * by that reading.
 */
#include "settings/stored_integer.h"

#include <charconv>

namespace kb {

namespace {

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::optional<int> ReadStoredInteger(std::string_view text) {
    while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no '+', no blank and no base prefix, and refuses what overflows.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Stopping short of the end refuses a number with something after it: "12x" parses as 12 but
    // stops at the x.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

int WriteIfHigher(std::optional<std::string_view> stored, int value,
                  const std::function<bool(int)>& store) {
    const std::optional<int> held = stored ? ReadStoredInteger(*stored) : std::nullopt;
    // A tie writes nothing: with 500 held, 500 is left alone and 501 is stored.
    if (held && *held >= value) return *held;
    store(value);
    return value;
}

} // namespace kb
