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
layout(location = 11) in float aLayer;

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;

const int MaxProjectors = 4;
uniform int uProjectorCount;
// World to the projector's clip space: inside its frustum x, y and z all lie in [-1, 1].
uniform mat4 uProjectorMatrix[MaxProjectors];

out vec3 vNormal;
out vec4 vColor;
out float vLit;
out float vDistance;
flat out int vLayer;
// The point in each projector's clip space. It is linear in the world position, so it is taken per
// vertex and interpolated: the software rasteriser shades every pixel, not every vertex.
out vec4 vProjected[MaxProjectors];

void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vNormal = mat3(aNormalMatrix0, aNormalMatrix1, aNormalMatrix2) * aNormal;
    vColor = aColor;
    vLit = aLit;
    vDistance = distance(world.xyz, uCameraPosition);
    vLayer = int(aLayer + 0.5);
    for (int i = 0; i < MaxProjectors; ++i) {
        vProjected[i] = i < uProjectorCount ? uProjectorMatrix[i] * world : vec4(0.0, 0.0, 0.0, -1.0);
    }
    gl_Position = uViewProjection * world;
}
)";

/// Lambert from the one directional light plus ambient, the projectors' pictures on lit surfaces, then
/// linear fog by distance from the eye.
inline constexpr const char* MeshFragment = R"(#version 300 es
precision highp float;
precision highp int;

const int MaxProjectors = 4;

uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
// start, end, on (1) or off (0)
uniform vec3 uFog;

uniform int uProjectorCount;
uniform vec4 uProjectorColor[MaxProjectors];
// The way it casts (unit), and in w the picture: 0 landing marker, 1 ring, 2 disc, 3 soft shadow blob.
uniform vec4 uProjectorAxis[MaxProjectors];
uniform uint uProjectorIgnore[MaxProjectors];

in vec3 vNormal;
in vec4 vColor;
in float vLit;
in float vDistance;
flat in int vLayer;
in vec4 vProjected[MaxProjectors];

out vec4 fragColor;

float Band(float r, float inner, float outer, float aa) {
    return smoothstep(inner - aa, inner, r) * (1.0 - smoothstep(outer - aa, outer, r));
}

// The picture at p (the frustum's cross-section is [-1, 1] on both axes): x how much of the
// projector's colour it lays on, y how much it darkens the surface: the marker's dark rim reads on a
// surface of any colour, and a blob is a soft shadow. Edges are smoothed over about a pixel.
vec2 Picture(vec2 p, float kind) {
    float r = length(p);
    float aa = max(fwidth(r), 1e-3);
    if (kind < 0.5) {
        float paint = max(Band(r, 0.68, 0.92, aa), 1.0 - smoothstep(0.26 - aa, 0.26, r));
        float rim = max(Band(r, 0.6, 1.0, aa), 1.0 - smoothstep(0.34 - aa, 0.34, r));
        return vec2(paint, max(rim - paint, 0.0));
    }
    if (kind < 1.5) {
        return vec2(Band(r, 0.68, 0.92, aa), 0.0);
    }
    if (kind < 2.5) {
        return vec2(1.0 - smoothstep(1.0 - aa, 1.0, r), 0.0);
    }
    return vec2(0.0, 1.0 - smoothstep(0.0, 1.0, r));
}

vec3 Project(vec3 color, vec3 normal) {
    for (int i = 0; i < MaxProjectors; ++i) {
        if (i >= uProjectorCount) {
            break;
        }
        if (((uProjectorIgnore[i] >> uint(vLayer)) & 1u) != 0u) {
            continue;
        }
        vec4 clip = vProjected[i];
        if (clip.w <= 0.0) {
            continue;
        }
        vec3 ndc = clip.xyz / clip.w;
        if (any(greaterThan(abs(ndc), vec3(1.0)))) {
            continue;
        }
        // Only faces turned towards the projector take the picture: a stair's riser is not smeared.
        float strength = smoothstep(0.2, 0.5, dot(normal, -uProjectorAxis[i].xyz)) * uProjectorColor[i].a;
        vec2 picture = clamp(Picture(ndc.xy, uProjectorAxis[i].w) * strength, 0.0, 1.0);
        color = mix(color, color * 0.55, picture.y);
        color = mix(color, uProjectorColor[i].rgb, picture.x);
    }
    return color;
}

void main() {
    vec3 normal = normalize(vNormal);
    float diffuse = max(dot(normal, uToLight), 0.0);
    vec3 lit = vColor.rgb * (uAmbient + uLightColor * diffuse);
    vec3 shaded = mix(vColor.rgb, lit, vLit);
    if (vLit > 0.5) {
        shaded = Project(shaded, normal);
    }
    float fog = uFog.z * clamp((vDistance - uFog.x) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
    fragColor = vec4(mix(shaded, uFogColor, fog), vColor.a);
}
)";

/// One triangle covering the screen, no vertex data: the sky's gradient by height on screen, with a fog
/// haze at the horizon.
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
uniform vec3 uFogColor;
// The horizon's height on screen (0 bottom, 1 top) and whether the fog meets the sky there (1) or not (0).
uniform vec2 uHorizon;

in float vHeight;
out vec4 fragColor;

void main() {
    float h = vHeight;
    if (uHorizon.y < 0.5) {
        fragColor = vec4(mix(uBottom.rgb, uTop.rgb, clamp(h, 0.0, 1.0)), 1.0);
        return;
    }
    // From the horizon up the gradient runs to the top colour at the top of the screen; at the horizon
    // it melts into the fog, which is all the far ground is, so sky and ground share one colour there.
    float span = max(1.0 - uHorizon.x, 1e-3);
    float t = clamp((h - uHorizon.x) / span, 0.0, 1.0);
    vec3 sky = mix(uBottom.rgb, uTop.rgb, t);
    float haze = 1.0 - smoothstep(0.0, 0.3, t);
    fragColor = vec4(mix(sky, uFogColor, haze), 1.0);
}
)";

