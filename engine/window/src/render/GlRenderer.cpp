#include "render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Environment.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/World.h"
#include "engine/render/Matrix.h"
#include "render/Meshes.h"
#include "render/ShadowMap.h"
#include "render/StaticBatches.h"
#include "render/WorldPicture.h"

namespace engine::render {

namespace {

// The world's shaders, built in variants: each of the environment's looks (a surface's
// texture, the sun's shadow, fog) is compiled in only where it is drawn, since the software
// rasteriser pays for every instruction of a shader whether a branch is taken or not.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat4 uSunViewProjection;
uniform mat3 uNormalMatrix;
uniform vec3 uCamera;
uniform vec3 uCameraForward;
uniform float uSurfaceMetres;
out vec3 vNormal;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef SHADOWS
out vec3 vSun;
#endif
#ifdef FOG
out float vDepth;
#endif
void main() {
    vNormal = uNormalMatrix * aNormal;
    vec4 world = uModel * vec4(aPosition, 1.0);
#ifdef TEXTURED
    // The texture lies on the world plane the face is nearest to: flat across each face.
    vec3 a = abs(vNormal);
    vec2 uv = (a.y >= a.x && a.y >= a.z) ? world.xz : (a.x >= a.z ? world.zy : world.xy);
    vUv = uv / uSurfaceMetres;
#endif
#ifdef SHADOWS
    vSun = (uSunViewProjection * world).xyz * 0.5 + 0.5;  // orthographic: w is 1
#endif
#ifdef FOG
    vDepth = dot(world.xyz - uCamera, uCameraForward);  // linear across a face
#endif
    gl_Position = uViewProjection * world;
}
)";

// Lambert with a hemispheric ambient; then the surface's texture, the sun's shadow (one lookup,
// filtered over 2x2 texels by the depth comparison) and fog by depth, in the variants that
// have them.
constexpr const char* kFragmentShader = R"(
in vec3 vNormal;
#ifdef TEXTURED
in vec2 vUv;
#endif
#ifdef SHADOWS
in vec3 vSun;
#endif
#ifdef FOG
in float vDepth;
#endif
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform sampler2D uSurface;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 albedo = uColor.rgb;
#ifdef TEXTURED
    vec4 t = texture(uSurface, vUv);
    albedo *= 0.6 + 0.8 * t.r;
    albedo = mix(albedo, mix(vec3(0.95, 0.78, 0.16), vec3(0.93, 0.93, 0.90), t.b), t.g);
#endif
    float facing = dot(n, uToLight);
    float diffuse = max(facing, 0.0);
#ifdef SHADOWS
    float lit = texture(uShadowMap, vec3(vSun.xy, vSun.z - uShadowTexel * (6.0 - 4.0 * facing)));
    if (vSun.z <= 1.0) diffuse *= 1.0 - uShadowStrength * (1.0 - lit);
#endif
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 color = albedo * (ambient + uLightColor * diffuse) + uEmission;
#ifdef FOG
    color = mix(color, uFogColor, clamp((vDepth - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0));
#endif
    fragColor = vec4(color, uColor.a);
}
)";

// The variants' bits.
constexpr int kTextured = 1, kShadowed = 2, kFogged = 4, kVariants = 8;

// The sun's depth: positions only.
constexpr const char* kDepthVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uSunViewProjection;
void main() { gl_Position = uSunViewProjection * uModel * vec4(aPosition, 1.0); }
)";
constexpr const char* kDepthFragmentShader = R"(#version 330 core
void main() {}
)";

// The sky: one triangle over the screen at the far plane, shaded by the height of the view
// direction through each pixel (the camera's axes, scaled by the half-extents of its view).
constexpr const char* kSkyVertexShader = R"(#version 330 core
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
out vec3 vDirection;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vDirection = uForward + corner.x * uRight + corner.y * uUp;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";
constexpr const char* kSkyFragmentShader = R"(#version 330 core
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    float up = normalize(vDirection).y;
    vec3 c = up >= 0.0 ? mix(uHorizon, uTop, sqrt(up)) : uHorizon * (1.0 + 0.4 * up);
    fragColor = vec4(c, 1.0);
}
)";

// Pixels a side of the sun's depth map.
constexpr int kShadowTexels = 1024;

