#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace Engine {

/// The ears of the scene, usually on the camera: positional sources fade with their distance to it. The
/// listener enabled last wins; with none, the world origin listens.
class AudioListener : public Component {
public:
    /// World position of the current listener, or the origin.
    static Vec3 Position();
    /// The current listener, or null.
    static AudioListener* Current();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
