#include "render/UiPainter.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Result.h"
#include "engine/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiStyle.h"
#include "engine/ui/UiSystem.h"
#include "render/GlRenderer.h"
#include "render/Icons.h"

// Only to check a font file before ImGui bakes it: ImGui asserts on data that is not a font,
// and reads past the end of a truncated one. Static, so it stays apart from ImGui's own copy.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine::render {

namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// The solid shapes' (see Impl::Solid): the colour alone, with no texture lookup to pay for.
constexpr const char* kSolidFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The font is baked at this many pixels and scaled to each text's size.
constexpr float kFontBakeSize = 40.0f;

ImU32 ToImColor(Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

Color Multiply(Color c, float rgb, float alpha = 1.0f) {
    return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * alpha};
}

ImTextureID ToTextureId(GLuint texture) {
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture));
}

GLuint UploadRgba(int width, int height, const unsigned char* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return t;
}

// Fonts larger than this are not read (the shipped one is under a megabyte).
constexpr std::streamsize kMaxFontBytes = 32 << 20;

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// Why `data` is not a font ImGui can bake (its first font, for a collection); empty when it is.
std::string FontProblem(const std::vector<unsigned char>& data) {
    if (data.size() < 12) return "too short for a font";
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || static_cast<size_t>(offset) + 12 > data.size()) {
        return "not a TrueType or OpenType font";
    }
    // Every table the directory names lies inside the file.
    const unsigned char* directory = data.data() + offset;
    const size_t tables = (size_t{directory[4]} << 8) | directory[5];
    if (static_cast<size_t>(offset) + 12 + tables * 16 > data.size()) return "truncated";
    for (size_t i = 0; i < tables; ++i) {
        const unsigned char* entry = directory + 12 + i * 16;
        const std::uint64_t start = BigEndian32(entry + 8), length = BigEndian32(entry + 12);
        if (start + length > data.size()) return "truncated";
    }
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, data.data(), offset)) return "a font without the tables text needs";
    return {};
}

// The bytes of the font file, or why it cannot be used.
Result<std::vector<unsigned char>> ReadFont(const std::filesystem::path& file) {
    using R = Result<std::vector<unsigned char>>;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return R::Error("no such file");
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > static_cast<std::uintmax_t>(kMaxFontBytes)) return R::Error("too large");
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), {});
    if (!in.eof() && !in) return R::Error("cannot be read");
    if (std::string problem = FontProblem(data); !problem.empty()) return R::Error(problem);
    return data;
}

// Adds the icons of `file` to the font last added to `atlas`; false (and a warning) when the
// file is no font to take them from.
bool MergeIcons(ImFontAtlas& atlas, const std::filesystem::path& file) {
    auto data = ReadFont(file);
    if (!data) {
        Log::Warning("renderer: cannot use the icon font " + file.string() + " (" + data.error() +
                     "); labels draw no icons");
        return false;
    }
    void* owned = ImGui::MemAlloc(data->size());
    std::memcpy(owned, data->data(), data->size());
    ImFontConfig config;
    config.MergeMode = true;
    config.PixelSnapH = true;
    config.GlyphMinAdvanceX = kFontBakeSize;  // icons keep one width, so rows of them align
    return atlas.AddFontFromMemoryTTF(owned, static_cast<int>(data->size()), kFontBakeSize * 0.9f,
                                      &config, IconGlyphRanges()) != nullptr;
}

// The colour a graphic is drawn in before the control's tint: its own, or, when it has none of
// its own (its kind's default) and its canvas has a style, the style's palette's.
Color OwnColour(const ui::Graphic& g, const ui::UiStyle* style) {
    const Color c = g.color();
    if (!style) return c;
    static const ui::UiPalette defaults;
    const ui::UiPalette& palette = style->theme.palette;
    if (dynamic_cast<const ui::Text*>(&g)) return c == defaults.text ? palette.text : c;
    const auto* image = dynamic_cast<const ui::Image*>(&g);
    if (!image || image->sprite() || !(c == defaults.surface)) return c;
    const ui::Selectable* control = g.gameObject().GetComponent<ui::Selectable>();
    return control && control->enabled() ? palette.primary : palette.surface;
}

