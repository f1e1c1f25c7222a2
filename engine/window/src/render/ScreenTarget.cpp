/*
 * Keeps an offscreen framebuffer, a colour texture plus a depth buffer, at the size last asked
 * for. Bind creates the GL objects on first use, gives them new storage when the size changes and
 * then binds the framebuffer for drawing. The vertex shader here serves the passes that draw such
 * a texture back over the whole screen.
 */
#include "render/ScreenTarget.h"

#include <epoxy/gl.h>

namespace engine::render {

// The corners are (-1, -1), (3, -1) and (-1, 3). The long side passes through (1, 1), so the
// triangle just covers the screen's square and the rest is clipped.
const char* const kScreenTriangleVertexShader = R"(#version 330 core
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

ScreenTarget::~ScreenTarget() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteTextures(1, &texture_);
}

bool ScreenTarget::Bind(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (!framebuffer_) {
        glGenTextures(1, &texture_);
        glGenRenderbuffers(1, &depth_);
        glGenFramebuffers(1, &framebuffer_);
    }
    // The stored size starts at 0 x 0, which the check above refuses, so the first Bind that gets
    // here allocates.
    if (width != width_ || height != height_) {
        const GLint filter = sampling_ == Sampling::Linear ? GL_LINEAR : GL_NEAREST;
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // The default minifying filter expects mipmaps, and without them the texture would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Recorded even when the framebuffer is incomplete: the same size then fails at once
        // through complete_, and only a new size tries again.
        width_ = width;
        height_ = height;
    }
    if (!complete_) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

}  // namespace engine::render
