#pragma once

#include <algorithm>
#include <vector>

namespace Engine {

/// The live components of one drawable kind (mesh renderers, particle effects, projectors, labels),
/// kept by their OnEnable and OnDisable, so a renderer walks them each frame without a search or an
/// allocation. Order is not stable: a removal moves the last entry into the gap.
template <class T>
class RenderList {
public:
    RenderList() = delete;

    static const std::vector<T*>& Items() { return Storage(); }

    static void Add(T& item)
    {
        auto& items = Storage();
        if (std::find(items.begin(), items.end(), &item) == items.end()) {
            items.push_back(&item);
        }
    }

    static void Remove(T& item)
    {
        auto& items = Storage();
        auto found = std::find(items.begin(), items.end(), &item);
        if (found != items.end()) {
            *found = items.back();
            items.pop_back();
        }
    }

private:
    static std::vector<T*>& Storage()
    {
        static std::vector<T*> items;
        return items;
    }
};

} // namespace Engine
