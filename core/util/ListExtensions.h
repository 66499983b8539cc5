#pragma once

#include "engine/core/Random.h"

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Nimbra::ListExtensions {

/// The element at `index`, taken out of the list; std::out_of_range past the end.
template <class T>
T GetAndRemove(std::vector<T>& list, std::size_t index)
{
    if (index >= list.size()) {
        throw std::out_of_range("List index out of range");
    }
    T element = std::move(list[index]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return element;
}

/// The last element, taken out; std::out_of_range "List is empty" for an empty list.
template <class T>
T GetLastAndRemove(std::vector<T>& list)
{
    if (list.empty()) {
        throw std::out_of_range("List is empty");
    }
    T element = std::move(list.back());
    list.pop_back();
    return element;
}

/// An element at a uniformly drawn index (the shared random source), taken out; std::out_of_range
/// "List is empty" for an empty list.
template <class T>
T GetRandomAndRemove(std::vector<T>& list)
{
    if (list.empty()) {
        throw std::out_of_range("List is empty");
    }
    const int index = Engine::Random::Range(0, static_cast<int>(list.size()));
    return GetAndRemove(list, static_cast<std::size_t>(index));
}

/// A uniform random reordering in place, drawn from the shared random source.
template <class T>
void Shuffle(std::vector<T>& list)
{
    std::vector<T> aside = std::move(list);
    list.clear();
    list.reserve(aside.size());
    while (!aside.empty()) {
        list.push_back(GetRandomAndRemove(aside));
    }
}

} // namespace Nimbra::ListExtensions