// A label's size: its own, or the style's body size when it is left at the default.
int OwnSize(const ui::Text& text, const ui::UiStyle* style) {
    static const ui::UiTypeScale defaults;
    if (!style || text.fontSize() != defaults.body) return text.fontSize();
    return style->theme.type.body;
}

struct TextLine {
    const char* begin;
    const char* end;
    float width;
};

}  // namespace

struct UiPainter::Impl {
    ImGuiContext* context = nullptr;
    ImFont* font = nullptr;
    GLuint fontTexture = 0;
    GLuint whiteTexture = 0;
    GLuint program = 0;
    GLint uProjection = -1;
    GLuint solidProgram = 0;  // for the commands that draw with solidTexture
    GLint uSolidProjection = -1;
    GLuint solidTexture = 0;  // a white pixel: the texture the solid shapes are drawn with
    GLuint vao = 0;
    GLuint buffers[2] = {0, 0};
    struct Upload {
        std::weak_ptr<const Texture2D> texture;
        GLuint id;
    };
    std::map<const Texture2D*, Upload> textures;
    GLint maxTextureSide = 0;
    std::int64_t frames = 0;
    std::vector<TextLine> lines;        // kept for its capacity
    std::vector<ui::Canvas*> canvases;  // the same
    bool icons = false;
    // When each shown child of a root canvas first showed, and the frame it was last drawn;
    // and the frames each root canvas was drawn (a child there from the first fades not).
    struct Shown {
        double since;
        std::int64_t frame;
        float alpha = 1.0f;      // as last drawn
        double hiddenAt = -1.0;  // when it was hidden, while it fades out
    };
    std::map<const Object*, Shown> shown;
    std::map<const ui::Canvas*, std::int64_t> canvasFrames;

    // Per frame.
    ImDrawList* list = nullptr;
    int screenHeight = 0;
    const ui::UiSystem* ui = nullptr;
    const ui::Selectable* hovered = nullptr;
    const ui::Text* caretText = nullptr;
    bool caretOn = false;
    const ui::UiStyle* style = nullptr;
    double seconds = 0.0;
    // The scroll views drawn into cut what they hold to this (pixels); null outside any.
    const Rect* clip = nullptr;

    // The texture's upload; 0 for one that cannot be uploaded (said once while it lives).
    GLuint TextureFor(const TexturePtr& texture) {
        auto it = textures.find(texture.get());
        if (it != textures.end()) {
            if (it->second.texture.lock() == texture) return it->second.id;
            glDeleteTextures(1, &it->second.id);  // the address now holds another texture
            textures.erase(it);
        }
        const Texture2D& t = *texture;
        GLuint id = 0;
        if (t.width > maxTextureSide || t.height > maxTextureSide) {
            Log::Warning("renderer: a " + std::to_string(t.width) + "x" + std::to_string(t.height) +
                         " sprite texture is beyond the GPU's " + std::to_string(maxTextureSide) +
                         " pixels a side; its image draws its colour");
        } else if (t.pixels.size() !=
                   static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4) {
            Log::Warning("renderer: a " + std::to_string(t.width) + "x" + std::to_string(t.height) +
                         " sprite texture holds " + std::to_string(t.pixels.size()) +
                         " bytes, not 4 a pixel; its image draws its colour");
        } else {
            id = UploadRgba(t.width, t.height, t.pixels.data());
        }
        textures.emplace(texture.get(), Upload{texture, id});
        return id;
    }

    // Textures whose last owner let go leave the GPU.
    void SweepTextures() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.texture.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // A screen rectangle (origin bottom left) as ImGui's corners (origin top left).
    [[nodiscard]] std::pair<ImVec2, ImVec2> Corners(Rect r) const {
        const auto h = static_cast<float>(screenHeight);
        return {ImVec2(r.x, h - r.yMax()), ImVec2(r.xMax(), h - r.y)};
    }

