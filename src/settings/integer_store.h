#pragma once

#include <string_view>

namespace kb {

// The three persisted integers live behind this: the game and the launcher know nothing of
// where they are kept. Names compare without regard to letter case.
class IntegerStore {
public:
    virtual ~IntegerStore() = default;
    virtual int ReadInteger(std::string_view name, int defaultValue) = 0;
    virtual void WriteInteger(std::string_view name, int value) = 0;
};

} // namespace kb
