#pragma once

#include <memory>
#include <utility>

// An owning pointer to an object that its owner seldom has (an entity's name, its
// attribute values), deleted out of line: a million owners are destroyed at a time, and
// the object's own destruction inlined into each owner's destructor would make every one
// of them save and restore registers for the few owners that hold an object.
template <class T>
struct OutOfLineDelete {
    [[gnu::noinline, gnu::cold]] void operator()(T* object) const noexcept { delete object; }
};

template <class T>
using RarePtr = std::unique_ptr<T, OutOfLineDelete<T>>;

template <class T, class... Args>
RarePtr<T> MakeRare(Args&&... args)
{
    return RarePtr<T>(new T(std::forward<Args>(args)...));
}