GLuint Compile(const char* what, GLenum type, const char* source) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("renderer: the ") + what + " shader does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// A renderer to draw this frame: opaque ones first, nearest first; then the see-through ones,
// farthest first.
struct DrawItem {
    const MeshRenderer* renderer;
    Matrix4 model;
    bool glowing;
    bool transparent;
    bool overlay;    // drawn last, with no depth test (see-through too)
    float distance;  // squared, from the camera
    int order;       // in the world's order, which breaks ties
    bool casts;      // in the sun's square this frame, and solid: drawn in the shadow pass
    bool batched;    // standing still: drawn in the static batches (render/StaticBatches.h)
};

// Half the diagonal of the unit shape a model matrix sizes: the shape lies within this of the
// matrix's origin.
float BoundingRadius(const Matrix4& model) {
    float longest = 0.0f;
    for (int c = 0; c < 3; ++c) {
        const Vector3 axis(model.at(0, c), model.at(1, c), model.at(2, c));
        longest = std::max(longest, axis.sqrMagnitude());
    }
    return 0.87f * std::sqrt(longest);  // sqrt(3) / 2 of the longest side
}

// A surface's texture from its PNG file, mip-mapped; 0 (and a warning) when the file cannot be
// read or is no image: the surface then draws in its material's flat colour.
GLuint LoadSurface(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto image = in ? DecodeImage(bytes) : Result<TexturePtr>::Error("cannot be read");
    if (!image) {
        Log::Warning("renderer: the surface texture " + file.string() + " " + image.error() +
                     "; its materials draw flat");
        return 0;
    }
    const Texture2D& texture = **image;
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // One mip level a lookup: the software rasteriser pays for every sample.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

}  // namespace

