// A value whose writes are counted, for fields that game code, scene files and scripts set directly
// while a service keeps what it worked out from them: the service compares one count instead of every
// field every frame.
#pragma once

#include <atomic>
#include <cstdint>

namespace lh {

// The count every watched field of one kind adds to; `Tag` tells the kinds apart. Shared by all worlds
// (a write in one makes the others look again too, which only costs them a look).
template <class Tag>
struct WriteCount {
    static inline std::atomic<std::uint64_t> writes{0};
};

// Reads as a T and is written as one (`box->size = Vector3(2.0f)`); glm's operators want the value
// itself: `Get()`. Every write counts, even of the same value, so the count only ever says "look again".
template <class T, class Tag>
class Watched {
  public:
    using WrappedType = T;

    Watched() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): a field initialised from its value
    Watched(const T& value) : _value(value) {}
    Watched(const Watched&) = default;
    ~Watched() = default;
    Watched& operator=(const T& value) {
        _value = value;
        Note();
        return *this;
    }
    Watched& operator=(const Watched& other) {
        _value = other._value;
        Note();
        return *this;
    }
    // NOLINTNEXTLINE(google-explicit-constructor): reads as the value
    operator const T&() const { return _value; }
    const T& Get() const { return _value; }

    // Writes to fields of this kind so far, anywhere.
    static std::uint64_t Writes() { return WriteCount<Tag>::writes.load(std::memory_order_relaxed); }

  private:
    static void Note() { WriteCount<Tag>::writes.fetch_add(1, std::memory_order_relaxed); }

    T _value{};
};

}  // namespace lh
