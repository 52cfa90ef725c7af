#pragma once

#include "settings/integer_store.h"
#include "settings/stored_integer.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kb::test {

// The settings in memory, with names compared without regard to letter case as the real store
// does; `writes` counts what was written.
class MemoryStore final : public IntegerStore {
public:
    int ReadInteger(std::string_view name, int defaultValue) override {
        const auto it = values.find(Key(name));
        return it == values.end() ? defaultValue : it->second;
    }
    void WriteInteger(std::string_view name, int value) override {
        values[Key(name)] = value;
        ++writes;
        written.emplace_back(name, value);
    }
    int WriteIntegerIfHigher(std::string_view name, int value) override {
        const std::optional<int> held = Stored(name);
        const std::optional<std::string> text =
            held ? std::optional(std::to_string(*held)) : std::nullopt;
        return WriteIfHigher(text, value, [&](int higher) {
            WriteInteger(name, higher);
            return true;
        });
    }
    std::optional<int> Stored(std::string_view name) const {
        const auto it = values.find(Key(name));
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void Set(std::string_view name, int value) { values[Key(name)] = value; }

    int writes = 0;
    // Every write with the name spelt as the caller spelt it.
    std::vector<std::pair<std::string, int>> written;

private:
    static std::string Key(std::string_view name) {
        std::string key(name);
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return key;
    }
    std::map<std::string, int> values;
};

} // namespace kb::test
