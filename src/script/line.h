#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace kb::script {

// Only blanks part words: any other white space inside a line belongs to the word it is in, in
// every command alike, as it does in the texts that `select` and `shot` take whole.
std::vector<std::string> Words(const std::string& line);
// What follows the command word and the blanks after it, as it stands.
std::string Rest(const std::string& line);

// A line of a script as the commands read it.
struct Line {
    std::vector<std::string> words;
    std::string rest;
    std::size_t args() const { return words.size() - 1; }
};

// The line without its trailing white space (a CR included); none for a blank line or a
// comment, which a reader skips.
std::optional<Line> ReadLine(const std::string& raw);

// A comment of a recording's heading that names a stored best score, `NAME=VALUE`.
std::optional<int> HeadingValue(const std::string& raw, const std::string& name);

// Reads a script's lines from a stream of text, one at a time. A last line with no newline after
// it is one whose writing was cut short (a full disk, a killed writer): the script ends before it.
class LineSource {
public:
    // Gives the next line and its number, or false at the end.
    template <typename Stream> bool Next(Stream& in, std::string& line, int& number) {
        if (!std::getline(in, line) || in.eof()) return false;
        number = ++number_;
        return true;
    }

private:
    int number_ = 0;
};

} // namespace kb::script
