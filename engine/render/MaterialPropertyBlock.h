#pragma once

#include "engine/math/Rgba.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

/// Named colour values ("_Color", "_BaseColor"), set on one renderer to override its shared material
/// for that renderer only. Also the colour store of a material itself. A handful of entries at most, so
/// look-ups walk a flat list: no hashing, and no allocation once a name is in.
class MaterialPropertyBlock {
public:
    using Entry = std::pair<std::string, Rgba>;

    void SetColor(std::string_view name, Rgba color);
    /// The colour set under `name`, or `fallback` when none is.
    Rgba GetColor(std::string_view name, Rgba fallback) const;
    bool Has(std::string_view name) const;
    void Clear() { _colors.clear(); }
    bool Empty() const { return _colors.empty(); }

    /// Every override in the order first set, for a renderer to upload.
    const std::vector<Entry>& Colors() const { return _colors; }

private:
    const Rgba* Find(std::string_view name) const;

    std::vector<Entry> _colors;
};

} // namespace Engine
