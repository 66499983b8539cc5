#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace Engine {

/// Identity of a scene object or component: a slot and the generation that slot had when the object
/// took it. A slot is reused only with a new generation, so an old id never names a new object.
struct ObjectId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

/// Base of everything a handle can point at. The id dies when the object is destroyed, which may be
/// before its memory is released at the end of the frame.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Scene objects and components are destroyed and built again at every reset or respawn: their
    /// memory comes from the block cache, so rebuilding reuses it. Memory reuse is safe for handles,
    /// which go by id, never by address. Types aligned beyond the cache's blocks use the global heap.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, std::align_val_t alignment) noexcept;

    ObjectId Id() const { return _id; }
    /// False once destroyed (immediately or at the end of the frame it was destroyed in).
    bool IsAlive() const;

    /// True while the object with this id exists.
    static bool IsAlive(ObjectId id);
    /// Number of objects alive; tests use it to see that nothing leaks.
    static std::uint32_t AliveCount();

protected:
    /// Ends the object's identity: handles to it read as gone from now on.
    void Retire();

private:
    ObjectId _id;
};

} // namespace Engine
