/*
 * Turns a mesh's short form into a shared mesh with its bounds, parsing on the first request and
 * answering later ones from a process-wide map. The map is keyed by the text without spaces and
 * tabs, and it has no lock.
 */
#include "engine/render/MeshCache.h"

#include "engine/render/MeshShapes.h"

#include <map>

namespace Engine {
namespace {

std::map<std::string, std::shared_ptr<const MeshShape>, std::less<>>& Entries()
{
    static std::map<std::string, std::shared_ptr<const MeshShape>, std::less<>> entries;
    return entries;
}

std::string WithoutSpaces(std::string_view text)
{
    std::string key;
    key.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\t') {
            key += c;
        }
    }
    return key;
}

} // namespace

std::shared_ptr<const MeshShape> MeshCache::Find(std::string_view text)
{
    std::string key = WithoutSpaces(text);
    auto& entries = Entries();
    if (auto found = entries.find(key); found != entries.end()) {
        return found->second;
    }
    std::shared_ptr<const Mesh> mesh = MeshShapes::Parse(key);
    if (!mesh) {
        // A failure is not remembered, so a bad text is parsed again each time it is asked for.
        return nullptr;
    }
    auto shape = std::make_shared<const MeshShape>(MeshShape{key, mesh, Bounds::Of(mesh->vertices)});
    // The shape took its own copy of the key above, so the key can be moved into the map here.
    entries.emplace(std::move(key), shape);
    return shape;
}

std::shared_ptr<const Mesh> MeshCache::Get(std::string_view text)
{
    std::shared_ptr<const MeshShape> shape = Find(text);
    return shape ? shape->mesh : nullptr;
}

void MeshCache::Clear() { Entries().clear(); }

} // namespace Engine