    // A rectangle of one colour, drawn with the solid texture: ImGui gathers it with its
    // neighbours of that texture into commands that the solid program draws without a lookup.
    void Solid(ImVec2 min, ImVec2 max, ImU32 color, float rounding = 0.0f, ImDrawFlags flags = 0) {
        if (!solidProgram) {
            list->AddRectFilled(min, max, color, rounding, flags);
            return;
        }
        list->PushTextureID(ToTextureId(solidTexture));
        list->AddRectFilled(min, max, color, rounding, flags);
        list->PopTextureID();
    }

    void DrawImage(const ui::Image& image, Rect r, Color color, float rounding) {
        const auto [min, max] = Corners(r);
        const SpritePtr& sprite = image.sprite();
        if (!sprite || !sprite->texture || sprite->texture->width <= 0 ||
            sprite->texture->height <= 0) {
            Solid(min, max, ToImColor(color), rounding);
            return;
        }
        // A sprite's rectangle counts its rows from the bottom of the texture; the texture's
        // rows are stored from the top.
        const Texture2D& t = *sprite->texture;
        const auto w = static_cast<float>(t.width), h = static_cast<float>(t.height);
        const Rect s =
            sprite->rect.width > 0 && sprite->rect.height > 0 ? sprite->rect : Rect(0, 0, w, h);
        const ImVec2 uvMin(s.x / w, 1.0f - s.yMax() / h);
        const ImVec2 uvMax(s.xMax() / w, 1.0f - s.y / h);
        const GLuint id = TextureFor(sprite->texture);
        if (id == 0) {
            Solid(min, max, ToImColor(color), rounding);
            return;
        }
        if (rounding > 0.0f) {
            list->AddImageRounded(ToTextureId(id), min, max, uvMin, uvMax, ToImColor(color),
                                  rounding);
        } else {
            list->AddImage(ToTextureId(id), min, max, uvMin, uvMax, ToImColor(color));
        }
    }

    void DrawText(const ui::Text& text, Rect r, Color color, float scale) {
        const float size = static_cast<float>(OwnSize(text, style)) * scale;
        if (size <= 0.5f) return;
        const std::string& s = text.text();
        const float fontScale = size / font->FontSize;
        lines.clear();
        const char* p = s.data();
        const char* end = s.data() + s.size();
        while (true) {
            const char* lineEnd = p;
            while (lineEnd < end && *lineEnd != '\n')
                ++lineEnd;
            // Wrap to the rectangle's width at word boundaries.
            while (p < lineEnd) {
                const char* wrap = font->CalcWordWrapPositionA(fontScale, p, lineEnd, r.width);
                if (wrap >= lineEnd) break;
                if (wrap == p) ++wrap;  // a word wider than the rectangle: cut it
                lines.push_back({p, wrap, 0.0f});
                p = wrap;
                while (p < lineEnd && *p == ' ')
                    ++p;
            }
            lines.push_back({p, lineEnd, 0.0f});
            if (lineEnd >= end) break;
            p = lineEnd + 1;
        }
        for (TextLine& l : lines)
            l.width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, l.begin, l.end).x;

