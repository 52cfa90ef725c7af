#include "web/web_store.h"

#include "web/web_hooks.h"

#include <charconv>

namespace kb::web {

std::optional<int> WebStore::ParseStoredInteger(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no '+' and no blanks, as the stored form allows neither.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

int WebStore::ReadInteger(std::string_view name, int defaultValue) {
    const auto text = StoredText(name);
    const auto value = text ? ParseStoredInteger(*text) : std::nullopt;
    return value.value_or(defaultValue);
}

void WebStore::WriteInteger(std::string_view name, int value) {
    StoreText(name, std::to_string(value));
}

int WebStore::WriteIntegerIfHigher(std::string_view name, int value) {
    const auto text = StoredText(name);
    const auto held = text ? ParseStoredInteger(*text) : std::nullopt;
    if (held && *held >= value) return *held;
    WriteInteger(name, value);
    return value;
}

} // namespace kb::web
