/*
 * Reads numbers and times of day strictly: the whole word must have the right form and lie in
 * range, and anything else gives none instead of a partial value or an exception.
 */
#include "script/numbers.h"

#include <charconv>

namespace kb::script {

std::optional<long long> Number(const std::string& text, long long low, long long high) {
    long long v = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin == end || *begin == '+') return std::nullopt;
    const auto [stop, ec] = std::from_chars(begin, end, v);
    // A stop before the end means stray characters, as in "12x"; a number too big for long long
    // shows up in `ec`.
    if (ec != std::errc() || stop != end || v < low || v > high) return std::nullopt;
    return v;
}

std::optional<long long> Hundredths(const std::string& text, long long low, long long high) {
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    std::string places = point == std::string::npos ? std::string() : text.substr(point + 1);
    // Only digits on either side of the point, and some on each side that has one.
    if (whole.empty() || whole.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    if (point != std::string::npos && (places.empty() || places.size() > 2 ||
                                       places.find_first_not_of("0123456789") != std::string::npos))
        return std::nullopt;
    // Far above any range asked for, and far below what overflows.
    if (whole.size() > 9) return std::nullopt;
    // Pads on the right so that the digits keep their place: "1.5" becomes 1 and "50", giving 150
    // and not 105, and "2" gives 200.
    places.resize(2, '0');
    const long long v = std::stoll(whole) * 100 + std::stoll(places);
    if (v < low || v > high) return std::nullopt;
    return v;
}

std::optional<TimeOfDay> ParseTimeOfDay(const std::string& text) {
    static constexpr const char* kShape = "dd:dd:dd.ddd";
    if (text.size() != 12) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A 'd' in the shape wants a digit; any other character must stand there itself.
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    // The shape check has left only digits at these places, so stoi cannot throw.
    auto field = [&](std::size_t at, std::size_t n) { return std::stoi(text.substr(at, n)); };
    const TimeOfDay t{field(0, 2), field(3, 2), field(6, 2), field(9, 3)};
    // Three digits cannot exceed 999, so the milliseconds need no test.
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return t;
}

} // namespace kb::script