        const auto [min, max] = Corners(r);
        const float total = size * static_cast<float>(lines.size());
        const int anchor = static_cast<int>(text.alignment());
        const int column = anchor % 3;  // left, centre, right
        const int row = anchor / 3;     // upper, middle, lower
        float y = row == 0 ? min.y : (row == 1 ? (min.y + max.y - total) * 0.5f : max.y - total);
        const ImU32 col = ToImColor(color);
        float caretX = min.x;
        for (const TextLine& l : lines) {
            const float x =
                column == 0 ? min.x
                            : (column == 1 ? (min.x + max.x - l.width) * 0.5f : max.x - l.width);
            if (l.end > l.begin) list->AddText(font, size, ImVec2(x, y), col, l.begin, l.end);
            caretX = x + l.width;
            y += size;
        }
        if (&text == caretText && caretOn) {
            const float top = y - size;
            const float thick = std::max(1.0f, size / 14.0f);
            list->AddRectFilled(ImVec2(caretX + thick * 0.5f, top),
                                ImVec2(caretX + thick * 1.5f, top + size), col);
        }
    }

    // The tint of a graphic on a control's own object.
    [[nodiscard]] Color Tinted(const Object& object, Color c) const {
        const ui::Selectable* control = object.GetComponent<ui::Selectable>();
        if (!control || !control->enabled()) return c;
        if (!control->interactable()) return Multiply(c, 0.78f, 0.5f);
        if (ui->IsPressed(*control)) return Multiply(c, 0.78f);
        if (control == hovered) return Multiply(c, 0.96f);
        return c;
    }

    // The control on the object, when the style finishes it.
    [[nodiscard]] const ui::Selectable* StyledControl(const Object& object) const {
        if (!style) return nullptr;
        const ui::Selectable* control = object.GetComponent<ui::Selectable>();
        return control && control->enabled() ? control : nullptr;
    }

    // Lays out and draws the active subtree of `object` in one pass: each rectangle from its
    // parent's (canvas units), the object's graphic before its children's, each colour's alpha
    // times `alpha`. The subtree of `fading` was just hidden: it is drawn as its objects' own
    // switches have it, while it fades out.
    void DrawTree(const Object& object, Rect parent, float scale, float alpha,
                  const Object* fading = nullptr) {
        const bool drawn =
            fading ? (&object == fading || object.activeSelf()) : object.activeInHierarchy();
        if (!drawn) return;
        const auto* rt = object.GetComponent<ui::RectTransform>();
        Rect r = rt ? rt->RectIn(parent) : parent;
        const Rect placed(r.x * scale, r.y * scale, r.width * scale, r.height * scale);
        // What a scroll view has scrolled wholly out of sight is not drawn.
        if (clip && rt) {
            const Rect seen = ui::Intersection(placed, *clip);
            if (seen.width <= 0.0f || seen.height <= 0.0f) return;
        }
        const ui::Selectable* control = StyledControl(object);
        const bool held = control && ui->IsPressed(*control);
        if (held) r.y -= style->pressedOffset;
        if (const ui::Graphic* g = object.GetComponent<ui::Graphic>(); g && g->enabled()) {
            const Rect px(r.x * scale, r.y * scale, r.width * scale, r.height * scale);
            Color color = Tinted(object, OwnColour(*g, style));
            color.a *= alpha;
            const float rounding = control ? std::min(style->cornerRadius * scale,
                                                      0.5f * std::min(px.width, px.height))
                                           : 0.0f;
            if (control && !held && style->shadow > 0.0f && color.a > 0.0f) {
                const float drop = std::max(1.0f, 0.04f * px.height);
                // Under a control of one opaque colour only the strip along its lower edge
                // shows: the rest of the shadow is not drawn, for it costs a software
                // rasteriser as much as the control.
                const auto* plain = dynamic_cast<const ui::Image*>(g);
                const bool covered = plain && !plain->sprite() && color.a >= 1.0f;
                const float height =
                    covered ? std::min(px.height, rounding + 2.0f * drop) : px.height;
                const auto [min, max] = Corners(Rect(px.x, px.y - drop, px.width, height));
                Solid(min, max, ToImColor(Color(0, 0, 0, style->shadow * color.a * 0.6f)), rounding,
                      covered ? ImDrawFlags_RoundCornersBottom : 0);
            }
            if (const auto* image = dynamic_cast<const ui::Image*>(g)) {
                DrawImage(*image, px, color, rounding);
            } else if (const auto* text = dynamic_cast<const ui::Text*>(g)) {
                DrawText(*text, px, color, scale);
            } else {
                const auto [min, max] = Corners(px);
                Solid(min, max, ToImColor(color), rounding);
            }
        }
        const Transform& t = object.transform();
        const auto* view = t.childCount() > 0 && ui::ScrollView::alive() > 0
                               ? object.GetComponent<ui::ScrollView>()
                               : nullptr;
        if (!view || !view->enabled()) {
            for (size_t i = 0; i < t.childCount(); ++i)
                DrawTree(t.GetChild(i).gameObject(), r, scale, alpha, fading);
            return;
        }
        const Rect* outer = clip;
        const Rect inner = outer ? ui::Intersection(placed, *outer) : placed;
        clip = &inner;
        const auto [min, max] = Corners(inner);
        list->PushClipRect(min, max, true);
        for (size_t i = 0; i < t.childCount(); ++i)
            DrawTree(t.GetChild(i).gameObject(), r, scale, alpha, fading);
        list->PopClipRect();
        clip = outer;
    }

    // How far a child of a root canvas has faded in, or, just hidden, how much of it is still
    // to fade out (0: not drawn): 1 without a fading style and for what the canvas showed
    // from its first frame.
    float FadeOf(const Object& child, bool canvasIsNew) {
        const double fade = style && style->fadeSeconds > 0.0f ? style->fadeSeconds : 0.0;
        auto it = shown.find(&child);
        if (!child.activeInHierarchy()) {
            if (it == shown.end() || fade <= 0.0) return 0.0f;
            Shown& s = it->second;
            if (s.hiddenAt < 0.0) s.hiddenAt = seconds;
            const double left = s.alpha * (1.0 - (seconds - s.hiddenAt) / fade);
            if (left <= 0.0) return 0.0f;  // gone: forgotten at the end of the frame
            s.frame = frames;
            return static_cast<float>(left);
        }
        if (it == shown.end()) {
            const double since = canvasIsNew ? -1e9 : seconds;
            it = shown.emplace(&child, Shown{since, frames, 1.0f, -1.0}).first;
        }
        Shown& s = it->second;
        if (s.hiddenAt >= 0.0) {  // shown again while fading out: in again from here
            s.since = seconds - s.alpha * fade;
            s.hiddenAt = -1.0;
        }
        s.frame = frames;
        s.alpha = fade > 0.0 ? static_cast<float>(std::clamp((seconds - s.since) / fade, 0.0, 1.0))
                             : 1.0f;
        return s.alpha;
    }

    // Forgets what was not drawn this frame, so it fades in again when it shows again.
    void ForgetHidden() {
        std::erase_if(shown, [this](const auto& e) { return e.second.frame != frames; });
        std::erase_if(canvasFrames, [this](const auto& e) { return e.second != frames; });
    }

    void RenderDrawData(const ImDrawData& data, int width, int height) {
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        const auto w = static_cast<float>(width), h = static_cast<float>(height);
        const float projection[16] = {2.0f / w, 0, 0,  0, 0,  -2.0f / h, 0, 0,
                                      0,        0, -1, 0, -1, 1,         0, 1};
        if (solidProgram) {
            glUseProgram(solidProgram);
            glUniformMatrix4fv(uSolidProjection, 1, GL_FALSE, projection);
        }
        glUseProgram(program);
        glUniformMatrix4fv(uProjection, 1, GL_FALSE, projection);
        bool solidInUse = false;
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        for (int n = 0; n < data.CmdListsCount; ++n) {
            const ImDrawList& cmds = *data.CmdLists[n];
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(cmds.VtxBuffer.Size) *
                             static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                         cmds.VtxBuffer.Data, GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(cmds.IdxBuffer.Size) *
                             static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                         cmds.IdxBuffer.Data, GL_STREAM_DRAW);
            for (const ImDrawCmd& cmd : cmds.CmdBuffer) {
                if (cmd.ElemCount == 0) continue;
                const ImVec4 clip = cmd.ClipRect;
                if (clip.z <= clip.x || clip.w <= clip.y) continue;
                glScissor(static_cast<GLint>(clip.x), static_cast<GLint>(h - clip.w),
                          static_cast<GLsizei>(clip.z - clip.x),
                          static_cast<GLsizei>(clip.w - clip.y));
                const auto texture =
                    static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID()));
                const bool solid = texture != 0 && texture == solidTexture;
                if (solid != solidInUse) {
                    glUseProgram(solid ? solidProgram : program);
                    solidInUse = solid;
                }
                if (!solid) glBindTexture(GL_TEXTURE_2D, texture ? texture : whiteTexture);
                glDrawElementsBaseVertex(
                    GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                    sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                    reinterpret_cast<const void*>(cmd.IdxOffset * sizeof(ImDrawIdx)),
                    static_cast<GLint>(cmd.VtxOffset));
            }
        }
        glBindVertexArray(0);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
    }
};

