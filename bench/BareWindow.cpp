// BareWindow: the yardstick of the window figures. Plain SDL2 + OpenGL 3.3 core + libepoxy, no
// engine: opens a window of the size the game opens (a 1080 x 2340 screen fitted to the
// desktop, as engine::FitToDesktop does), draws one lit cube turning, and prints the same
// timings line as `parking --timings`. See bench/window.sh.
//
//   bare_window [--frames N] [--no-vsync]
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat3 uNormal;
out vec3 vNormal;
void main() { vNormal = uNormal * aNormal; gl_Position = uMvp * vec4(aPosition, 1.0); }
)";

// The light has a fixed direction in eye space, so the shading changes as the cube turns. A face
// turned away keeps 0.35 of its colour, and one facing the light gets 0.35 + 0.65 = 1.
constexpr const char* kFragment = R"(#version 330 core
in vec3 vNormal;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float d = max(dot(n, normalize(vec3(0.3, 0.9, 0.4))), 0.0);
    fragColor = vec4(vec3(0.84, 0.12, 0.1) * (0.35 + 0.65 * d), 1.0);
}
)";

// The null length array makes GL read the source up to its terminating zero.
GLuint Shader(GLenum type, const char* source) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

// Column-major 4x4 helpers: just what one turning cube needs.
void Multiply(const float* a, const float* b, float* out) {
    // Forms a * b, so b acts on a vertex first. The result is written while both inputs are still
    // being read, so out must not overlap either.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = s;
        }
}

}  // namespace

int main(int argc, char** argv) {
    // Taken before SDL starts, so the first-frame figure includes opening the window, creating the
    // context and building the shaders.
    const auto start = Clock::now();
    // Zero or less means no limit: the loop then runs until the window is closed.
    long frames = 0;
    bool vsync = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atol(argv[++i]);
        if (std::strcmp(argv[i], "--no-vsync") == 0) vsync = false;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    // The context attributes take effect only if set before the window is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Rect usable{0, 0, 0, 0};
    SDL_GetDisplayUsableBounds(0, &usable);
    // Scales down only, leaving 64 units free each way. A usable area of 1920 x 1234 gives min(1,
    // 1.72, 0.5) = 0.5, hence a 540 x 1170 window.
    const double fit = std::min({1.0, (usable.w - 64) / 1080.0, (usable.h - 64) / 2340.0});
    const int w = static_cast<int>(1080 * fit), h = static_cast<int>(2340 * fit);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                          h, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!window || !context) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);

    const GLuint program = glCreateProgram();
    glAttachShader(program, Shader(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, Shader(GL_FRAGMENT_SHADER, kFragment));
    glLinkProgram(program);
    std::vector<float> v;  // position, normal
    const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& f : n) {
        // Rotating the normal's components gives two axes across the face. For (1, 0, 0) they are
        // (0, 0, 1) and (0, 1, 0), so corner (-1, -1) lands at (0.5, -0.5, -0.5). Opposite faces
        // wind opposite ways seen from outside, so turning on face culling would drop half of
        // them.
        const float u[3] = {f[1], f[2], f[0]}, t[3] = {f[2], f[0], f[1]};
        const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            for (int k = 0; k < 3; ++k)
                v.push_back(0.5f * (f[k] + c[0] * u[k] + c[1] * t[k]));
            v.insert(v.end(), {f[0], f[1], f[2]});
        }
    }
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Each attribute records the buffer bound at this call. A vertex is six floats, with the
    // normal starting after the first three.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnable(GL_DEPTH_TEST);
    const GLint uMvp = glGetUniformLocation(program, "uMvp");
    const GLint uNormal = glGetUniformLocation(program, "uNormal");

    double firstFrame = -1;
    std::vector<double> times;
    auto last = start;
    bool running = true;
    for (long frame = 0; running && (frames <= 0 || frame < frames); ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            running = running && e.type != SDL_QUIT;
        int dw = w, dh = h;
        // On a high-density display the drawable can have more pixels than the window's size
        // suggests, so the viewport and aspect follow it every frame.
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        glViewport(0, 0, dw, dh);
        glClearColor(0.55f, 0.72f, 0.88f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The angle follows the frame number, not time: a full turn takes about 314 frames at any
        // speed.
        const float a = static_cast<float>(frame) * 0.02f, c = std::cos(a), s = std::sin(a);
        // A turn about y, then a move 4 units in front of the eye. With no scaling, the same
        // rotation also serves for the normals.
        const float model[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, -4, 1};
        // 0.5236 radians is half of a 60 degree vertical field of view; the depth terms below put
        // the planes at about 0.1 and 100.
        const float f = 1.0f / std::tan(0.5236f), aspect = static_cast<float>(dw) / dh;
        const float proj[16] = {f / aspect, 0, 0,       0,  0, f, 0,        0,
                                0,          0, -1.002f, -1, 0, 0, -0.2002f, 0};
        float mvp[16];
        Multiply(proj, model, mvp);
        const float normal[9] = {c, 0, -s, 0, 1, 0, s, 0, c};
        glUseProgram(program);
        glUniformMatrix4fv(uMvp, 1, GL_FALSE, mvp);
        glUniformMatrix3fv(uNormal, 1, GL_FALSE, normal);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, 36);
        SDL_GL_SwapWindow(window);
        const auto now = Clock::now();
        if (firstFrame < 0) firstFrame = std::chrono::duration<double>(now - start).count();
        times.push_back(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    double median = 0;
    if (times.size() > 1) {
        // The first entry runs from program start, so it would distort the median. After 300
        // frames, 299 times remain and that is the count printed; a single frame leaves the median
        // at 0.
        times.erase(times.begin());
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        median = times[times.size() / 2];
    }
    std::printf("timings: first frame %.1f ms after start, median frame %.3f ms over %zu frames\n",
                firstFrame * 1000.0, median * 1000.0, times.size());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
