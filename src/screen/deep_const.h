#pragma once

namespace kb {

// A pointer that passes on the constness of whatever holds it: through a const holder it reaches
// only a const object. The game's tables and timers are held this way, so that a const view of
// the game can read all of it and change none of it.
template <typename T> class DeepConst {
public:
    DeepConst() = default;
    DeepConst(T* p) : p_(p) {}  // NOLINT: stands in for the plain pointer it replaces
    DeepConst(T& r) : p_(&r) {} // NOLINT

    T* operator->() { return p_; }
    const T* operator->() const { return p_; }
    T& operator*() { return *p_; }
    const T& operator*() const { return *p_; }
    T* get() { return p_; }
    const T* get() const { return p_; }
    operator T*() { return p_; }             // NOLINT: as the plain pointer converts
    operator const T*() const { return p_; } // NOLINT

private:
    T* p_ = nullptr;
};

} // namespace kb
