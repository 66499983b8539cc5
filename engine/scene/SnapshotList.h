#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Engine {

/// A list lent for one walk over an object's components or children, taken from a stack of lists kept
/// for reuse: once the lists have grown, activating and deactivating pooled objects every frame
/// allocates nothing. A walk nested inside another (an OnEnable that switches another object on)
/// borrows the next list down. Main thread only, like the world itself.
template <class T>
class SnapshotList {
public:
    /// Borrows a list and hands it, emptied, to `fill`.
    template <class Fill>
    explicit SnapshotList(Fill&& fill) : _list(Borrow())
    {
        fill(*_list);
    }
    ~SnapshotList()
    {
        _list->clear();
        --Depth();
    }
    SnapshotList(const SnapshotList&) = delete;
    SnapshotList& operator=(const SnapshotList&) = delete;

    auto begin() const { return _list->cbegin(); }
    auto end() const { return _list->cend(); }

private:
    static std::vector<std::unique_ptr<std::vector<T>>>& Stack()
    {
        static std::vector<std::unique_ptr<std::vector<T>>> stack;
        return stack;
    }
    static std::size_t& Depth()
    {
        static std::size_t depth = 0;
        return depth;
    }
    static std::vector<T>* Borrow()
    {
        auto& stack = Stack();
        const std::size_t depth = Depth()++;
        if (depth == stack.size()) {
            // Lists live behind pointers, so a deeper walk growing the stack never moves a lent one.
            stack.push_back(std::make_unique<std::vector<T>>());
        }
        return stack[depth].get();
    }

    std::vector<T>* _list;
};

} // namespace Engine
