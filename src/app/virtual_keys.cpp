/*
 * Translates key codes both ways: first a search of one table, then digits and capital letters
 * passed through unchanged, and nullopt for the rest.
 */
#include "app/virtual_keys.h"

#include "game/key_codes.h"

#include <Qt>

#include <iterator>

namespace kb {
namespace {

struct KeyPair {
    int qt;
    int virtualKey;
};

constexpr KeyPair kKeys[] = {
    {Qt::Key_Control, vk::Control}, {Qt::Key_Left, vk::Left}, {Qt::Key_Right, vk::Right},
    {Qt::Key_Escape, vk::Escape},   {Qt::Key_F1, vk::F1},     {Qt::Key_F2, vk::F2},
    {Qt::Key_F3, vk::F3},           {Qt::Key_F4, vk::F4},
};

// Qt numbers these keys by their ASCII codes: Qt::Key_A is 65, as 'A' is. A lowercase 'a', 97, is
// not accepted.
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

} // namespace kb
