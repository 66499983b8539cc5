#include "engine/render/MaterialPropertyBlock.h"

namespace Engine {

const Rgba* MaterialPropertyBlock::Find(std::string_view name) const
{
    for (const Entry& entry : _colors) {
        if (entry.first == name) {
            return &entry.second;
        }
    }
    return nullptr;
}

void MaterialPropertyBlock::SetColor(std::string_view name, Rgba color)
{
    for (Entry& entry : _colors) {
        if (entry.first == name) {
            entry.second = color;
            return;
        }
    }
    _colors.emplace_back(std::string(name), color);
}

Rgba MaterialPropertyBlock::GetColor(std::string_view name, Rgba fallback) const
{
    const Rgba* found = Find(name);
    return found ? *found : fallback;
}

bool MaterialPropertyBlock::Has(std::string_view name) const { return Find(name) != nullptr; }

} // namespace Engine