/// The edge smoothing pass (EdgeSmoothPass): one triangle covering the screen, reading the scene's
/// picture at each pixel's centre.
inline constexpr const char* EdgeSmoothVertex = R"(#version 300 es
out vec2 vUv;

void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

/// Where the luma of the four diagonal neighbours says an edge crosses the pixel, the picture is read
/// twice along the edge, a little either side of the pixel, and the two blended. Below the
/// neighbourhood's contrast threshold the pixel stays as it is, and so does one whose blend leaves the
/// neighbourhood's luma range; and text, which the picture's alpha marks (a glyph's stroke has nothing
/// to smooth, only to blur).
/// Five plain reads and two filtered ones a pixel: the software rasteriser pays for every one.
inline constexpr const char* EdgeSmoothFragment = R"(#version 300 es
precision highp float;

uniform sampler2D uPicture;
uniform vec2 uTexel;

in vec2 vUv;
out vec4 fragColor;

const float SpanMax = 4.0;
const float ReduceMul = 1.0 / 8.0;
const float ReduceMin = 1.0 / 128.0;
const float EdgeMin = 1.0 / 16.0;
const float EdgeRelative = 1.0 / 8.0;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    vec4 picture = texelFetch(uPicture, at, 0);
    vec3 middle = picture.rgb;
    float lumaNW = Luma(texelFetch(uPicture, at + ivec2(-1, 1), 0).rgb);
    float lumaNE = Luma(texelFetch(uPicture, at + ivec2(1, 1), 0).rgb);
    float lumaSW = Luma(texelFetch(uPicture, at + ivec2(-1, -1), 0).rgb);
    float lumaSE = Luma(texelFetch(uPicture, at + ivec2(1, -1), 0).rgb);
    float lumaM = Luma(middle);
    float lumaMin = min(lumaM, min(min(lumaNW, lumaNE), min(lumaSW, lumaSE)));
    float lumaMax = max(lumaM, max(max(lumaNW, lumaNE), max(lumaSW, lumaSE)));
    vec2 dir = vec2(-((lumaNW + lumaNE) - (lumaSW + lumaSE)), (lumaNW + lumaSW) - (lumaNE + lumaSE));
    float reduce = max((lumaNW + lumaNE + lumaSW + lumaSE) * (0.25 * ReduceMul), ReduceMin);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-SpanMax), vec2(SpanMax)) * uTexel;
    vec3 along = 0.5 * (texture(uPicture, vUv - dir * (1.0 / 6.0)).rgb + texture(uPicture, vUv + dir * (1.0 / 6.0)).rgb);
    float lumaAlong = Luma(along);
    bool even = lumaMax - lumaMin < max(EdgeMin, lumaMax * EdgeRelative);
    bool blurs = lumaAlong < lumaMin || lumaAlong > lumaMax;
    // Alpha below 1 marks text, smooth already (QuadBatch).
    fragColor = vec4(even || blurs ? middle : mix(middle, along, picture.a), 1.0);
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

/// Flat quads (QuadBatch): rounded rectangles in uv = offset from their centre, or glyphs in uv = atlas
/// position. shape: for a rectangle x the edge softness, y, z the half size, w the corner radius; for a
/// glyph x below zero, y the distance of its edge and z its extra softness.
inline constexpr const char* QuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;

out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
out float vDistance;

void main() {
    vDistance = distance(aPosition, uCameraPosition);
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* QuadFragment = R"(#version 300 es
precision highp float;

uniform sampler2D uAtlas;
// As the lit shader's: start, end, on (1) or off (0, the UI).
uniform vec3 uFogColor;
uniform vec3 uFog;

in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
in float vDistance;

out vec4 fragColor;

void main() {
    float coverage;
    if (vShape.x < 0.0) {
        // Signed distance from the atlas, 0.5 on the glyph's edge: y moves the edge (lower is bolder, for
        // a shadow), z softens it beyond the pixel-wide ramp.
        float d = texture(uAtlas, vUv).r;
        float ramp = max(fwidth(d) * 0.75, 1e-3) + vShape.z;
        coverage = smoothstep(vShape.y - ramp, vShape.y + ramp, d);
    } else {
        vec2 q = abs(vUv) - vShape.yz + vShape.w;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.w;
        // A 2x2 pixel block astride the field's inner ridge (from a corner inwards) can see no change in
        // d at all; a zero ramp there makes an infinity, which some drivers clamp to no coverage.
        float ramp = max(vShape.x, max(fwidth(d), 1e-3));
        coverage = clamp(0.5 - d / ramp, 0.0, 1.0);
    }
    if (coverage <= 0.0) {
        discard;
    }
    float fog = uFog.z * clamp((vDistance - uFog.x) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
    fragColor = vec4(mix(vColor.rgb, uFogColor, fog), vColor.a * coverage);
}
)";

/// Debug wireframes: world-space lines in one colour each, not lit, not fogged.
inline constexpr const char* LineVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;

uniform mat4 uViewProjection;

out vec4 vColor;

void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* LineFragment = R"(#version 300 es
precision mediump float;

in vec4 vColor;
out vec4 fragColor;

void main() {
    fragColor = vColor;
}
)";

} // namespace Engine::GlesShaders
