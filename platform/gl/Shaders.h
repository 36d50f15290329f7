#pragma once
// Shader bodies: GLSL shared by 3.30 core and ES 3.00 (GlProgram adds the version line).

namespace shaders {

// Put after the version line of the mesh program: one shadow tap per pixel (kMeshFragment).
inline constexpr const char* kOneShadowTap = "#define ONE_SHADOW_TAP\n";

// One triangle that covers the screen, from the vertex number alone (full-screen passes).
inline constexpr const char* kFullScreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Lit meshes: directional light with a soft wrap, hemisphere ambient, a gentle highlight and
// rim, a filtered shadow map, and fog towards the horizon colour. Built with kOneShadowTap
// after the version line, the shadow takes one filtered tap instead of four.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
// Per instance: the model matrix, its normal matrix and the material's values.
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec4 aEmissionSmoothness;
layout(location = 11) in float aUnlit;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vLightSpace;
flat out vec4 vColor;
flat out vec4 vEmissionSmoothness;
flat out float vUnlit;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    vLightSpace = uLightViewProj * world;
    vColor = aColor;
    vEmissionSmoothness = aEmissionSmoothness;
    vUnlit = aUnlit;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vLightSpace;
flat in vec4 vColor;
flat in vec4 vEmissionSmoothness;
flat in float vUnlit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uShadowStrength;
uniform int uShadows;
uniform float uShadowTexel;
uniform highp sampler2DShadow uShadowMap;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
layout(location = 0) out vec4 fragColor;

float Lit(vec3 n) {
    if (uShadows == 0) return 1.0;
    vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Slope-scaled bias: surfaces grazing the light need more to stay free of acne.
    float slope = 1.0 - clamp(dot(n, uToLight), 0.0, 1.0);
    float bias = 0.0008 + 0.003 * slope;
#ifdef ONE_SHADOW_TAP
    // One filtered tap blends 2 x 2 depth tests: an edge a texel soft, a quarter of the work.
    return texture(uShadowMap, vec3(p.xy, p.z - bias));
#else
    // Four filtered taps half a texel apart: each already blends 2 x 2 depth tests, so the
    // edge comes out soft over about three texels.
    float sum = 0.0;
    sum += texture(uShadowMap, vec3(p.xy + vec2(-0.75, -0.75) * uShadowTexel, p.z - bias));
    sum += texture(uShadowMap, vec3(p.xy + vec2(0.75, -0.75) * uShadowTexel, p.z - bias));
    sum += texture(uShadowMap, vec3(p.xy + vec2(-0.75, 0.75) * uShadowTexel, p.z - bias));
    sum += texture(uShadowMap, vec3(p.xy + vec2(0.75, 0.75) * uShadowTexel, p.z - bias));
    return sum * 0.25;
#endif
}

void main() {
    vec3 toCamera = normalize(uCameraPos - vWorld);
    vec3 n = normalize(vNormal);
    // Two-sided: a surface seen from behind is lit as its side facing the camera.
    if (dot(n, toCamera) < 0.0) n = -n;
    vec4 base = vColor;
    float smoothness = vEmissionSmoothness.a;
    vec3 color;
    if (vUnlit > 0.5) {
        color = base.rgb;
    } else {
        float ndl = dot(n, uToLight);
        float wrap = clamp((ndl + 0.35) / 1.35, 0.0, 1.0);
        float shadow = mix(1.0, Lit(n), uShadowStrength);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 halfway = normalize(uToLight + toCamera);
        float specular = pow(max(dot(n, halfway), 0.0), mix(8.0, 80.0, smoothness)) * smoothness * 0.6;
        float rim = pow(1.0 - max(dot(n, toCamera), 0.0), 3.0) * 0.18;
        color = base.rgb * (ambient + uLightColor * wrap * shadow) + uLightColor * specular * shadow
              + uAmbientSky * rim;
    }
    color += vEmissionSmoothness.rgb;
    float fog = smoothstep(uFogRange.x, uFogRange.y, length(uCameraPos - vWorld));
    fragColor = vec4(mix(color, uFogColor, fog), base.a);
}
)";

inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0)); }
)";

// Depth only: no colour output, so the rasteriser has no fragment work to do beyond the depth test.
inline constexpr const char* kShadowFragment = R"(
void main() {}
)";

// The sky: a full-screen triangle coloured by the height of the view direction. The direction
// from the near plane to the far one changes linearly across the screen (both planes map to
// it affinely), so the corners work it out and the rasteriser interpolates it: a pixel only
// normalises it, which matters where every pixel is shaded on the CPU.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProj;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 a = uInverseViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInverseViewProj * vec4(p, 1.0, 1.0);
    vDirection = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where nothing is
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uHorizon;
uniform vec3 uTop;
uniform int uGradient;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 dir = normalize(vDirection);
    // Below the horizon the sky keeps the horizon colour, which is also the fog colour, so
    // distant geometry melts into it without a band.
    float t = uGradient != 0 ? smoothstep(0.0, 0.65, dir.y) : 0.0;
    vec3 color = mix(uHorizon, uTop, t);
    fragColor = vec4(color, 1.0);
}
)";

// Particles: camera-facing quads expanded in the vertex shader, soft round spots; or streaks
// (aStreak 1) whose corners come placed in the world, soft across and fading towards the tail.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aStreak;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
flat out float vStreak;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vStreak = aStreak;
    vec3 world = aStreak > 0.5 ? aCentre : aCentre + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aSize;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
flat in float vStreak;
layout(location = 0) out vec4 fragColor;
void main() {
    if (vStreak > 0.5) {
        float across = 1.0 - smoothstep(0.2, 1.0, abs(vCorner.x) * 2.0);
        float along = vCorner.y + 0.5;  // 0 at the tail, 1 at the head
        float a = across * along * (1.0 - smoothstep(0.92, 1.0, along));
        if (a <= 0.0) discard;
        fragColor = vec4(vColor.rgb, vColor.a * a);
        return;
    }
    float d = length(vCorner) * 2.0;
    float a = 1.0 - smoothstep(0.55, 1.0, d);
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb * (1.05 - 0.25 * d), vColor.a * a);
}
)";

// Flat geometry: interface shapes (rounded boxes by distance), signed-distance text and plain
// coloured lines, each vertex carrying its own settings (FlatVertex). Mode 0 = shape, 1 = text,
// 2 = vertex colour.
inline constexpr const char* kFlatVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aExtra;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aOutline;
layout(location = 6) in float aMode;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
flat out vec2 vExtra;
flat out vec4 vShape;
flat out vec4 vOutline;
flat out int vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vExtra = aExtra;
    vShape = aShape;
    vOutline = aOutline;
    vMode = int(aMode + 0.5);
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kFlatFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in vec2 vExtra;
flat in vec4 vShape;
flat in vec4 vOutline;
flat in int vMode;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;
void main() {
    if (vMode == 2) {
        fragColor = vColor;
        return;
    }
    if (vMode == 0) {
        vec2 q = abs(vUv) - (vShape.xy - vec2(vShape.z));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        float w = max(fwidth(d), 1e-4) + vShape.w;
        float a = 1.0 - smoothstep(-w * 0.5, w * 0.5, d);
        if (a <= 0.0) discard;
        fragColor = vec4(vColor.rgb, vColor.a * a);
        return;
    }
    float dist = texture(uAtlas, vUv).r;
    float w = max(fwidth(dist), 1e-4) * 0.75;
    float edge = 0.5 - vExtra.x;
    float fill = smoothstep(edge - w, edge + w, dist);
    float outlineEdge = edge - vExtra.y;
    float outline = vExtra.y > 0.0 ? smoothstep(outlineEdge - w, outlineEdge + w, dist) : fill;
    vec4 inner = vColor;
    vec4 outer = vec4(vOutline.rgb, vOutline.a * vColor.a);
    vec4 c = mix(outer, inner, vExtra.y > 0.0 ? fill : 1.0);
    float a = outline * c.a;
    if (a <= 0.0) discard;
    fragColor = vec4(c.rgb, a);
}
)";

}  // namespace shaders
