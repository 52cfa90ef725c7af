#pragma once

#include <optional>
#include <string>

namespace kb {

// A script may write pictures and nothing else: `shot` (whose name ends in .png) replaces only a
// plain file that is a PNG picture already. None when `file` may be written, else why not.
std::optional<std::string> ShotRefusal(const std::string& file);

} // namespace kb