unsigned BuildProgram(const char* what, const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = Compile(what, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = Compile(what, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("renderer: the ") + what + " shaders do not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// One variant of the world's shaders and where its uniforms are.
struct WorldProgram {
    GLuint id = 0;
    bool tried = false;
    std::int64_t frame = -1;  // the frame its per-frame uniforms were last set for
    GLint uModel = -1, uViewProjection = -1, uSunViewProjection = -1, uNormalMatrix = -1,
          uColor = -1, uEmission = -1, uToLight = -1, uLightColor = -1, uAmbientSky = -1,
          uAmbientGround = -1, uSurfaceMetres = -1, uShadowStrength = -1, uShadowTexel = -1,
          uCamera = -1, uCameraForward = -1, uFogColor = -1, uFog = -1;
};

// What every variant takes once a frame.
struct FrameUniforms {
    Matrix4 viewProjection, sunViewProjection;
    Vector3 toLight, lightColor, ambientSky, ambientGround, camera, cameraForward, fogColor;
    float shadowStrength = 0, shadowTexel = 0, fogStart = 0, fogEnd = 0;
};

WorldProgram BuildWorldProgram(int variant) {
    std::string defines = "#version 330 core\n";
    if (variant & kTextured) defines += "#define TEXTURED\n";
    if (variant & kShadowed) defines += "#define SHADOWS\n";
    if (variant & kFogged) defines += "#define FOG\n";
    WorldProgram p;
    p.tried = true;
    p.id = BuildProgram("world", (defines + kVertexShader).c_str(),
                        (defines + kFragmentShader).c_str());
    if (!p.id) return p;
    const auto at = [&p](const char* name) { return glGetUniformLocation(p.id, name); };
    p.uModel = at("uModel");
    p.uViewProjection = at("uViewProjection");
    p.uSunViewProjection = at("uSunViewProjection");
    p.uNormalMatrix = at("uNormalMatrix");
    p.uColor = at("uColor");
    p.uEmission = at("uEmission");
    p.uToLight = at("uToLight");
    p.uLightColor = at("uLightColor");
    p.uAmbientSky = at("uAmbientSky");
    p.uAmbientGround = at("uAmbientGround");
    p.uSurfaceMetres = at("uSurfaceMetres");
    p.uShadowStrength = at("uShadowStrength");
    p.uShadowTexel = at("uShadowTexel");
    p.uCamera = at("uCamera");
    p.uCameraForward = at("uCameraForward");
    p.uFogColor = at("uFogColor");
    p.uFog = at("uFog");
    glUseProgram(p.id);
    glUniform1i(at("uSurface"), 0);
    glUniform1i(at("uShadowMap"), 1);
    glUseProgram(0);
    return p;
}

void SetFrameUniforms(const WorldProgram& p, const FrameUniforms& f) {
    glUniformMatrix4fv(p.uViewProjection, 1, GL_FALSE, f.viewProjection.m.data());
    glUniformMatrix4fv(p.uSunViewProjection, 1, GL_FALSE, f.sunViewProjection.m.data());
    glUniform3f(p.uToLight, f.toLight.x, f.toLight.y, f.toLight.z);
    glUniform3f(p.uLightColor, f.lightColor.x, f.lightColor.y, f.lightColor.z);
    glUniform3f(p.uAmbientSky, f.ambientSky.x, f.ambientSky.y, f.ambientSky.z);
    glUniform3f(p.uAmbientGround, f.ambientGround.x, f.ambientGround.y, f.ambientGround.z);
    glUniform1f(p.uShadowStrength, f.shadowStrength);
    glUniform1f(p.uShadowTexel, f.shadowTexel);
    glUniform3f(p.uCamera, f.camera.x, f.camera.y, f.camera.z);
    glUniform3f(p.uCameraForward, f.cameraForward.x, f.cameraForward.y, f.cameraForward.z);
    glUniform3f(p.uFogColor, f.fogColor.x, f.fogColor.y, f.fogColor.z);
    glUniform2f(p.uFog, f.fogStart, f.fogEnd);
}

struct GlRenderer::Impl {
    WorldProgram variants[kVariants];
    std::int64_t frame = 0;
    FrameUniforms frameUniforms;
    bool looksTried = false;  // the shadow's and the sky's programs, built at their first use
    GLuint depthProgram = 0;
    GLint uDepthModel = -1, uDepthSunViewProjection = -1;
    GLuint skyProgram = 0;
    GLint uSkyRight = -1, uSkyUp = -1, uSkyForward = -1, uSkyTop = -1, uSkyHorizon = -1;
    GLuint emptyVao = 0;  // the sky's triangle comes from gl_VertexID
    GpuMesh shapes[5];
    std::map<int, GpuMesh> tapered;  // by taper in hundredths
    std::vector<DrawItem> items;     // kept for its capacity
    // Made at the first frame that needs them.
    std::unique_ptr<ShadowMap> shadowMap;
    std::filesystem::path textureFolder;
    GLuint surfaces[kSurfaceCount] = {};
    bool surfaceTried[kSurfaceCount] = {};
    // The sun's view and the casters' places the shadow map was last drawn with: while none
    // changes, the map is kept.
    Matrix4 lastSun;
    std::vector<Matrix4> lastCasters;
    bool shadowValid = false;
    int draws = 0;
    int shadowDraws = 0;
    // The framebuffer this frame draws into (the window's, or an offscreen target).
    GLuint target = 0;
    // What the world is drawn from this frame and the last one; the last still picture.
    PictureKey key, lastKey;
    bool lastKeyValid = false;
    WorldPicture picture;
    int pictureDraws = 0;
    // Where each shape was first drawn, and whether it has moved since.
    struct Still {
        Matrix4 model;
        std::int64_t frame;  // last drawn
        bool moved;
    };
    std::unordered_map<const MeshRenderer*, Still> still;
    StaticBatches statics;
    bool reusePictures = true;

    // The shadow and the sky are looks: without their shaders scenes draw without them.
    void BuildLookPrograms() {
        looksTried = true;
        depthProgram = BuildProgram("shadow", kDepthVertexShader, kDepthFragmentShader);
        if (depthProgram) {
            uDepthModel = glGetUniformLocation(depthProgram, "uModel");
            uDepthSunViewProjection = glGetUniformLocation(depthProgram, "uSunViewProjection");
        }
        skyProgram = BuildProgram("sky", kSkyVertexShader, kSkyFragmentShader);
        if (skyProgram) {
            uSkyRight = glGetUniformLocation(skyProgram, "uRight");
            uSkyUp = glGetUniformLocation(skyProgram, "uUp");
            uSkyForward = glGetUniformLocation(skyProgram, "uForward");
            uSkyTop = glGetUniformLocation(skyProgram, "uTop");
            uSkyHorizon = glGetUniformLocation(skyProgram, "uHorizon");
        }
    }

    // The variant, built at its first use, in use with this frame's uniforms; null when it
    // does not build (the log says why).
    const WorldProgram* Use(int variant) {
        WorldProgram& p = variants[variant];
        if (!p.tried) p = BuildWorldProgram(variant);
        if (!p.id) return nullptr;
        glUseProgram(p.id);
        if (p.frame != frame) {
            SetFrameUniforms(p, frameUniforms);
            p.frame = frame;
        }
        return &p;
    }

    const GpuMesh& MeshFor(const MeshRenderer& r) {
        if (r.mesh() != MeshShape::TaperedBox) return shapes[static_cast<int>(r.mesh())];
        const int key = static_cast<int>(std::lround(r.taper() * 100.0f));
        auto it = tapered.find(key);
        if (it == tapered.end()) {
            it = tapered.emplace(key, Upload(TaperedBox(static_cast<float>(key) / 100.0f))).first;
        }
        return it->second;
    }

    GLuint SurfaceTexture(Surface s) {
        const auto i = static_cast<size_t>(s);
        if (s != Surface::Flat && !surfaceTried[i]) {
            surfaceTried[i] = true;
            surfaces[i] = LoadSurface(textureFolder / (std::string(SurfaceName(s)) + ".png"));
        }
        return surfaces[i];
    }

    // Marks the opaque solid shapes (planes lie on what they mark and cast nothing) whose
    // bounds reach into the sun's square of `halfSide` metres.
    void MarkCasters(const Matrix4& sun, float halfSide) {
        for (DrawItem& item : items) {
            item.casts = false;
            if (item.transparent || item.renderer->mesh() == MeshShape::Plane) continue;
            const Vector3 at(item.model.at(0, 3), item.model.at(1, 3), item.model.at(2, 3));
            const Vector3 clip = sun.Project(at);
            const float reach = 1.0f + BoundingRadius(item.model) / halfSide;
            item.casts = std::abs(clip.x) <= reach && std::abs(clip.y) <= reach;
        }
    }

    // Whether two placements differ by more than a millimetre (a body at rest still trembles
    // by less in the physics).
    static bool Apart(const Matrix4& a, const Matrix4& b) {
        for (size_t i = 0; i < a.m.size(); ++i)
            if (std::abs(a.m[i] - b.m[i]) > 1e-3f) return true;
        return false;
    }

    // Whether the casters or the sun moved since the shadow map was drawn; remembers what the
    // map was drawn with.
    bool ShadowMoved(const Matrix4& sun) {
        bool moved = !shadowValid || sun.m != lastSun.m;
        size_t n = 0;
        for (const DrawItem& item : items) {
            if (!item.casts) continue;
            if (n < lastCasters.size()) {
                moved = moved || Apart(lastCasters[n], item.model);
            } else {
                moved = true;
                lastCasters.push_back(item.model);
            }
            ++n;
        }
        moved = moved || n != lastCasters.size();
        lastCasters.resize(n);
        if (moved) {  // what the new map is drawn with
            n = 0;
            for (const DrawItem& item : items) {
                if (!item.casts) continue;
                lastCasters[n++] = item.model;
            }
        }
        lastSun = sun;
        shadowValid = true;
        return moved;
    }

    // Which shapes stand still and go into the static batches: opaque solid ones (the ground's
    // planes are drawn last, alone, as they hide nothing) that have not moved since they were
    // first drawn. A shape that moves once (a car that drives off) is drawn alone from then on.
    // Called with the items in the world's order, so the batches' list keeps its order.
    void GatherStatics(const Environment* env) {
        statics.Begin();
        for (DrawItem& item : items) {
            auto [it, fresh] = still.try_emplace(item.renderer, Still{item.model, frame, false});
            Still& s = it->second;
            if (!fresh) {
                s.moved = s.moved || Apart(s.model, item.model);
                s.frame = frame;
            }
            item.batched = !s.moved && !item.transparent && !item.overlay && !item.glowing &&
                           item.renderer->mesh() != MeshShape::Plane;
            if (!item.batched) continue;
            const GpuMesh& mesh = MeshFor(*item.renderer);
            for (size_t p = 0; p < mesh.parts.size(); ++p) {
                const Material* mat = item.renderer->PartMaterial(static_cast<int>(p));
                BatchLook look;
                look.color = mat ? mat->color : Color(0.8f, 0.8f, 0.8f);
                look.emission = mat ? mat->emission : Color(0, 0, 0, 0);
                const Surface surface = env && mat ? env->SurfaceOf(mat->name) : Surface::Flat;
                look.surface = SurfaceTexture(surface) ? surface : Surface::Flat;
                statics.Add(item.renderer, mesh, p, item.model, look);
            }
        }
        statics.End();
        std::erase_if(still, [this](const auto& e) { return e.second.frame != frame; });
    }

    void Collect(const World& world, Vector3 eye, const Environment* env) {
        items.clear();
        for (const auto& o : world.objects()) {
            if (!o->activeInHierarchy()) continue;
            const Transform& t = o->transform();
            bool placed = false;
            Matrix4 objectMatrix;
            for (const auto& c : o->components()) {
                const auto* r = dynamic_cast<const MeshRenderer*>(c.get());
                if (!r || !r->enabled()) continue;
                if (!placed) {
                    objectMatrix = Matrix4::TRS(t.position(), t.rotation(), t.lossyScale());
                    placed = true;
                }
                Vector3 size = r->size();
                if (r->mesh() == MeshShape::Plane) size.y = 1.0f;  // flat: keep its normal
                const Matrix4 model =
                    objectMatrix * Matrix4::TRS(r->center(), Quaternion::identity(), size);
                const Lamp* lamp = o->GetComponent<Lamp>();
                const Material* first = r->PartMaterial(0);
                const Vector3 at(model.at(0, 3), model.at(1, 3), model.at(2, 3));
                const bool overlay = first && first->overlay;
                items.push_back({r, model, lamp && lamp->lit(),
                                 overlay || (first && first->color.a < 1.0f), overlay,
                                 (at - eye).sqrMagnitude(), static_cast<int>(items.size()), false,
                                 false});
            }
        }
        GatherStatics(env);
        // Near opaque shapes first hide what lies behind them before it is shaded. A ground
        // plane is as near as its nearest point, not its far-off centre: it goes last of all
        // (it hides nothing). Sorted in place: a frame allocates nothing.
        std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.transparent != b.transparent) return !a.transparent;
            if (a.overlay != b.overlay) return !a.overlay;
            const bool aGround = a.renderer->mesh() == MeshShape::Plane;
            const bool bGround = b.renderer->mesh() == MeshShape::Plane;
            if (!a.transparent && aGround != bGround) return bGround;
            if (a.distance != b.distance) {
                return a.transparent ? a.distance > b.distance : a.distance < b.distance;
            }
            return a.order < b.order;
        });
    }

    // The sun's depth from the shapes marked as casters; one draw a shape.
    void DrawShadowCasters(const Matrix4& sunViewProjection) {
        shadowDraws = 0;
        shadowMap->Begin();
        glUseProgram(depthProgram);
        glUniformMatrix4fv(uDepthSunViewProjection, 1, GL_FALSE, sunViewProjection.m.data());
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        if (const GpuMesh* batch = statics.casters()) {
            const Matrix4 identity;
            glUniformMatrix4fv(uDepthModel, 1, GL_FALSE, identity.m.data());
            glBindVertexArray(batch->vao);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch->parts[0].second),
                           GL_UNSIGNED_INT, nullptr);
            ++shadowDraws;
        }
        for (const DrawItem& item : items) {
            if (!item.casts || item.batched) continue;
            const GpuMesh& mesh = MeshFor(*item.renderer);
            glUniformMatrix4fv(uDepthModel, 1, GL_FALSE, item.model.m.data());
            glBindVertexArray(mesh.vao);
            const auto& last = mesh.parts.back();
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(last.first + last.second),
                           GL_UNSIGNED_INT, nullptr);
            ++shadowDraws;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
    }

    // The numbers this frame's world is drawn from (see WorldPicture.h): shapes resting within
    // a millimetre of where they were show the same picture, as for the shadow map.
    void BuildKey(const Matrix4& viewProjection, Color clear, const FrameUniforms& f,
                  const Environment* env, bool shadowed, bool fogged) {
        key.Clear();
        constexpr float kExact = 1e-5f, kView = 1e-4f, kPlaced = 1e-3f;
        const auto add = [this](Color c) {
            for (const float v : {c.r, c.g, c.b, c.a})
                key.Add(v, kExact);
        };
        for (const float v : viewProjection.m)
            key.Add(v, kView);
        add(clear);
        for (const Vector3& v : {f.toLight, f.lightColor, f.ambientSky, f.ambientGround}) {
            key.Add(v.x, kExact);
            key.Add(v.y, kExact);
            key.Add(v.z, kExact);
        }
        key.Add(shadowed ? 1.0f : 0.0f, 0.0f);
        key.Add(fogged ? 1.0f : 0.0f, 0.0f);
        if (env) {
            key.Add(env->sky ? 1.0f : 0.0f, 0.0f);
            key.Add(env->shadowStrength, kExact);
            key.Add(env->shadowDistance, kExact);
            key.Add(env->fogStart, kExact);
            key.Add(env->fogEnd, kExact);
            add(env->skyTop);
            add(env->skyHorizon);
            add(env->fogColor);
        }
        for (const DrawItem& item : items) {
            key.Add(static_cast<float>(item.renderer->mesh()), 0.0f);
            key.Add(item.renderer->taper(), kExact);
            key.Add(item.glowing ? 1.0f : 0.0f, 0.0f);
            for (const float v : item.model.m)
                key.Add(v, kPlaced);
            const size_t parts = MeshFor(*item.renderer).parts.size();
            for (size_t p = 0; p < parts; ++p) {
                const Material* mat = item.renderer->PartMaterial(static_cast<int>(p));
                if (!mat) {
                    key.Add(-1.0f, 0.0f);
                    continue;
                }
                add(mat->color);
                add(mat->emission);
                key.Add(mat->overlay ? 1.0f : 0.0f, 0.0f);
                key.Add(env ? static_cast<float>(env->SurfaceOf(mat->name)) : 0.0f, 0.0f);
            }
        }
    }

    void DrawSky(const Camera& camera, const Environment& env, float aspect) {
        const Transform& t = camera.gameObject().transform();
        const float h = std::tan(camera.fieldOfView * kDeg2Rad * 0.5f);
        const Vector3 right = t.right() * (h * aspect), up = t.up() * h, forward = t.forward();
        glUseProgram(skyProgram);
        glUniform3f(uSkyRight, right.x, right.y, right.z);
        glUniform3f(uSkyUp, up.x, up.y, up.z);
        glUniform3f(uSkyForward, forward.x, forward.y, forward.z);
        glUniform3f(uSkyTop, env.skyTop.r, env.skyTop.g, env.skyTop.b);
        glUniform3f(uSkyHorizon, env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b);
        // At the far plane, after the opaque shapes: only what they left empty is shaded.
        glDepthMask(GL_FALSE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++draws;
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
    }
};

