#pragma once

#include <string_view>

// The two addresses the launcher shows and opens. They are fixed when the program is built, so a
// release names the same contact wherever it is copied.
namespace kb::links {

// The author's contact address, opened by the mail program.
inline constexpr std::string_view EmailLink = "mailto:kerno@orvane.example";
// The maker's site, opened by the browser.
inline constexpr std::string_view WebLink = "https://www.orvane.example/kerno";

} // namespace kb::links
