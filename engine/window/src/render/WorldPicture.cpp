#include "render/WorldPicture.h"

#include <epoxy/gl.h>

#include <cmath>

#include "render/GlRenderer.h"

namespace engine::render {

namespace {

// One triangle over the screen that reads the picture pixel for pixel. Drawn, not blitted: a
// software rasteriser copies a blit only after waiting for all the drawing before it.
constexpr const char* kCopyVertexShader = R"(#version 330 core
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";
constexpr const char* kCopyFragmentShader = R"(#version 330 core
uniform sampler2D uPicture;
out vec4 fragColor;
void main() { fragColor = texelFetch(uPicture, ivec2(gl_FragCoord.xy), 0); }
)";

}  // namespace

bool PictureKey::Matches(const PictureKey& other) const {
    if (values.size() != other.values.size()) return false;
    for (size_t i = 0; i < values.size(); ++i) {
        if (!(std::abs(values[i] - other.values[i]) <= slack[i])) return false;
    }
    return true;
}

WorldPicture::~WorldPicture() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteTextures(1, &texture_);
}

bool WorldPicture::Shows(const PictureKey& key, int width, int height) const {
    return kept_ && width == width_ && height == height_ && key_.Matches(key);
}

void WorldPicture::CopyTo(unsigned target) const {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

bool WorldPicture::Begin(int width, int height) {
    if (!program_) {
        program_ = BuildProgram("picture", kCopyVertexShader, kCopyFragmentShader);
        if (!program_) return false;
        glGenVertexArrays(1, &vao_);
        glGenTextures(1, &texture_);
        glGenRenderbuffers(1, &depth_);
        glGenFramebuffers(1, &framebuffer_);
    }
    kept_ = false;
    if (width != width_ || height != height_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        width_ = width;
        height_ = height;
    }
    if (!complete_) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

void WorldPicture::Finish(const PictureKey& key) {
    key_.values.assign(key.values.begin(), key.values.end());
    key_.slack.assign(key.slack.begin(), key.slack.end());
    kept_ = true;
}

}  // namespace engine::render
