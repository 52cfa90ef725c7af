#pragma once

#include <string_view>

namespace kb {

// The persisted integers live behind this: the game and the launcher know nothing of
// where they are kept. Names compare without regard to letter case.
class IntegerStore {
public:
    virtual ~IntegerStore() = default;
    virtual int ReadInteger(std::string_view name, int defaultValue) = 0;
    virtual void WriteInteger(std::string_view name, int value) = 0;
    // Stores `value` under `name` only if it beats the integer the store holds there now (none,
    // or no number, is beaten by any), in one step that no other writer of the store can come
    // between, so that two copies of the program keep the higher of their best scores. Gives the
    // integer held afterwards: `value` when it was stored, else the one that beat it.
    virtual int WriteIntegerIfHigher(std::string_view name, int value) = 0;
};

} // namespace kb