GlRenderer::GlRenderer(std::filesystem::path textureFolder) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.textureFolder = std::move(textureFolder);
    // The plain variant at once: ready() tells whether the world can be drawn at all.
    m.variants[0] = BuildWorldProgram(0);
    glGenVertexArrays(1, &m.emptyVao);
    m.shapes[static_cast<int>(MeshShape::Box)] = Upload(TaperedBox(1.0f));
    m.shapes[static_cast<int>(MeshShape::Cylinder)] = Upload(Cylinder(24));
    m.shapes[static_cast<int>(MeshShape::Plane)] = Upload(Plane());
    m.shapes[static_cast<int>(MeshShape::Sphere)] = Upload(Sphere(12, 20));
    m.shapes[static_cast<int>(MeshShape::TaperedBox)] = Upload(TaperedBox(0.7f));
}

GlRenderer::~GlRenderer() {
    Impl& m = *impl_;
    for (GpuMesh& g : m.shapes)
        Free(g);
    for (auto& [key, g] : m.tapered)
        Free(g);
    glDeleteTextures(kSurfaceCount, m.surfaces);
    m.shadowMap.reset();
    glDeleteVertexArrays(1, &m.emptyVao);
    glDeleteProgram(m.skyProgram);
    glDeleteProgram(m.depthProgram);
    for (WorldProgram& p : m.variants)
        glDeleteProgram(p.id);
}

