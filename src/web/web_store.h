#pragma once

#include "settings/integer_store.h"

#include <string_view>

namespace kb::web {

// The three persisted integers as decimal text in the page's storage (localStorage), read with
// the desktop store's rules: names compare without regard to case, and a value reads as
// settings/stored_integer.h says.
class WebStore final : public IntegerStore {
public:
    int ReadInteger(std::string_view name, int defaultValue) override;
    void WriteInteger(std::string_view name, int value) override;
    // The write itself is made later, under a lock every tab of the page shares.
    int WriteIntegerIfHigher(std::string_view name, int value) override;

    // The write-if-higher itself, made at once: what runs while the lock is held.
    static int WriteIfHigherNow(std::string_view name, int value);
};

} // namespace kb::web
