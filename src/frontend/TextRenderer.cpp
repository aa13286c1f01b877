/*
 * Draws lines of text into GL textures and hands the same texture out again while the line stays
 * cached. Render looks the line up by hash, and on a miss gets a face from FontAt, copies the text
 * into `_scratch`, makes room with EvictToFit and has Draw make the texture. Open must succeed
 * first, or lookups for a face give null and the results are empty or zero. BeginFrame moves the
 * frame number that protects lines from eviction.
 */
#include "TextRenderer.h"
#include "GlStateCache.h"
#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {
// GL may give a deleted name to a new texture, so the state cache is told at once. The variable
// keeps the old name; callers overwrite or erase it.
void DeleteTexture(GLuint& texture) {
    glDeleteTextures(1, &texture);
    GlStateCache::Current().Deleted(GlStateCache::Object::Texture, texture);
}

constexpr size_t kMaxFontSizes = 24;  // open faces kept, one per pixel size in use

// Rounds each channel to a byte, red highest: (1, 0.5, 0, 1) becomes 0xFF8000FF. Colours that
// round alike share a cached line.
uint32_t Pack(const Color& c) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

// Different lines can share a key, so Render also compares the text, size and colour.
uint64_t KeyOf(std::string_view text, int size, uint32_t rgba) {
    uint64_t h = std::hash<std::string_view>{}(text);
    h ^= (static_cast<uint64_t>(static_cast<uint32_t>(size)) << 32 | rgba) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

bool Readable(const std::string& path) {
    SDL_RWops* f = SDL_RWFromFile(path.c_str(), "rb");
    if (f == nullptr) return false;
    SDL_RWclose(f);
    return true;
}
}  // namespace

TextRenderer::~TextRenderer() { Close(); }

bool TextRenderer::Open(const std::string& fontPath) {
    // Ends an earlier session first, so each successful TTF_Init is matched by one TTF_Quit.
    Close();
    _error.clear();
    if (TTF_Init() != 0) {
        _error = std::string("SDL2_ttf could not start: ") + TTF_GetError();
        return false;
    }
    _ttfStarted = true;
    const std::string candidates[] = {fontPath, kMicroHeiPath, kDejaVuPath};
    for (const std::string& path : candidates) {
        if (path.empty() || !Readable(path)) continue;
        // A readable file may still not be a font, so a face is opened on trial before the path is
        // accepted. Index 0 is the first face of a collection.
        TTF_Font* probe = TTF_OpenFontIndex(path.c_str(), 16, 0);
        if (probe == nullptr) continue;
        TTF_CloseFont(probe);
        _fontPath = path;
        return true;
    }
    _error = std::string("no font for the UI text: install fonts-wqy-microhei (") + kMicroHeiPath + ")";
    // Stops SDL2_ttf again; Close leaves `_error` alone, so the message survives.
    Close();
    return false;
}

void TextRenderer::Close() {
    for (auto& [key, line] : _lines) {
        if (line.texture.texture != 0) DeleteTexture(line.texture.texture);
    }
    _lines.clear();
    // Faces have to be closed before TTF_Quit shuts the library down.
    for (SizedFont& f : _fonts) TTF_CloseFont(f.font);
    _fonts.clear();
    _fontPath.clear();
    if (_ttfStarted) {
        TTF_Quit();
        _ttfStarted = false;
    }
}

TTF_Font* TextRenderer::FontAt(int pixelSize) {
    if (!isOpen() || pixelSize <= 0) return nullptr;
    for (const SizedFont& f : _fonts) {
        if (f.size == pixelSize) return f.font;
    }
    // Drops the face opened first, not the one used least recently. A returned face is therefore
    // good only until a later call needs a new size.
    if (_fonts.size() >= kMaxFontSizes) {
        TTF_CloseFont(_fonts.front().font);
        _fonts.erase(_fonts.begin());
    }
    TTF_Font* font = TTF_OpenFontIndex(_fontPath.c_str(), pixelSize, 0);
    if (font == nullptr) return nullptr;
    _fonts.push_back({pixelSize, font});
    return font;
}

