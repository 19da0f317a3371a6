// The base of everything that lives in a scene, and the checked reference that reads as absent once
// its target is destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace lh {

class Object;

// Shared between an object and the references to it; outlives the object while references remain.
struct LifeBlock {
    Object* target = nullptr;
    std::uint32_t refs = 0;

    // Blocks are handed out from slabs in the order asked for, so that those of things made together
    // (a customer's objects and components, whose references to each other are read every frame) share
    // cache lines rather than lying each in a heap chunk of its own. Single-threaded, as objects are.
    static LifeBlock* Make(Object* target);
    // Takes back a block no object and no reference holds any more.
    static void Free(LifeBlock* block);
};

// Anything a reference can point at: scene objects and components.
class Object {
  public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // False once destruction has been asked for: references read as absent from that moment.
    bool IsAlive() const { return _life->target != nullptr; }

  protected:
    // Cuts every reference to this object; the object itself is freed by its owner later.
    void MarkDestroyed() { _life->target = nullptr; }

  private:
    template <class T>
    friend class Ref;
    LifeBlock* _life;
};

// A reference to a scene object or component that reads as absent (null) once the target is destroyed.
// Single-threaded by design: the game runs on one thread.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Ref(T* target) {        // NOLINT(google-explicit-constructor)
        if (target != nullptr && target->IsAlive()) Acquire(static_cast<const Object*>(target)->_life);
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT(google-explicit-constructor)
    Ref(const Ref& other) { Acquire(other._block); }
    Ref(Ref&& other) noexcept : _block(std::exchange(other._block, nullptr)) {}
    Ref& operator=(const Ref& other) {
        if (this != &other) {
            LifeBlock* old = _block;
            Acquire(other._block);
            Release(old);
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            Release(_block);
            _block = std::exchange(other._block, nullptr);
        }
        return *this;
    }
    ~Ref() { Release(_block); }

    // The target, or null once it is destroyed (or when never set).
    T* Get() const { return _block != nullptr ? static_cast<T*>(_block->target) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() {
        Release(_block);
        _block = nullptr;
    }

  private:
    void Acquire(LifeBlock* block) {
        _block = block;
        if (_block != nullptr) ++_block->refs;
    }
    static void Release(LifeBlock* block) {
        if (block != nullptr && --block->refs == 0) LifeBlock::Free(block);
    }
    LifeBlock* _block = nullptr;
};

}  // namespace lh
