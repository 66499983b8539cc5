#pragma once

// The built-in shader programs, GLSL ES 3.00. Attribute locations are fixed here and in the passes
// that feed them.
namespace Engine::GlesShaders {

/// Every lit and unlit mesh, instanced: per vertex a position and normal, per instance the world
/// matrix, the matrix for normals, the colour and how much the scene light counts (1 lit, 0 unlit).
inline constexpr const char* MeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormalMatrix0;
layout(location = 7) in vec3 aNormalMatrix1;
layout(location = 8) in vec3 aNormalMatrix2;
layout(location = 9) in vec4 aColor;
layout(location = 10) in float aLit;

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;

out vec3 vNormal;
out vec4 vColor;
out float vLit;
out float vDistance;

void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vNormal = mat3(aNormalMatrix0, aNormalMatrix1, aNormalMatrix2) * aNormal;
    vColor = aColor;
    vLit = aLit;
    vDistance = distance(world.xyz, uCameraPosition);
    gl_Position = uViewProjection * world;
}
)";

/// Lambert from the one directional light plus ambient, then linear fog by distance from the eye.
inline constexpr const char* MeshFragment = R"(#version 300 es
precision highp float;

uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
// start, end, on (1) or off (0)
uniform vec3 uFog;

in vec3 vNormal;
in vec4 vColor;
in float vLit;
in float vDistance;

out vec4 fragColor;

void main() {
    float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
    vec3 lit = vColor.rgb * (uAmbient + uLightColor * diffuse);
    vec3 shaded = mix(vColor.rgb, lit, vLit);
    float fog = uFog.z * clamp((vDistance - uFog.x) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
    fragColor = vec4(mix(shaded, uFogColor, fog), vColor.a);
}
)";

/// One triangle covering the screen, no vertex data: the sky's gradient by height on screen.
inline constexpr const char* SkyVertex = R"(#version 300 es
out float vHeight;

void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 clip = corner * 2.0 - 1.0;
    vHeight = corner.y;
    // On the far plane, so anything drawn later in front of it wins the depth test.
    gl_Position = vec4(clip, 1.0, 1.0);
}
)";

inline constexpr const char* SkyFragment = R"(#version 300 es
precision highp float;

uniform vec4 uTop;
uniform vec4 uBottom;

in float vHeight;
out vec4 fragColor;

void main() {
    fragColor = vec4(mix(uBottom.rgb, uTop.rgb, clamp(vHeight, 0.0, 1.0)), 1.0);
}
)";

/// Camera-facing quads, one instance per particle: centre, edge length, colour. The corner comes from
/// the vertex number of a four-vertex strip.
inline constexpr const char* ParticleVertex = R"(#version 300 es
layout(location = 0) in vec4 aCenterSize;
layout(location = 1) in vec4 aColor;

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;

out vec2 vCorner;
out vec4 vColor;
out float vDistance;

void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) - 0.5;
    vec3 world = aCenterSize.xyz + (uCameraRight * corner.x + uCameraUp * corner.y) * aCenterSize.w;
    vCorner = corner * 2.0;
    vColor = aColor;
    vDistance = distance(world, uCameraPosition);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

/// A soft round spot rather than a hard square, until particle materials carry textures.
inline constexpr const char* ParticleFragment = R"(#version 300 es
precision highp float;

uniform vec4 uTint;
uniform vec3 uFogColor;
uniform vec3 uFog;

in vec2 vCorner;
in vec4 vColor;
in float vDistance;

out vec4 fragColor;

void main() {
    float spot = 1.0 - smoothstep(0.5, 1.0, length(vCorner));
    vec4 color = vColor * uTint;
    float fog = uFog.z * clamp((vDistance - uFog.x) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
    fragColor = vec4(mix(color.rgb, uFogColor, fog), color.a * spot);
}
)";

} // namespace Engine::GlesShaders
