/*
 * Prepares the sun's view of the scene and the depth texture it is drawn into. ShadowFocus picks
 * the point the shadows should centre on, SunViewProjection turns that point and the sun's
 * rotation into a matrix, and after ShadowMap::Begin the casters are drawn with it. The texel
 * count given to SunViewProjection has to match the map's, or the snapping no longer falls on its
 * texels.
 */
#include "render/ShadowMap.h"

#include <epoxy/gl.h>

#include <cmath>

#include "engine/Log.h"

namespace engine::render {

Matrix4 SunViewProjection(Quaternion rotation, Vector3 focus, float halfSide, int texels,
                          float depth) {
    // The view sits at the world's origin, not at the focus, so a fixed point keeps its
    // light-space position while the focus moves. The snapping below depends on that.
    const Matrix4 view = Matrix4::View(Vector3::zero(), rotation);
    const Vector3 c = view.Project(focus);
    const float texel = 2.0f * halfSide / static_cast<float>(texels);
    // With halfSide 32 and 1024 texels a texel is 0.0625 m, so c.x = 10.1 snaps down to 10.0625.
    const float cx = std::floor(c.x / texel) * texel, cy = std::floor(c.y / texel) * texel;
    const float l = cx - halfSide, r = cx + halfSide, b = cy - halfSide, t = cy + halfSide;
    // The view looks along -z, so the focus lies -c.z ahead: c.z = -5 with depth 50 gives n = -45
    // and f = 55. A negative near plane is fine in an orthographic projection.
    const float n = -c.z - depth, f = -c.z + depth;
    // Only six entries are written, so the default Matrix4 has to be the identity for the last row
    // to keep w at 1.
    Matrix4 ortho;
    ortho.at(0, 0) = 2.0f / (r - l);
    ortho.at(1, 1) = 2.0f / (t - b);
    ortho.at(2, 2) = -2.0f / (f - n);
    ortho.at(0, 3) = -(r + l) / (r - l);
    ortho.at(1, 3) = -(t + b) / (t - b);
    ortho.at(2, 3) = -(f + n) / (f - n);
    return ortho * view;
}

Vector3 ShadowFocus(Vector3 position, Vector3 forward, float reach) {
    // A view that is level or rising never meets the ground ahead, and the margin keeps the
    // division away from 0.
    if (forward.y < -1e-3f) {
        const float along = -position.y / forward.y;
        // From (0, 10, 0) along (0, -0.6, 0.8) the ground is 16.7 away: with a reach of 40 the
        // focus is about (0, 0, 13.3), with a reach of 10 it is (0, 7, 4). A camera below the
        // ground looking down gives a negative distance and also takes the midpoint.
        if (along >= 0.0f && along <= reach) return position + forward * along;
    }
    return position + forward * (reach * 0.5f);
}

ShadowMap::ShadowMap(int texels) : texels_(texels) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, texels, texels, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Linear filtering with comparison gives each lookup a 2x2 filtered result.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float lit[4] = {1, 1, 1, 1};  // beyond the square nothing is shadowed
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, lit);
    // A lookup compares its reference depth with the stored one and gives 1 (lit) when it is no
    // farther. The border's depth of 1 therefore passes every reference up to 1.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // There is no colour attachment, so colour drawing and reading are turned off; GL 3.3 may
    // otherwise call the framebuffer incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    ready_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ready_) Log::Warning("renderer: no shadow map framebuffer; scenes draw without shadows");
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

// Leaves its framebuffer and viewport set, so the caller has to put back its own after drawing the
// casters.
void ShadowMap::Begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, texels_, texels_);
    // glClear obeys the depth mask: if an earlier pass left it off, the old depths would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine::render
