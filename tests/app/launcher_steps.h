#pragma once

// What the launcher's tests do as the user would: pick a sound entry, click PLAY.
#include "app/splash_form.h"

#include <string>

namespace kb::test {

inline const std::string kBrokenMessage =
    "message Sound folder unproperly installed. Read instructions then reinstall.";

// The user picks an entry of the sound list.
void Pick(TSplashForm& splash, const char* entry);
void ClickPlay(TSplashForm& splash);

} // namespace kb::test
