// One visitor out of several lambdas, for std::visit over the inputs.
#pragma once

namespace lh {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Spelled out for compilers that don't deduce an aggregate's template arguments on their own.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace lh
