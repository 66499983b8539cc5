#pragma once

#include "engine/math/Rgba.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

/// Named colour values ("_Color", "_BaseColor"), set on one renderer to override its shared material
/// for that renderer only. Also the colour store of a material itself. A handful of entries at most, so
/// look-ups walk a flat list: no hashing. The first few entries live inside the block, so a renderer
/// fresh from a template takes its tint without a heap allocation, and a cleared block is refilled in
/// the storage it already has.
class MaterialPropertyBlock {
public:
    using Entry = std::pair<std::string, Rgba>;
    /// Entries kept inside the block; more move the whole list to the heap until the next Clear.
    static constexpr std::size_t InlineEntries = 4;

    void SetColor(std::string_view name, Rgba color);
    /// The colour set under `name`, or `fallback` when none is.
    Rgba GetColor(std::string_view name, Rgba fallback) const;
    bool Has(std::string_view name) const;
    void Clear();
    bool Empty() const { return Colors().empty(); }

    /// Every override in the order first set, for a renderer to upload.
    std::span<const Entry> Colors() const
    {
        return _spilled.empty() ? std::span<const Entry>(_inline.data(), _inlineCount) : std::span<const Entry>(_spilled);
    }

private:
    Entry* Find(std::string_view name);
    const Rgba* Find(std::string_view name) const;

    std::array<Entry, InlineEntries> _inline;
    /// Inline slots in use; the names of the rest keep their buffers for the next set.
    std::size_t _inlineCount = 0;
    /// Every entry, in order, once more than InlineEntries were set.
    std::vector<Entry> _spilled;
};

} // namespace Engine
