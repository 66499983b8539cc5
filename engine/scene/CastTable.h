#pragma once

#include <cstddef>
#include <limits>
#include <typeinfo>
#include <vector>

namespace Engine {

/// dynamic_cast's answers for one dynamic type, by target type: how far the target's part is from the
/// object's start, NoMatch, or Unknown before the first cast. The same dynamic type always lays out its
/// parts alike, so one cast answers for all its objects; a component keeps its type's table, and the
/// lookups that run every frame (GetComponent, the world's type indexes, UI hit tests) read an offset
/// instead of walking the class hierarchy.
class CastTable {
public:
    static constexpr std::ptrdiff_t NoMatch = std::numeric_limits<std::ptrdiff_t>::max();
    static constexpr std::ptrdiff_t Unknown = std::numeric_limits<std::ptrdiff_t>::min();

    /// The table of the exact type; one per type for the whole run.
    static CastTable& Of(const std::type_info& type);

    /// The index of target type T in every table.
    template <class T>
    static std::size_t Slot()
    {
        static const std::size_t slot = NextSlot();
        return slot;
    }

    std::ptrdiff_t Offset(std::size_t slot) const { return slot < _offsets.size() ? _offsets[slot] : Unknown; }
    void Set(std::size_t slot, std::ptrdiff_t offset)
    {
        if (_offsets.size() <= slot) {
            _offsets.resize(slot + 1, Unknown);
        }
        _offsets[slot] = offset;
    }

private:
    static std::size_t NextSlot();

    std::vector<std::ptrdiff_t> _offsets;
};

} // namespace Engine
