#include "app/virtual_keys.h"

#include "game/game_core.h"

#include <Qt>

#include <iterator>

namespace kb {
namespace {

struct KeyPair {
    int qt;
    int virtualKey;
};

constexpr KeyPair kKeys[] = {
    {Qt::Key_Control, vk::Control},
    {Qt::Key_Left, vk::Left},
    {Qt::Key_Right, vk::Right},
    {Qt::Key_Escape, 27},
    {Qt::Key_F1, 112},
    {Qt::Key_F2, 113},
    {Qt::Key_F3, 114},
    {Qt::Key_F4, 115},
};

bool SameInBoth(int code) {
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z');
}

} // namespace

std::optional<int> VirtualKeyOfQtKey(int qtKey) {
    for (const KeyPair& k : kKeys)
        if (k.qt == qtKey) return k.virtualKey;
    if (SameInBoth(qtKey)) return qtKey;
    return std::nullopt;
}

std::optional<int> QtKeyOfVirtualKey(int virtualKey) {
    for (const KeyPair& k : kKeys)
        if (k.virtualKey == virtualKey) return k.qt;
    if (SameInBoth(virtualKey)) return virtualKey;
    return std::nullopt;
}

bool IsGameKey(int virtualKey) {
    return virtualKey == vk::Control || virtualKey == vk::Left || virtualKey == vk::Right;
}

} // namespace kb
