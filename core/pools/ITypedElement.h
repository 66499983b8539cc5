#pragma once

#include <string>

namespace Nimbra {

/// Carried by a template that a PoolsManager pools: names the pool type the template stands for.
class ITypedElement {
public:
    virtual ~ITypedElement() = default;

    virtual std::string TypeAsString() const = 0;
};

} // namespace Nimbra
