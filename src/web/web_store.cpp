#include "web/web_store.h"

#include "settings/stored_integer.h"
#include "web/web_hooks.h"

#include <emscripten/emscripten.h>

#include <string>

namespace kb::web {

int WebStore::ReadInteger(std::string_view name, int defaultValue) {
    const auto text = StoredText(name);
    const auto value = text ? ReadStoredInteger(*text) : std::nullopt;
    return value.value_or(defaultValue);
}

void WebStore::WriteInteger(std::string_view name, int value) {
    StoreText(name, std::to_string(value));
}

// Another tab of the page may be ending a game at this very moment, and a tab's view of the
// storage is not the other's until the browser has passed the change on: only the write made
// while the tabs' shared lock is held compares with what the storage really holds. The game is
// told now what it beats in this tab's view.
int WebStore::WriteIntegerIfHigher(std::string_view name, int value) {
    const auto text = StoredText(name);
    return WriteIfHigher(text, value, [name](int higher) {
        WhileStoreLocked(name, higher);
        return true;
    });
}

int WebStore::WriteIfHigherNow(std::string_view name, int value) {
    const auto text = StoredText(name);
    return WriteIfHigher(text, value, [name](int higher) {
        StoreText(name, std::to_string(higher));
        return true;
    });
}

} // namespace kb::web

// What the page calls back while it holds the store's lock.
extern "C" EMSCRIPTEN_KEEPALIVE int kb_store_if_higher(const char* name, int value) {
    return kb::web::WebStore::WriteIfHigherNow(name, value);
}
