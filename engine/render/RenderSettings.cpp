/*
 * Holds the one current set of render settings, filled on first use and replaceable at run time.
 * Current() tries the content file, then falls back to defaults.
 */
#include "engine/render/RenderSettings.h"

#include "engine/content/FieldVisitor.h"
#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"

#include <exception>

namespace Engine {
namespace {

std::shared_ptr<RenderSettings>& CurrentSettings()
{
    // A function-local static is built on first call, so static initialisation order does not
    // matter.
    static std::shared_ptr<RenderSettings> current;
    return current;
}

} // namespace

void RenderSettings::Fields(FieldVisitor& v)
{
    SettingsAsset::Fields(v);
    v.Field("fogEnabled", fogEnabled);
    v.Field("fogColor", fogColor);
    v.Field("fogStart", fogStart);
    v.Field("fogEnd", fogEnd);
    v.Field("skyMaterial", skyMaterial);
    v.Field("ambientColor", ambientColor);
    v.Field("lightDirection", lightDirection);
    v.Field("lightColor", lightColor);
}

RenderSettings& RenderSettings::Current()
{
    std::shared_ptr<RenderSettings>& current = CurrentSettings();
    if (!current) {
        if (!SettingsRegistry::NameOf<RenderSettings>().empty()) {
            try {
                current = Resources::Load<RenderSettings>(ResourcesPath);
            } catch (const std::exception& e) {
                Log::Error(std::string("Render settings not loaded, drawing with defaults: ") + e.what());
            }
        }
        // Reached still null when the type is unregistered or loading threw. The defaults are then
        // kept, so a failed load is not retried or logged on each call.
        if (!current) {
            current = std::make_shared<RenderSettings>();
        }
    }
    return *current;
}

// Dropping the last owner destroys the old settings, so references from Current() should not be
// held across this.
void RenderSettings::SetCurrent(std::shared_ptr<RenderSettings> settings) { CurrentSettings() = std::move(settings); }

} // namespace Engine
