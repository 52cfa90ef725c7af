#include "sim/script_words.h"

#include <charconv>

namespace kb::script {
namespace {

constexpr const char* kBlanks = " \t";

} // namespace

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    for (std::size_t at = line.find_first_not_of(kBlanks); at != std::string::npos;) {
        const std::size_t end = line.find_first_of(kBlanks, at);
        words.push_back(line.substr(at, end == std::string::npos ? end : end - at));
        at = end == std::string::npos ? end : line.find_first_not_of(kBlanks, end);
    }
    return words;
}

std::string Rest(const std::string& line) {
    std::size_t at = line.find_first_not_of(kBlanks);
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

std::optional<TimeOfDay> ParseTimeOfDay(const std::string& text) {
    static constexpr const char* kShape = "dd:dd:dd.ddd";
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

} // namespace kb::script
