#pragma once

namespace Engine {
class Component;
}

namespace Nimbra {

/// A service loader the boot waits for.
class ILoadableService {
public:
    virtual ~ILoadableService() = default;
    virtual int Order() const = 0;
    /// Begins loading; `host` runs the loader's frame routines.
    virtual void StartLoad(Engine::Component& host) = 0;
    /// True once loading has finished.
    virtual bool IsLoaded() const = 0;
};

} // namespace Nimbra