UiPainter::UiPainter(const std::filesystem::path& fontFile,
                     const std::filesystem::path& iconFontFile)
    : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m.context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // ImGui keeps no window state of ours on disk
    io.LogFilename = nullptr;
    io.BackendRendererName = "parking";
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    auto data = ReadFont(fontFile);
    std::string problem = data ? std::string() : data.error();
    if (data) {
        // The atlas owns what it is given and frees it with ImGui's allocator.
        void* owned = ImGui::MemAlloc(data->size());
        std::memcpy(owned, data->data(), data->size());
        m.font =
            io.Fonts->AddFontFromMemoryTTF(owned, static_cast<int>(data->size()), kFontBakeSize,
                                           nullptr, io.Fonts->GetGlyphRangesDefault());
        m.icons = m.font && MergeIcons(*io.Fonts, iconFontFile);
        if (!io.Fonts->Build()) {
            io.Fonts->Clear();
            m.font = nullptr;
            m.icons = false;
            problem = "its glyphs cannot be baked";
        }
    }
    if (!m.font) {
        Log::Warning("renderer: cannot use the font " + fontFile.string() + " (" + problem +
                     "); texts use a built-in font");
        ImFontConfig config;
        config.SizePixels = kFontBakeSize;
        m.font = io.Fonts->AddFontDefault(&config);
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    m.fontTexture = UploadRgba(w, h, pixels);
    io.Fonts->SetTexID(ToTextureId(m.fontTexture));
    io.Fonts->ClearTexData();  // the GPU has it
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m.maxTextureSide);
    const unsigned char white[4] = {255, 255, 255, 255};
    m.whiteTexture = UploadRgba(1, 1, white);

    m.program = BuildProgram("UI", kVertexShader, kFragmentShader);
    m.uProjection = m.program ? glGetUniformLocation(m.program, "uProjection") : -1;
    m.solidProgram = m.program ? BuildProgram("UI solid", kVertexShader, kSolidFragmentShader) : 0;
    m.uSolidProjection = m.solidProgram ? glGetUniformLocation(m.solidProgram, "uProjection") : -1;
    m.solidTexture = UploadRgba(1, 1, white);
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(2, m.buffers);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.buffers[0]);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
}

