#pragma once

#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace kb {

// The launcher worked with the keyboard alone. The sound list has the keyboard from the start
// (up and down choose, as in any list), and Enter or Space there presses PLAY; Tab goes on to
// the links, where Enter or Space opens the link, and from the last back to the list. A link
// that has the keyboard is drawn white. A mouse user sees none of it: the toolkit's style draws the
// focus only once the keyboard has moved it, and the links never take it from a click.
struct LauncherLink {
    QLabel* label;
    std::function<void()> open;
};
void LetTheKeyboardWorkTheLauncher(QComboBox& list, QPushButton& play,
                                   std::vector<LauncherLink> links);

} // namespace kb
