/*
 * Holds the GLSL as string constants, each one a family of programs cut by #ifdef switches, which
 * have to be defined after the #version line. The two mesh stages need the same LIT_IN_VERTEX and
 * BATCHED switches, since these decide which values pass from one to the other. Mesh vertices go
 * to world space first and are lit there, either at each vertex or at each pixel. Quads arrive in
 * window pixels with y downwards and are turned to clip space: in a window 800 wide, x = 200
 * becomes 200 * 2 / 800 - 1 = -0.5.
 */
#pragma once
// GLSL 330 core sources of the renderer's programs: meshes (pictured, cut out, plain, merged by
// area or by pose; matte ones without the metal and mirror terms, lit per vertex where that
// shows the same) and quads.

namespace render::shaders {

// The length of the fragment stage's spot arrays. That source repeats the number as a constant of
// its own, since a raw string cannot see this one, so the two have to change together. A
// uSpotCount above it would read past the arrays.
inline constexpr int kMaxSpots = 16;

// Meshes: world-space lighting from the sun, the ambient term and the spot cones.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
#ifdef LIT_IN_VERTEX
// Matte surfaces seen in perspective with no headlight about are lit per vertex: their faces are
// flat or gently curved, so the sun's light and plain highlight vary too little across a
// triangle to need working out for every pixel.
uniform float uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform vec3 uEye;
out vec4 vLit;
vec4 Lit(vec3 world, vec3 normal, vec4 colour, bool unlit) {
  if (unlit) return colour;
  float len = length(normal);
  vec3 n = len > 1e-6 ? normal / len : vec3(0.0, 1.0, 0.0);
  vec3 toEye = uEye - world;
  float eyeLen = length(toEye);
  toEye = eyeLen > 1e-6 ? toEye / eyeLen : n;
  vec3 toSun = -uSunDirection;
  float sun = max(dot(n, toSun), 0.0);
  vec3 diffuse = vec3(uAmbient) + uSunColour * sun;
  // The plain highlight, x^12 as products.
  float h = sun > 0.0 ? max(dot(n, normalize(toSun + toEye)), 0.0) : 0.0;
  float h4 = h * h * h * h;
  return vec4(colour.rgb * diffuse + uSunColour * (h4 * h4 * h4) * 0.08, colour.a);
}
#else
out vec3 vWorld;
out vec3 vNormal;
#endif
#ifdef BATCHED
// Merged meshes carry their material in each vertex. They lie in world space, or posed ones in
// the space of the pose their parts share.
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec3 aFinish;
#ifndef LIT_IN_VERTEX
flat out vec4 vColour;
flat out vec3 vFinish;
#endif
#ifdef POSED
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#endif
void main() {
#ifdef POSED
  vec3 world = (uModel * vec4(aPosition, 1.0)).xyz;
  vec3 normal = uNormalMatrix * aNormal;
#else
  vec3 world = aPosition;
  vec3 normal = aNormal;
#endif
#ifdef LIT_IN_VERTEX
  vLit = Lit(world, normal, aColour, aFinish.z > 0.5);
#else
  vWorld = world;
  vNormal = normal;
  vColour = aColour;
  vFinish = aFinish;
#endif
  gl_Position = uViewProjection * vec4(world, 1.0);
}
#else
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#ifdef LIT_IN_VERTEX
uniform vec4 uColour;
uniform int uUnlit;
#else
out vec2 vUv;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec3 normal = uNormalMatrix * aNormal;
#ifdef LIT_IN_VERTEX
  vLit = Lit(world.xyz, normal, uColour, uUnlit != 0);
#else
  vWorld = world.xyz;
  vNormal = normal;
  vUv = aUv;
#endif
  gl_Position = uViewProjection * world;
}
#endif
)";

