/*
 * Keeps one rendered picture of the world with the key it was drawn from, and redraws it through a
 * full-screen triangle. Begin must succeed before the drawing, and Finish then stores the key that
 * Shows compares; CopyTo relies on the program and vertex array that Begin builds on first use.
 */
#include "render/WorldPicture.h"

#include <epoxy/gl.h>

#include <cmath>

#include "render/GlRenderer.h"
#include "render/ScreenTarget.h"

namespace engine::render {

namespace {

// One triangle over the screen that reads the picture pixel for pixel. Drawn, not blitted: a
// software rasteriser copies a blit only after waiting for all the drawing before it.
constexpr const char* kCopyFragmentShader = R"(#version 330 core
uniform sampler2D uPicture;
out vec4 fragColor;
void main() { fragColor = texelFetch(uPicture, ivec2(gl_FragCoord.xy), 0); }
)";

}  // namespace

bool PictureKey::Matches(const PictureKey& other) const {
    if (values.size() != other.values.size()) return false;
    for (size_t i = 0; i < values.size(); ++i) {
        // Written as a negated <= so that a NaN difference counts as a mismatch. This key's slack
        // decides: 1.0 against 1.25 matches with slack 0.25, not with 0.2.
        if (!(std::abs(values[i] - other.values[i]) <= slack[i])) return false;
    }
    return true;
}

WorldPicture::~WorldPicture() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

bool WorldPicture::Shows(const PictureKey& key, int width, int height) const {
    return kept_ && width == target_.width() && height == target_.height() && key_.Matches(key);
}

void WorldPicture::CopyTo(unsigned target) const {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, target_.width(), target_.height());
    // These three stay disabled on return, so later drawing must enable what it needs.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target_.texture());
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

bool WorldPicture::Begin(int width, int height) {
    if (!program_) {
        program_ = BuildProgram("picture", kScreenTriangleVertexShader, kCopyFragmentShader);
        if (!program_) return false;
        glGenVertexArrays(1, &vao_);
    }
    // Forgotten before binding, so after a failed Bind Shows stays false until the next Finish.
    kept_ = false;
    return target_.Bind(width, height);
}

void WorldPicture::Finish(const PictureKey& key) {
    // Assigning reuses the vectors' storage when the key is no longer than before.
    key_.values.assign(key.values.begin(), key.values.end());
    key_.slack.assign(key.slack.begin(), key.slack.end());
    kept_ = true;
}

}  // namespace engine::render
