/*
 * Smooths the world's picture in one full-screen pass. Begin redirects drawing into an offscreen
 * target, the caller draws the world, and Finish runs the FXAA shader over that target's texture
 * into the window. Finish belongs only after a Begin that returned true, as it takes its size and
 * texture from the target bound there. When the program or the target cannot be made, Begin
 * returns false and the frame goes straight to the window.
 */
#include "render/PostAa.h"

#include <epoxy/gl.h>

#include "engine/Log.h"
#include "render/GlRenderer.h"
#include "render/ScreenTarget.h"

namespace engine::render {

namespace {

// FXAA: the luma of the pixel and its four diagonal neighbours tells whether an edge crosses
// it and which way it runs; across an edge two or four samples along it are averaged, the two
// nearer ones alone when the wider four reach past the neighbourhood's range (a thin line).
constexpr const char* kFragmentShader = R"(#version 330 core
uniform sampler2D uFrame;
uniform vec2 uTexel;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec2 uv = gl_FragCoord.xy * uTexel;
    vec3 m = texture(uFrame, uv).rgb;
    float lNW = luma(texture(uFrame, uv + vec2(-1.0, -1.0) * uTexel).rgb);
    float lNE = luma(texture(uFrame, uv + vec2(1.0, -1.0) * uTexel).rgb);
    float lSW = luma(texture(uFrame, uv + vec2(-1.0, 1.0) * uTexel).rgb);
    float lSE = luma(texture(uFrame, uv + vec2(1.0, 1.0) * uTexel).rgb);
    float lM = luma(m);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    if (lMax - lMin < max(0.0312, lMax * 0.125)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uFrame, uv + dir * (1.0 / 3.0 - 0.5)).rgb +
                    texture(uFrame, uv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uFrame, uv - dir * 0.5).rgb +
                               texture(uFrame, uv + dir * 0.5).rgb);
    float lB = luma(b);
    fragColor = vec4((lB < lMin || lB > lMax) ? a : b, 1.0);
}
)";

}  // namespace

PostAa::PostAa() {
    program_ = BuildProgram("anti-aliasing", kScreenTriangleVertexShader, kFragmentShader);
    // A zero program_ makes every Begin return false; the destructor still works, since GL ignores
    // zero names.
    if (!program_) return;
    uTexel_ = glGetUniformLocation(program_, "uTexel");
    glUseProgram(program_);
    // The sampler setting stays with the program, so once is enough; unit 0 matches the
    // GL_TEXTURE0 that Finish binds to.
    glUniform1i(glGetUniformLocation(program_, "uFrame"), 0);
    glUseProgram(0);
    // Has no attributes: the core profile wants a vertex array bound for any draw, and the vertex
    // shader makes its corners from gl_VertexID.
    glGenVertexArrays(1, &vao_);
}

PostAa::~PostAa() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

// Sets no viewport, so the caller has to fit it to the target.
bool PostAa::Begin(int width, int height) {
    if (!program_ || width <= 0 || height <= 0) return false;
    if (target_.Bind(width, height)) {
        // Success re-arms the warning: a run of failing frames logs once, and a later run logs
        // again.
        warned_ = false;
        return true;
    }
    if (!warned_) Log::Warning("renderer: no offscreen target; drawn without anti-aliasing");
    warned_ = true;
    return false;
}

void PostAa::Finish() {
    // Leaving the target first matters, because sampling a texture that is attached to the
    // framebuffer being drawn to is undefined.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, target_.width(), target_.height());
    // The triangle must replace every pixel, so whatever could reject or mix it is turned off.
    // None of this is restored; the next pass sets what it needs.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(program_);
    // One pixel's step in texture coordinates, 1/1280 by 1/720 for a 1280 x 720 target. The shader
    // also multiplies gl_FragCoord by it to find its own pixel.
    glUniform2f(uTexel_, 1.0f / static_cast<float>(target_.width()),
                1.0f / static_cast<float>(target_.height()));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target_.texture());
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine::render