// A string_view need not end in NUL, but SDL2_ttf needs it. The pointer holds until the next call,
// which overwrites `_scratch`.
const char* TextRenderer::Terminated(std::string_view text) {
    _scratch.assign(text);  // keeps its capacity: no allocation once long enough
    return _scratch.c_str();
}

TextTexture TextRenderer::Render(std::string_view utf8, int pixelSize, const Color& color) {
    if (utf8.empty()) return {};
    const uint32_t rgba = Pack(color);
    const uint64_t key = KeyOf(utf8, pixelSize, rgba);
    auto found = _lines.find(key);
    if (found != _lines.end() && found->second.size == pixelSize && found->second.rgba == rgba && found->second.text == utf8) {
        found->second.lastUse = ++_uses;
        found->second.lastFrame = _frame;
        return found->second.texture;
    }
    TTF_Font* font = FontAt(pixelSize);
    if (font == nullptr) return {};
    Terminated(utf8);
    // Room is made before the new line goes in, so it cannot be evicted itself. When a different
    // line already sits under this key, its entry is reused and the cache does not grow.
    if (found == _lines.end()) {
        EvictToFit();
        found = _lines.emplace(key, Line{}).first;
    }
    Line& line = found->second;
    if (line.texture.texture != 0) DeleteTexture(line.texture.texture);
    line.text.assign(utf8);
    line.size = pixelSize;
    line.rgba = rgba;
    // A failed draw is cached too, as texture 0, so the same text is not tried again while the
    // entry lasts.
    line.texture = Draw(font, color);
    line.lastUse = ++_uses;
    line.lastFrame = _frame;
    return line.texture;
}

TextTexture TextRenderer::Draw(TTF_Font* font, const Color& color) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const SDL_Color c{byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, _scratch.c_str(), c);
    if (drawn == nullptr) return {};
    // Bytes R, G, B, A in memory, as GL_RGBA reads them.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(drawn);
    if (rgba == nullptr) return {};
    TextTexture t;
    t.width = rgba->w;
    t.height = rgba->h;
    glGenTextures(1, &t.texture);
    GlStateCache::Current().BindTexture2D(t.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Surface rows can be padded, and GL wants their length in pixels: a pitch of 416 bytes is
    // 104, even for 101 visible. It is set back to 0 below, or later uploads would step by the
    // wrong row length.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Only level 0 exists, and GL's default minifying filter expects mipmaps, without which the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    ++_renders;
    return t;
}

void TextRenderer::EvictToFit() {
    // Loops because a busy frame may have grown the cache past its bound: with a capacity of 256
    // and 300 lines, up to 45 go, leaving 255 and room for one.
    while (_lines.size() >= _capacity) {
        auto oldest = _lines.end();
        for (auto it = _lines.begin(); it != _lines.end(); ++it) {
            if (it->second.lastFrame >= _frame) continue;  // handed out this frame: keep
            if (oldest == _lines.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
        }
        if (oldest == _lines.end()) return;  // everything is in use this frame: grow past the bound
        if (oldest->second.texture.texture != 0) DeleteTexture(oldest->second.texture.texture);
        _lines.erase(oldest);
    }
}

Vector2 TextRenderer::Measure(std::string_view utf8, int pixelSize) {
    TTF_Font* font = FontAt(pixelSize);
    if (font == nullptr) return {};
    int w = 0, h = 0;
    // Empty text has no width but keeps the font's height, so an empty line still takes up space
    // in a layout.
    if (utf8.empty()) return {0.0f, static_cast<float>(TTF_FontHeight(font))};
    if (TTF_SizeUTF8(font, Terminated(utf8), &w, &h) != 0) return {};
    return {static_cast<float>(w), static_cast<float>(h)};
}

int TextRenderer::LineHeight(int pixelSize) {
    TTF_Font* font = FontAt(pixelSize);
    return font != nullptr ? TTF_FontLineSkip(font) : 0;
}

int TextRenderer::Ascent(int pixelSize) {
    TTF_Font* font = FontAt(pixelSize);
    return font != nullptr ? TTF_FontAscent(font) : 0;
}
