#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the page (or node) lends the device: its clocks and its storage. The JavaScript side is
// kb_hooks.js; each call goes to Module.kbHooks, which a page or a test may replace.
namespace kb::web {

// Milliseconds since midnight, local and UTC, and since the epoch (which only has to move on).
double LocalMsOfDay();
double UtcMsOfDay();
double EpochMs();

// The text stored under `name` (compared without regard to case), if any.
std::optional<std::string> StoredText(std::string_view name);
void StoreText(std::string_view name, const std::string& text);
// Has the host run kb_store_if_higher(name, value) while it holds the lock that every page of
// the store shares (at once where it has no such lock).
void WhileStoreLocked(std::string_view name, int value);

} // namespace kb::web
