#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace kb::test {

// A test case's description as a short, stable test name: its words run together, each with a
// capital, everything but letters and digits dropped ("a held key repeats" -> "AHeldKeyRepeats").
inline std::string TestName(std::string_view description) {
    std::string name;
    bool capital = true;
    for (const char c : description) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += capital ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            capital = false;
        } else {
            capital = true;
        }
    }
    return name.empty() ? std::string("Unnamed") : name;
}

} // namespace kb::test