UiPainter::~UiPainter() {
    Impl& m = *impl_;
    for (auto& [key, upload] : m.textures)
        glDeleteTextures(1, &upload.id);
    glDeleteTextures(1, &m.fontTexture);
    glDeleteTextures(1, &m.whiteTexture);
    glDeleteBuffers(2, m.buffers);
    glDeleteVertexArrays(1, &m.vao);
    glDeleteProgram(m.program);
    glDeleteProgram(m.solidProgram);
    glDeleteTextures(1, &m.solidTexture);
    ImGui::DestroyContext(m.context);
}

bool UiPainter::HidesWorld(Engine& engine, int width, int height) {
    Impl& m = *impl_;
    engine.ui().Canvases(m.canvases);
    const ui::UiStyle* style = nullptr;
    const auto covers = [&](const Object& o) {
        const ui::Graphic* g = o.GetComponent<ui::Graphic>();
        const auto* image = dynamic_cast<const ui::Image*>(g);
        if (!image || !image->enabled() || image->sprite() || OwnColour(*image, style).a < 1.0f) {
            return false;
        }
        const Rect r = ui::ScreenRectOf(o);
        return r.x <= 0 && r.y <= 0 && r.xMax() >= static_cast<float>(width) &&
               r.yMax() >= static_cast<float>(height);
    };
    for (const ui::Canvas* canvas : m.canvases) {
        const Object& root = canvas->gameObject();
        const ui::Graphic* own = root.GetComponent<ui::Graphic>();
        if (own && own->enabled() && own->color().a >= 1.0f) return true;
        style = root.GetComponent<ui::UiStyle>();
        if (style && !style->enabled()) style = nullptr;
        const double fade = style ? style->fadeSeconds : 0.0;
        const Transform& t = root.transform();
        for (size_t i = 0; i < t.childCount(); ++i) {
            const Object& child = t.GetChild(i).gameObject();
            if (!child.activeInHierarchy() || !covers(child)) continue;
            const auto shown = m.shown.find(&child);  // as the last frame drew it
            if (fade <= 0.0 ||
                (shown != m.shown.end() && m.seconds - shown->second.since >= fade)) {
                return true;
            }
        }
    }
    return false;
}