// Sun and spot directions are used as given: they have to be unit vectors pointing the way the
// light travels. A spot fades in from its cone's edge: with a cosine of 0.8 there, full strength
// starts at 0.8 + 0.25 * 0.2 = 0.85. At half its range the falloff is 0.5, which diffuse light
// takes squared (0.25) and the highlight once. A metallic of 0.5 gives shininess 46 and, when
// reflection is no higher, strength 0.38. The mirrored sky replaces at most half of the colour.
// LIT_IN_VERTEX has no spot code, so spots add nothing there.
inline constexpr const char* kMeshFragment = R"(#version 330 core
#ifdef LIT_IN_VERTEX
in vec4 vLit;
out vec4 oColour;
void main() { oColour = vLit; }
#else
const int kMaxSpots = 16;
in vec3 vWorld;
in vec3 vNormal;
#ifdef BATCHED
flat in vec4 vColour;
flat in vec3 vFinish;  // metallic, reflection, unlit
#else
in vec2 vUv;
uniform vec4 uColour;
uniform sampler2D uTexture;
uniform int uUnlit;
uniform float uMetallic;
uniform float uReflection;
uniform int uCutout;
uniform vec3 uCutoutColour;
uniform float uCutoutTolerance;
#endif
uniform float uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform vec3 uEye;
uniform vec3 uSky;
uniform int uSpotCount;
uniform vec3 uSpotPosition[kMaxSpots];
uniform vec3 uSpotDirection[kMaxSpots];
uniform vec3 uSpotColour[kMaxSpots];
uniform float uSpotCosHalf[kMaxSpots];
uniform float uSpotRange[kMaxSpots];
out vec4 oColour;

vec3 SafeNormalize(vec3 v, vec3 fallback) {
  float len = length(v);
  return len > 1e-6 ? v / len : fallback;
}

void main() {
#ifdef BATCHED
  vec4 base = vColour;
  bool unlit = vFinish.z > 0.5;
  float metallic = vFinish.x;
  float reflection = vFinish.y;
#else
#ifdef PLAIN
  // No picture: the colour alone, as it would be times white.
  vec4 picture = vec4(1.0);
#else
  vec4 picture = texture(uTexture, vUv);
#endif
#ifdef CUTOUT
  // Only this variant may leave pixels out: the others keep their depth test before shading.
  if (uCutout != 0 && distance(picture.rgb, uCutoutColour) <= uCutoutTolerance) discard;
#endif
  vec4 base = uColour * picture;
  bool unlit = uUnlit != 0;
  float metallic = uMetallic;
  float reflection = uReflection;
#endif
  if (unlit) {
    oColour = base;
    return;
  }
  vec3 n = SafeNormalize(vNormal, vec3(0.0, 1.0, 0.0));
  vec3 toEye = SafeNormalize(uEye - vWorld, n);
#ifdef MATTE
  // Neither metal nor mirror: the plain highlight and no sky to mix in.
  const float shininess = 12.0;
  const float specularStrength = 0.08;
#else
  float shininess = mix(12.0, 80.0, clamp(metallic, 0.0, 1.0));
  float specularStrength = 0.08 + 0.6 * clamp(max(metallic, reflection), 0.0, 1.0);
#endif
  vec3 diffuse = vec3(uAmbient);
  vec3 specular = vec3(0.0);

  vec3 toSun = -uSunDirection;
  float sun = max(dot(n, toSun), 0.0);
  diffuse += uSunColour * sun;
  if (sun > 0.0) specular += uSunColour * pow(max(dot(n, normalize(toSun + toEye)), 0.0), shininess);

  for (int i = 0; i < uSpotCount; ++i) {
    vec3 toLight = uSpotPosition[i] - vWorld;
    float distance = length(toLight);
    if (distance <= 1e-4 || distance >= uSpotRange[i]) continue;
    vec3 l = toLight / distance;
    float cone = smoothstep(uSpotCosHalf[i], mix(uSpotCosHalf[i], 1.0, 0.25), dot(-l, uSpotDirection[i]));
    float falloff = 1.0 - distance / uSpotRange[i];
    float lit = max(dot(n, l), 0.0) * cone * falloff * falloff;
    diffuse += uSpotColour[i] * lit;
    if (lit > 0.0) specular += uSpotColour[i] * cone * falloff * pow(max(dot(n, normalize(l + toEye)), 0.0), shininess);
  }

  vec3 colour = base.rgb * diffuse + specular * specularStrength;
#ifndef MATTE
  // A mirror of the sky above and the ground below, tinted by the paint for metals.
  vec3 r = reflect(-toEye, n);
  vec3 environment = mix(uSky * 0.35, uSky, clamp(r.y * 0.5 + 0.5, 0.0, 1.0));
  environment *= mix(vec3(1.0), base.rgb, clamp(metallic, 0.0, 1.0));
  colour = mix(colour, environment, 0.5 * clamp(reflection, 0.0, 1.0));
#endif
  oColour = vec4(colour, base.a);
}
#endif
)";

