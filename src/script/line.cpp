/*
 * Cuts raw script lines into the parts that commands and headings are read from. ReadLine and
 * HeadingValue trim the end alike and then share the lines out by their first character:
 * HeadingValue takes those that begin with '#', ReadLine the other ones that are not blank.
 */
#include "script/line.h"

#include "script/numbers.h"

#include <limits>

namespace kb::script {
namespace {

constexpr const char* kBlanks = " \t";
constexpr const char* kTrailing = " \t\r\n\v\f";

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
    // On a blank line `at` is already npos, and a search from there finds nothing, so the result
    // is empty.
    at = line.find_first_of(kBlanks, at);
    if (at == std::string::npos) return {};
    at = line.find_first_not_of(kBlanks, at);
    return at == std::string::npos ? std::string() : line.substr(at);
}

std::optional<Line> ReadLine(const std::string& raw) {
    // When all is white space the search gives npos, and adding 1 wraps it to 0, which leaves an
    // empty line.
    const std::string line = raw.substr(0, raw.find_last_not_of(kTrailing) + 1);
    Line read{Words(line), Rest(line)};
    if (read.words.empty() || read.words[0][0] == '#') return std::nullopt;
    return read;
}

std::optional<int> HeadingValue(const std::string& raw, const std::string& name) {
    const std::string line = raw.substr(0, raw.find_last_not_of(kTrailing) + 1);
    const std::vector<std::string> words = Words(line);
    if (words.empty() || words[0][0] != '#') return std::nullopt;
    // The last readable value wins: for the name A, "# A=5 A=7 A=x" gives 7.
    std::optional<int> value;
    const std::string prefix = name + "=";
    for (const std::string& w : words)
        if (w.starts_with(prefix))
            if (const auto v = Number(w.substr(prefix.size()), std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max()))
                value = static_cast<int>(*v);
    return value;
}

} // namespace kb::script
