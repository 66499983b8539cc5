#pragma once

#include <cstdint>
#include <initializer_list>

namespace Engine {

/// A set of physics layers (0..31) packed in a 32-bit mask, e.g. what a raycast may hit.
/// Layers outside 0..31 are never members: With ignores them and Contains reports false.
class LayerSet {
public:
    constexpr LayerSet() = default;

    /// The set whose bit i is layer i.
    static constexpr LayerSet FromMask(std::uint32_t mask) { return LayerSet(mask); }
    /// The set holding exactly the given layers.
    static constexpr LayerSet FromLayers(std::initializer_list<int> layers)
    {
        LayerSet set;
        for (int layer : layers)
            set = set.With(layer);
        return set;
    }
    static constexpr LayerSet All() { return LayerSet(0xFFFFFFFFu); }
    static constexpr LayerSet None() { return LayerSet(0u); }

    /// Whether layer is in the set; false for layers outside 0..31.
    constexpr bool Contains(int layer) const { return IsValid(layer) && (mask_ & Bit(layer)) != 0; }
    /// Copy with layer added.
    constexpr LayerSet With(int layer) const { return IsValid(layer) ? LayerSet(mask_ | Bit(layer)) : *this; }
    /// Copy with layer removed.
    constexpr LayerSet Without(int layer) const { return IsValid(layer) ? LayerSet(mask_ & ~Bit(layer)) : *this; }
    /// The raw bits, layer i at bit i.
    constexpr std::uint32_t Mask() const { return mask_; }

    /// Union.
    friend constexpr LayerSet operator|(LayerSet a, LayerSet b) { return LayerSet(a.mask_ | b.mask_); }
    /// Intersection.
    friend constexpr LayerSet operator&(LayerSet a, LayerSet b) { return LayerSet(a.mask_ & b.mask_); }
    friend constexpr bool operator==(const LayerSet&, const LayerSet&) = default;

private:
    constexpr explicit LayerSet(std::uint32_t mask) : mask_(mask) {}
    static constexpr bool IsValid(int layer) { return layer >= 0 && layer < 32; }
    static constexpr std::uint32_t Bit(int layer) { return std::uint32_t{1} << layer; }

    std::uint32_t mask_ = 0;
};

} // namespace Engine
