/*
 * Takes script lines apart and checks their words before anything acts on them. Words splits a
 * line, Number is the bounded integer reader behind key codes and mouse points, and ReadMouseLine
 * turns split words into a checked MouseLine. Bad input comes back as an empty optional, or from
 * ReadMouseLine as the error text in place of the result.
 */
#include "sim/script_words.h"

#include "game/key_codes.h"

#include <charconv>
#include <cstdlib>

namespace kb::script {
namespace {

// Only these two part words; a carriage return at a line's end would stay in its last word.
constexpr const char* kBlanks = " \t";
// Pointer positions stay far inside what the toolkit's integer coordinates hold.
constexpr long long kMaxCoordinate = 1'000'000'000LL;

bool IsButton(const std::string& name) {
    return name == "left" || name == "right" || name == "middle";
}

} // namespace

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    for (std::size_t at = line.find_first_not_of(kBlanks); at != std::string::npos;) {
        const std::size_t end = line.find_first_of(kBlanks, at);
        // When no blank follows, npos as the length takes the rest of the line, and the next step
        // ends the loop.
        words.push_back(line.substr(at, end == std::string::npos ? end : end - at));
        at = end == std::string::npos ? end : line.find_first_not_of(kBlanks, end);
    }
    return words;
}

std::string Rest(const std::string& line) {
    std::size_t at = line.find_first_not_of(kBlanks);
    // On a blank line the start is already npos, and searching from there finds nothing, so the
    // result is empty. Blanks inside and after the rest are kept: "a  b c " gives "b c ".
    at = line.find_first_of(kBlanks, at);
    if (at == std::string::npos) return {};
    at = line.find_first_not_of(kBlanks, at);
    return at == std::string::npos ? std::string() : line.substr(at);
}

std::optional<long long> Number(const std::string& text, long long low, long long high) {
    long long v = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin == end || *begin == '+') return std::nullopt;
    const auto [stop, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || stop != end || v < low || v > high) return std::nullopt;
    return v;
}

std::optional<int> KeyCodeOf(const std::string& name) {
    // Names go first, so a text that is both a key's name and a number means the named key.
    if (const auto named = KeyCodeNamed(name)) return *named;
    const auto code = Number(name, 1, 254);
    if (!code) return std::nullopt;
    return static_cast<int>(*code);
}

std::optional<TimeOfDay> ParseTimeOfDay(const std::string& text) {
    static constexpr const char* kShape = "dd:dd:dd.ddd";
    // The length must be settled first: it keeps the index inside kShape, and the shape check then
    // leaves stoi nothing but digits.
    if (text.size() != 12) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    auto field = [&](std::size_t at, std::size_t n) { return std::stoi(text.substr(at, n)); };
    const TimeOfDay t{field(0, 2), field(3, 2), field(6, 2), field(9, 3)};
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return t;
}

std::variant<MouseLine, std::string> ReadMouseLine(const std::vector<std::string>& w,
                                                   const ControlPlace& placeOf, long long scale) {
    if (w.size() < 3) return "mouse takes down, up or move and a control";
    MouseLine line;
    line.control = w[2];
    const auto origin = placeOf(line.control);
    if (!origin) return "no control " + w[2];
    auto point = [&](const std::string& x, const std::string& y) -> std::optional<std::string> {
        const auto px = Number(x, -kMaxCoordinate, kMaxCoordinate);
        const auto py = Number(y, -kMaxCoordinate, kMaxCoordinate);
        if (!px || !py) return "not a point: " + x + " " + y;
        // The point counts in unscaled units from the control's origin: origin 100, x 50 and scale
        // 2 land on 200. Number has already bounded x and y, which keeps the product from
        // overflowing at ordinary scales.
        if (std::llabs(origin->x + *px * scale) > kMaxCoordinate ||
            std::llabs(origin->y + *py * scale) > kMaxCoordinate)
            return "the point " + x + " " + y + " lies outside the screen's coordinates";
        line.point = Place{*px, *py};
        return std::nullopt;
    };
    const std::string& action = w[1];
    if (action == "down" || action == "up") {
        // Five words are refused because a point needs both its coordinates.
        if (w.size() != 3 && w.size() != 4 && w.size() != 6)
            return "mouse " + action + " takes a control, a button and a point";
        line.action = action == "down" ? MouseLine::Action::Down : MouseLine::Action::Up;
        // Without a fourth word the button MouseLine starts with stands, and passes through the
        // same check.
        if (w.size() >= 4) line.button = w[3];
        if (!IsButton(line.button)) return "no mouse button " + line.button;
        if (w.size() == 6)
            if (auto bad = point(w[4], w[5])) return *bad;
        return line;
    }
    if (action == "move") {
        if (w.size() < 5) return "mouse move takes a control and a point";
        line.action = MouseLine::Action::Move;
        if (auto bad = point(w[3], w[4])) return *bad;
        // Words after the point are the buttons held during the move, kept in order, repeats
        // included.
        for (std::size_t i = 5; i < w.size(); ++i) {
            if (!IsButton(w[i])) return "no mouse button " + w[i];
            line.held.push_back(w[i]);
        }
        return line;
    }
    return "mouse takes down, up or move";
}

} // namespace kb::script
