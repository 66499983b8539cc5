/*
 * Keeps named colours in one contiguous run that sits either in the inline array or in the
 * _spilled vector, never split between them. Whether _spilled is empty decides which one is live,
 * and Find, SetColor and Colors all go by that test.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace Engine {

MaterialPropertyBlock::Entry* MaterialPropertyBlock::Find(std::string_view name)
{
    Entry* const begin = _spilled.empty() ? _inline.data() : _spilled.data();
    Entry* const end = begin + (_spilled.empty() ? _inlineCount : _spilled.size());
    for (Entry* entry = begin; entry != end; ++entry) {
        if (entry->first == name) {
            return entry;
        }
    }
    return nullptr;
}

const Rgba* MaterialPropertyBlock::Find(std::string_view name) const
{
    const Entry* entry = const_cast<MaterialPropertyBlock*>(this)->Find(name);
    return entry ? &entry->second : nullptr;
}

void MaterialPropertyBlock::SetColor(std::string_view name, Rgba color)
{
    if (Entry* entry = Find(name)) {
        entry->second = color;
        return;
    }
    if (!_spilled.empty()) {
        _spilled.emplace_back(std::string(name), color);
        return;
    }
    if (_inlineCount < InlineEntries) {
        Entry& entry = _inline[_inlineCount++];
        // Assigning into the slot's old string reuses its buffer after a Clear.
        entry.first.assign(name);
        entry.second = color;
        return;
    }
    // The fifth distinct name lands here: room for 8 is reserved, the four inline entries move
    // over in order, and the new one follows them.
    _spilled.reserve(2 * InlineEntries);
    for (Entry& entry : _inline) {
        _spilled.push_back(std::move(entry));
    }
    _inlineCount = 0;
    _spilled.emplace_back(std::string(name), color);
}

void MaterialPropertyBlock::Clear()
{
    // Emptying _spilled also makes the inline slots live again; the vector keeps its capacity for
    // the next spill.
    _inlineCount = 0;
    _spilled.clear();
}

Rgba MaterialPropertyBlock::GetColor(std::string_view name, Rgba fallback) const
{
    const Rgba* found = Find(name);
    return found ? *found : fallback;
}

bool MaterialPropertyBlock::Has(std::string_view name) const { return Find(name) != nullptr; }

} // namespace Engine
