/*
 * Splits the font work on one thread around a promise: the second step waits until ApplicationMade
 * or the destructor answers it.
 */
#include "app/start_up.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace kb {

FontWarmUp::FontWarmUp()
    : thread_([application = application_.get_future()]() mutable {
          FcInit();
          if (application.get()) QFontDatabase::families();
      }) {}

FontWarmUp::~FontWarmUp() {
    // Without an answer the thread would wait in get() and Join would hang.
    if (!told_) application_.set_value(false);
    Join();
}

void FontWarmUp::ApplicationMade() {
    if (told_) return;
    told_ = true;
    application_.set_value(true);
}

void FontWarmUp::Join() {
    if (thread_.joinable()) thread_.join();
}

} // namespace kb
