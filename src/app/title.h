#pragma once

namespace kb {

// The application's title, which the launcher also shows.
inline constexpr const char* kTitle = "Kerno - Brevo (Ludora) Simulator";

} // namespace kb