bool UiPainter::hasIcons() const {
    return impl_->icons;
}

int UiPainter::textureCount() const {
    return static_cast<int>(impl_->textures.size());
}

void UiPainter::Draw(Engine& engine, int width, int height, double seconds) {
    Impl& m = *impl_;
    if (!m.program || width <= 0 || height <= 0) return;
    if (++m.frames % 300 == 0) m.SweepTextures();
    ui::UiSystem& uiSystem = engine.ui();
    uiSystem.Canvases(m.canvases);
    if (m.canvases.empty()) return;

    ImGui::SetCurrentContext(m.context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    m.list = ImGui::GetBackgroundDrawList();
    m.screenHeight = height;
    m.ui = &uiSystem;
    // Hover follows the mouse; a finger hovers nothing.
    m.hovered = uiSystem.ControlAt(engine.input().mousePosition());
    const ui::InputField* field = uiSystem.focusedField();
    m.caretText = field ? field->textComponent() : nullptr;
    m.caretOn = std::fmod(seconds, 1.0) < 0.5;
    m.seconds = seconds;

    for (const ui::Canvas* canvas : m.canvases) {
        const float scale = canvas->scaleFactor();
        if (!(scale > 0.0f)) continue;
        const Rect screen(0, 0, static_cast<float>(width) / scale,
                          static_cast<float>(height) / scale);
        // A root canvas covers the screen, whatever its own rectangle says.
        const Object& root = canvas->gameObject();
        if (const ui::Graphic* g = root.GetComponent<ui::Graphic>(); g && g->enabled()) {
            const auto [min, max] =
                m.Corners(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
            m.Solid(min, max, ToImColor(g->color()));
        }
        m.style = root.GetComponent<ui::UiStyle>();
        if (m.style && !m.style->enabled()) m.style = nullptr;
        const auto seen = m.canvasFrames.find(canvas);
        const bool canvasIsNew = seen == m.canvasFrames.end();
        m.canvasFrames[canvas] = m.frames;
        const Transform& t = root.transform();
        for (size_t i = 0; i < t.childCount(); ++i) {
            const Object& child = t.GetChild(i).gameObject();
            const float alpha = m.FadeOf(child, canvasIsNew);
            if (alpha > 0.0f) {
                m.DrawTree(child, screen, scale, alpha,
                           child.activeInHierarchy() ? nullptr : &child);
            }
        }
    }
    m.ForgetHidden();
    m.style = nullptr;
    ImGui::Render();
    m.RenderDrawData(*ImGui::GetDrawData(), width, height);
    m.list = nullptr;
}

}  // namespace engine::render