bool GlRenderer::ready() const {
    return impl_->variants[0].id != 0;
}

int GlRenderer::drawCount() const {
    return impl_->draws;
}

int GlRenderer::shadowDrawCount() const {
    return impl_->shadowDraws;
}

long GlRenderer::pictureCopies() const {
    return impl_->picture.copies();
}

void GlRenderer::Clear(int width, int height, Color fallback) {
    impl_->draws = 0;
    impl_->lastKeyValid = false;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(fallback.r, fallback.g, fallback.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::Draw(const World& world, int width, int height, Color fallback) {
    Impl& m = *impl_;
    m.draws = 0;
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    m.target = static_cast<GLuint>(target);
    const Camera* camera = Camera::MainIn(world);
    const Color clear = camera ? camera->backgroundColor : fallback;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const auto clearScreen = [&] {
        glClearColor(clear.r, clear.g, clear.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };
    if (!camera || !ready() || width <= 0 || height <= 0) {
        clearScreen();
        m.lastKeyValid = false;
        return;
    }
    ++m.frame;

    const Transform& ct = camera->gameObject().transform();
    const Vector3 eye = ct.position();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Matrix4 view = Matrix4::View(eye, ct.rotation());
    const Matrix4 viewProjection =
        Matrix4::Perspective(camera->fieldOfView, aspect, camera->nearClipPlane,
                             camera->farClipPlane) *
        view;
    const float tanY = std::tan(camera->fieldOfView * kDeg2Rad * 0.5f), tanX = tanY * aspect;
    // Whether a shape's bounds can reach the view (the sides of its frustum, its near and far
    // planes); what cannot is not drawn.
    const auto inView = [&](const DrawItem& item) {
        const Vector3 at =
            view.Project(Vector3(item.model.at(0, 3), item.model.at(1, 3), item.model.at(2, 3)));
        const float r = BoundingRadius(item.model), depth = -at.z;
        if (depth + r < camera->nearClipPlane || depth - r > camera->farClipPlane) return false;
        const float slack = r * 1.5f;  // the sides lean: a sphere reaches them sooner
        return std::abs(at.x) <= depth * tanX + slack && std::abs(at.y) <= depth * tanY + slack;
    };

    // Without a light the scene is lit from above and a little in front, so it is never black.
    const Light* light = Light::MainIn(world);
    const Light fallbackLight;
    const Light& l = light ? *light : fallbackLight;
    const Vector3 toLight = light ? -light->direction() : Vector3(0.3f, 0.9f, -0.3f).normalized();
    const Environment* env = Environment::MainIn(world);
    if (env && (env->shadows || env->sky) && !m.looksTried) m.BuildLookPrograms();

    m.Collect(world, eye, env);

    const bool shadows = env && env->shadows && light && m.depthProgram;
    const bool fogged = env && env->fogEnd > env->fogStart;
    FrameUniforms& f = m.frameUniforms;
    f.viewProjection = viewProjection;
    f.toLight = toLight;
    f.lightColor = Vector3(l.color.r, l.color.g, l.color.b) * l.intensity;
    f.ambientSky = Vector3(l.ambientSky.r, l.ambientSky.g, l.ambientSky.b);
    f.ambientGround = Vector3(l.ambientGround.r, l.ambientGround.g, l.ambientGround.b);
    f.camera = eye;
    f.cameraForward = ct.forward();

    // A world drawn just as in the frames before is copied from their picture. A multisampled
    // framebuffer takes no copy: it is drawn every frame.
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    const bool reusable = m.reusePictures && samples == 0;
    if (reusable) {
        m.BuildKey(viewProjection, clear, f, env, shadows, fogged);
        if (m.picture.Shows(m.key, width, height)) {
            m.picture.CopyTo(m.target);
            m.picture.CountCopy();
            m.draws = m.pictureDraws;
            std::swap(m.key, m.lastKey);
            m.lastKeyValid = true;
            return;
        }
    }
    // The second frame in a row drawn from the same numbers is drawn into the picture, kept
    // for the frames after it.
    const GLuint screen = m.target;
    const bool keep =
        reusable && m.lastKeyValid && m.key.Matches(m.lastKey) && m.picture.Begin(width, height);
    if (keep) {
        GLint into = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &into);
        m.target = static_cast<GLuint>(into);
    } else {
        m.picture.Drop();
    }
    clearScreen();

    // One shadow pass, from the main light only.
    Matrix4 sunViewProjection;
    if (shadows) {
        if (!m.shadowMap) m.shadowMap = std::make_unique<ShadowMap>(kShadowTexels);
        if (m.shadowMap->ready()) {
            const Vector3 focus = ShadowFocus(eye, ct.forward(), env->shadowDistance);
            sunViewProjection =
                SunViewProjection(light->gameObject().transform().rotation(), focus,
                                  env->shadowDistance * 0.5f, m.shadowMap->texels(), 80.0f);
            m.MarkCasters(sunViewProjection, env->shadowDistance * 0.5f);
            if (m.ShadowMoved(sunViewProjection)) {
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GL_LESS);
                m.DrawShadowCasters(sunViewProjection);
                glViewport(0, 0, width, height);
            }
        }
    }
    const bool shadowed = shadows && m.shadowMap && m.shadowMap->ready();
    if (!shadowed) {
        m.shadowDraws = 0;
        m.shadowValid = false;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view mirrors z (engine/render/Matrix.h)
    glDisable(GL_BLEND);
    f.sunViewProjection = sunViewProjection;
    f.shadowStrength = shadowed ? env->shadowStrength : 0.0f;
    f.shadowTexel = shadowed ? 1.0f / static_cast<float>(m.shadowMap->texels()) : 0.0f;
    if (fogged) {
        f.fogColor = Vector3(env->fogColor.r, env->fogColor.g, env->fogColor.b);
        f.fogStart = env->fogStart;
        f.fogEnd = env->fogEnd;
    }
    if (shadowed) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, m.shadowMap->texture());
        glActiveTexture(GL_TEXTURE0);
    }
    const int frameVariant = (shadowed ? kShadowed : 0) | (fogged ? kFogged : 0);
    const WorldProgram* program = m.Use(0);
    int variantInUse = 0;

    // The standing shapes first, a draw a look.
    for (const StaticBatches::Batch& batch : m.statics.batches()) {
        const GLuint texture = m.SurfaceTexture(batch.look.surface);
        const int variant = frameVariant | (texture ? kTextured : 0);
        if (variant != variantInUse) {
            if (const WorldProgram* wanted = m.Use(variant)) {
                program = wanted;
                variantInUse = variant;
            }
        }
        const Matrix4 identity;
        glUniformMatrix4fv(program->uModel, 1, GL_FALSE, identity.m.data());
        glUniformMatrix3fv(program->uNormalMatrix, 1, GL_FALSE, NormalMatrix(identity).data());
        if (texture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glUniform1f(program->uSurfaceMetres, SurfaceMetres(batch.look.surface));
        }
        const Color c = batch.look.color, e = batch.look.emission;
        glUniform4f(program->uColor, c.r, c.g, c.b, c.a);
        glUniform3f(program->uEmission, e.r, e.g, e.b);
        glBindVertexArray(batch.mesh.vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.mesh.parts[0].second),
                       GL_UNSIGNED_INT, nullptr);
        ++m.draws;
    }
    GLuint boundSurface = 0;
    bool blending = false;
    bool overlaid = false;
    bool sky = !(env && env->sky && m.skyProgram);  // drawn already, or not at all
    for (const DrawItem& item : m.items) {
        if (item.batched || !inView(item)) continue;
        if (item.transparent && !sky) {
            m.DrawSky(*camera, *env, aspect);
            sky = true;
            glUseProgram(program->id);
            glEnable(GL_DEPTH_TEST);
        }
        if (item.transparent && !blending) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            blending = true;
        }
        if (item.overlay && !overlaid) {
            glDisable(GL_DEPTH_TEST);
            overlaid = true;
        }
        const GpuMesh& mesh = m.MeshFor(*item.renderer);
        glBindVertexArray(mesh.vao);
        for (size_t p = 0; p < mesh.parts.size(); ++p) {
            const Material* mat = item.renderer->PartMaterial(static_cast<int>(p));
            const Color c = mat ? mat->color : Color(0.8f, 0.8f, 0.8f);
            Color e = mat ? mat->emission : Color(0, 0, 0, 0);
            if (item.glowing) e = Color(c.r * 0.9f, c.g * 0.9f, c.b * 0.9f);
            const Surface surface = env && mat ? env->SurfaceOf(mat->name) : Surface::Flat;
            const GLuint texture = m.SurfaceTexture(surface);
            const int variant = frameVariant | (texture ? kTextured : 0);
            const bool switched = variant != variantInUse || p == 0;
            if (variant != variantInUse) {
                // A variant that does not build draws with the one in use.
                if (const WorldProgram* wanted = m.Use(variant)) {
                    program = wanted;
                    variantInUse = variant;
                } else {
                    glUseProgram(program->id);
                }
            }
            if (switched) {
                glUniformMatrix4fv(program->uModel, 1, GL_FALSE, item.model.m.data());
                glUniformMatrix3fv(program->uNormalMatrix, 1, GL_FALSE,
                                   NormalMatrix(item.model).data());
            }
            if (texture && texture != boundSurface) {
                glBindTexture(GL_TEXTURE_2D, texture);
                boundSurface = texture;
            }
            if (texture) glUniform1f(program->uSurfaceMetres, SurfaceMetres(surface));
            glUniform4f(program->uColor, c.r, c.g, c.b, c.a);
            glUniform3f(program->uEmission, e.r, e.g, e.b);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.parts[p].second),
                           GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(mesh.parts[p].first * sizeof(unsigned)));
            ++m.draws;
        }
    }
    if (!sky) m.DrawSky(*camera, *env, aspect);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    if (keep) {
        m.picture.Finish(m.key);
        m.pictureDraws = m.draws;
        m.target = screen;
        m.picture.CopyTo(screen);
    }
    if (reusable) {
        std::swap(m.key, m.lastKey);
        m.lastKeyValid = true;
    } else {
        m.lastKeyValid = false;
    }
}

}  // namespace engine::render
