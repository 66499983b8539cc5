#pragma once

#include "core/boot/ILoadableService.h"
#include "engine/scene/Component.h"

namespace Nimbra {

/// Base of the service loaders placed as templates among the loadable resources. The boot starts every
/// one it finds and waits until all report loaded; `order` is kept for the authoring tools.
class ServiceInitializer : public Engine::Component, public ILoadableService {
public:
    int Order() const override { return order; }
    void Fields(Engine::FieldVisitor& v) override;

protected:
    int order = 0;
};

} // namespace Nimbra