// Interface quads and texts: triangles in window pixels, each corner carrying its quad's
// colour and shape.
inline constexpr const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aSize;
layout(location = 4) in vec4 aColour;
layout(location = 5) in vec4 aShape;
layout(location = 6) in vec4 aBorder;
uniform vec2 uWindow;
out vec2 vUv;
out vec2 vLocal;
flat out vec2 vSize;
flat out vec4 vColour;
flat out vec4 vShape;
flat out vec4 vBorder;
void main() {
  vUv = aUv;
  vLocal = aLocal;
  vSize = aSize;
  vColour = aColour;
  vShape = aShape;
  vBorder = aBorder;
  gl_Position = vec4(aPosition.x * (2.0 / uWindow.x) - 1.0, 1.0 - aPosition.y * (2.0 / uWindow.y), 0.0, 1.0);
}
)";

// SHARP: without the shape's work, for sharp quads and the middles of shaped ones.
inline constexpr const char* kQuadFragment = R"(#version 330 core
in vec2 vUv;
in vec2 vLocal;
flat in vec2 vSize;
flat in vec4 vColour;
// Radius, softness, border width, top light; all 0 for a sharp rectangle.
flat in vec4 vShape;
flat in vec4 vBorder;
uniform sampler2D uTexture;
out vec4 oColour;
void main() {
#if defined(PLAIN)
  oColour = vColour;
#elif defined(COVERAGE)
  // Texts' coverage is a one-channel texture: its alpha reads 1 everywhere, its red is the glyph.
  oColour = vec4(vColour.rgb, vColour.a * texture(uTexture, vUv).r);
#else
  oColour = vColour * texture(uTexture, vUv);
#endif
#if !defined(COVERAGE) && !defined(SHARP)
  if (vShape != vec4(0.0)) {
    // The distance to the rounded box's edge, negative inside.
    vec2 halfSize = vSize * 0.5;
    vec2 p = vLocal - halfSize;
    float r = min(vShape.x, min(halfSize.x, halfSize.y));
    vec2 q = abs(p) - (halfSize - vec2(r));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float soft = max(vShape.y, 1.0);
    float cover = vShape.y > 0.0 ? clamp(-d / soft, 0.0, 1.0) : clamp(0.5 - d, 0.0, 1.0);
    if (vShape.z > 0.0) {
      float inner = clamp(0.5 - (d + vShape.z), 0.0, 1.0);
      vec4 ring = vec4(vBorder.rgb, vBorder.a);
      oColour = mix(ring, oColour, inner);
    }
    if (vShape.w > 0.0) {
      // A line of light just inside the upper edge.
      float rim = clamp(1.0 - abs(d + 1.5) / 1.5, 0.0, 1.0) * clamp(-p.y / halfSize.y, 0.0, 1.0);
      oColour.rgb = mix(oColour.rgb, vec3(1.0), rim * vShape.w);
    }
    oColour.a *= cover;
  }
#endif
}
)";

}  // namespace render::shaders
