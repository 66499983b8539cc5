#include "core/input/InputController.h"

#include "core/boot/ServiceInstance.h"

namespace Nimbra {

InputController* InputController::Instance() { return ServiceInstance<InputController>::Get(); }

void InputController::Awake() { ServiceInstance<InputController>::Claim(*this, DuplicateRemoval::Immediate); }

} // namespace Nimbra
