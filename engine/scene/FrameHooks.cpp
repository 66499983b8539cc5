/*
 * Keeps one hook mask per type, keyed by type_info address, for the whole run.
 */
#include "engine/scene/FrameHooks.h"

#include <unordered_map>

namespace Engine {
namespace {

std::unordered_map<const std::type_info*, std::uint8_t>& Noted()
{
    // Built on first use, so noting a type during static initialisation works too.
    static std::unordered_map<const std::type_info*, std::uint8_t> noted;
    return noted;
}

} // namespace

void FrameHooks::Note(const std::type_info& type, std::uint8_t hooks) { Noted()[&type] = hooks; }

std::uint8_t FrameHooks::Of(const std::type_info& type)
{
    // Looked up with find, so asking about an unnoted type adds no entry.
    const auto& noted = Noted();
    const auto it = noted.find(&type);
    return it == noted.end() ? static_cast<std::uint8_t>(All) : it->second;
}

} // namespace Engine
