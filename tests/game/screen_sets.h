#pragma once

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

namespace kb::test {

// Named groups of segments, as the screens of the device are made of them.

inline std::set<std::string> Join(std::initializer_list<std::set<std::string>> parts) {
    std::set<std::string> all;
    for (const auto& part : parts) all.insert(part.begin(), part.end());
    return all;
}

inline const std::set<std::string> kScenery = {"Im_Albero", "Im_Albero2", "Im_Erba1", "Im_Erba2",
                                               "Im_Plat1",  "Im_Plat2",   "Im_Plat3", "Im_Plat4"};

inline const std::set<std::string> kDigitPlaces = {"Im_NumPos1", "Im_NumPos2", "Im_NumPos3",
                                                   "Im_NumPos4"};

// The segments of `lit` whose names start with one of `prefixes`.
inline std::set<std::string> Only(const std::set<std::string>& lit,
                                  std::initializer_list<std::string_view> prefixes) {
    std::set<std::string> kept;
    for (const std::string& name : lit)
        for (std::string_view prefix : prefixes)
            if (name.starts_with(prefix)) kept.insert(name);
    return kept;
}

// The dog's segments that are lit.
inline std::set<std::string> Dog(const std::set<std::string>& lit) {
    return Only(lit, {"Im_Kerno"});
}

} // namespace kb::test
