/*
 * Presents the loader's order to field visitors under "order".
 */
#include "core/boot/ServiceInitializer.h"

#include "engine/content/FieldVisitor.h"

namespace Nimbra {

void ServiceInitializer::Fields(Engine::FieldVisitor& v) { v.Field("order", order); }

} // namespace Nimbra
