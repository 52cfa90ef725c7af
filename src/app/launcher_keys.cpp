#include "app/launcher_keys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace kb {
namespace {

bool Presses(const QKeyEvent& key) {
    return key.key() == Qt::Key_Space || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

class LauncherKeys final : public QObject {
public:
    LauncherKeys(QComboBox& list, QPushButton& play, std::vector<LauncherLink> links)
        : QObject(&list), list_(list), window_(list.window()), view_(list.view()), play_(play),
          links_(std::move(links)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The launcher's window and the list's pop-up are known by address alone: the filter
        // still sees their events while the launcher is destroyed.
        if (watched == window_) {
            if (event->type() == QEvent::Show) list_.setFocus(Qt::OtherFocusReason);
            // A hidden launcher keeps no keyboard: the device, activated next, takes it.
            if (event->type() == QEvent::Hide)
                if (QWidget* focus = QApplication::focusWidget();
                    focus && focus->window() == watched)
                    focus->clearFocus();
            return false;
        }
        // The list's own pop-up takes Enter before the key itself is delivered (as the key's
        // shortcut override): on Wayland the key then reaches the list, shut by now. It was the
        // pop-up's, not a press of PLAY.
        if (watched == view_ &&
            (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
            const auto& key = *static_cast<QKeyEvent*>(event);
            popupKey_ = {key.key(), key.timestamp()};
            return false;
        }
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            for (const LauncherLink& link : links_)
                if (watched == link.label)
                    ShowFocus(*static_cast<QWidget*>(watched), event->type() == QEvent::FocusIn);
            return false;
        }
        if (event->type() != QEvent::KeyPress) return false;
        const auto& key = *static_cast<QKeyEvent*>(event);
        // No control of the launcher is a tab stop, as the mouse's launcher has none: Tab goes
        // from the list to PLAY (once there is a choice to play), through the links and back
        // to the list, Shift+Tab the other way.
        if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) {
            TabOn(watched, key.key() == Qt::Key_Tab);
            return true;
        }
        if (!Presses(key) || key.isAutoRepeat()) return false;
        if (watched == &list_ && popupKey_ == std::pair{key.key(), key.timestamp()}) return true;
        for (LauncherLink& link : links_)
            if (watched == link.label) {
                link.open();
                return true;
            }
        // Space on PLAY is the button's own (pressed on its release); Enter is not, as it is
        // no default button.
        if (watched == &play_ && key.key() == Qt::Key_Space) return false;
        // Nothing to press while PLAY waits for a choice; Space does not open the list either.
        if (play_.isEnabled()) play_.click();
        return true;
    }

private:
    void TabOn(QObject* from, bool forward) {
        std::vector<QWidget*> cycle{&list_};
        if (play_.isEnabled()) cycle.push_back(&play_);
        for (const LauncherLink& link : links_) cycle.push_back(link.label);
        const auto at = std::find(cycle.begin(), cycle.end(), from);
        const std::size_t here =
            at == cycle.end() ? 0 : static_cast<std::size_t>(at - cycle.begin());
        const std::size_t n = cycle.size();
        cycle[(here + (forward ? 1 : n - 1)) % n]->setFocus(forward ? Qt::TabFocusReason
                                                                    : Qt::BacktabFocusReason);
    }

    void ShowFocus(QWidget& link, bool focused) {
        QPalette palette = link.palette();
        if (focused) colours_[&link] = palette.color(QPalette::WindowText);
        palette.setColor(QPalette::WindowText, focused ? QColor(Qt::white) : colours_.value(&link));
        link.setPalette(palette);
    }

    QComboBox& list_;
    const QObject* window_;
    const QObject* view_;
    QPushButton& play_;
    std::vector<LauncherLink> links_;
    QHash<QWidget*, QColor> colours_;
    std::pair<int, quint64> popupKey_{};
};

} // namespace

void LetTheKeyboardWorkTheLauncher(QComboBox& list, QPushButton& play,
                                   std::vector<LauncherLink> links) {
    auto* keys = new LauncherKeys(list, play, links);
    list.installEventFilter(keys);
    play.installEventFilter(keys);
    for (LauncherLink& link : links) link.label->installEventFilter(keys);
    list.setFocus(Qt::OtherFocusReason);
    list.window()->installEventFilter(keys);
    list.view()->installEventFilter(keys);
}

} // namespace kb
