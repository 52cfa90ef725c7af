#include "app/start_up.h"

#include <QEvent>
#include <QFontDatabase>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <fontconfig/fontconfig.h>

#include <utility>

namespace kb {

FontWarmUp::FontWarmUp()
    : thread_([application = application_.get_future()]() mutable {
          FcInit();
          if (application.get()) QFontDatabase::families();
      }) {}

FontWarmUp::~FontWarmUp() {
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

namespace {

// Watches the window's paint events; the first one schedules the action for when the drawing
// is done, and so does the fallback timer if no drawing comes.
class FirstDrawing final : public QObject {
public:
    FirstDrawing(QWidget& window, std::function<void()> action)
        : QObject(&window), action_(std::move(action)) {
        window.installEventFilter(this);
        QTimer::singleShot(kFallbackMs, this, [this] { Run(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { Run(); });
        }
        return false;
    }

private:
    static constexpr int kFallbackMs = 250;

    void Run() {
        if (!action_) return;
        const auto action = std::exchange(action_, nullptr);
        action();
        deleteLater();
    }

    std::function<void()> action_;
};

} // namespace

void AfterFirstDrawing(QWidget& window, std::function<void()> action) {
    new FirstDrawing(window, std::move(action));
}

} // namespace kb
