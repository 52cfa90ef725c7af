/*
 * Carries calls between the C++ side and the page's Module.kbHooks: each kb::web function passes
 * its arguments to an EM_JS function whose body runs as JavaScript. Names cross as pointer and
 * length, since a string_view need not end in a zero, while stored texts cross zero-terminated.
 */
#include "web/web_hooks.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

namespace {

// clang-format off
EM_JS(double, kb_hook_local_ms, (), { return Module.kbHooks.localMsOfDay(); });
EM_JS(double, kb_hook_utc_ms, (), { return Module.kbHooks.utcMsOfDay(); });
EM_JS(double, kb_hook_epoch_ms, (), { return Module.kbHooks.epochMs(); });
// Hands over a _malloc'd copy that the caller must free, or 0 for no text. An empty text still
// gets a one-byte block, so StoredText can tell it from none.
EM_JS(char*, kb_hook_get, (const char* name, int length), {
    const text = Module.kbHooks.get(UTF8ToString(name, length));
    if (text === null || text === undefined) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
});
EM_JS(void, kb_hook_set, (const char* name, int nameLength, const char* text), {
    Module.kbHooks.set(UTF8ToString(name, nameLength), UTF8ToString(text));
});
// The name is decoded before whileLocked is called: the callback may run after this function has
// returned, when the caller's bytes may be gone.
EM_JS(void, kb_hook_while_locked, (const char* name, int nameLength, int value), {
    const key = UTF8ToString(name, nameLength);
    Module.kbHooks.whileLocked(function () {
        const size = lengthBytesUTF8(key) + 1;
        const at = _malloc(size);
        stringToUTF8(key, at, size);
        try {
            _kb_store_if_higher(at, value);
        } finally {
            _free(at);
        }
    });
});
// clang-format on

} // namespace

namespace kb::web {

double LocalMsOfDay() {
    return kb_hook_local_ms();
}
double UtcMsOfDay() {
    return kb_hook_utc_ms();
}
double EpochMs() {
    return kb_hook_epoch_ms();
}

std::optional<std::string> StoredText(std::string_view name) {
    std::unique_ptr<char, decltype(&std::free)> text(
        kb_hook_get(name.data(), static_cast<int>(name.size())), &std::free);
    if (!text) return std::nullopt;
    return std::string(text.get());
}

void StoreText(std::string_view name, const std::string& text) {
    kb_hook_set(name.data(), static_cast<int>(name.size()), text.c_str());
}

void WhileStoreLocked(std::string_view name, int value) {
    kb_hook_while_locked(name.data(), static_cast<int>(name.size()), value);
}

} // namespace kb::web
