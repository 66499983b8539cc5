#include "engine/scene/CastTable.h"

#include <memory>
#include <unordered_map>

namespace Engine {

CastTable& CastTable::Of(const std::type_info& type)
{
    // Kept past the end of the run: components of every world point at their type's table, and a world
    // may outlive static destruction.
    static auto& tables = *new std::unordered_map<const std::type_info*, std::unique_ptr<CastTable>>();
    std::unique_ptr<CastTable>& table = tables[&type];
    if (!table) {
        table = std::make_unique<CastTable>();
    }
    return *table;
}

std::size_t CastTable::NextSlot()
{
    static std::size_t next = 0;
    return next++;
}

} // namespace Engine
