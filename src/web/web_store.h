#pragma once

#include "settings/integer_store.h"

#include <optional>
#include <string>

namespace kb::web {

// The three persisted integers as decimal text in the page's storage (localStorage), read with
// the desktop store's rules: names compare without regard to case, and only an optional '-'
// and decimal digits within the signed 32-bit range are a number; anything else is the default.
class WebStore final : public IntegerStore {
public:
    int ReadInteger(std::string_view name, int defaultValue) override;
    void WriteInteger(std::string_view name, int value) override;
    // The page has one thread, and a write reaches the storage before the call returns.
    int WriteIntegerIfHigher(std::string_view name, int value) override;

    static std::optional<int> ParseStoredInteger(const std::string& text);
};

} // namespace kb::web
