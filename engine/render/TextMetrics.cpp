#include "engine/render/TextMetrics.h"

#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <mutex>

#include "engine/render/SdlRenderer.h"

namespace engine::render {

namespace {

// Fonts of the measurer's own, separate from the renderer's textures, so
// layout works before any window or surface exists.
// NOTE: SDL_ttf counts its initialisations; this keeps one of its own, so a
// display that closes (and quits SDL_ttf) leaves these fonts valid.
class Fonts {
public:
    ~Fonts() {
        for (auto& [size, font] : _fonts)
            if (font) TTF_CloseFont(font);
        if (_initialized) TTF_Quit();
    }
    TTF_Font* For(int size) {
        std::lock_guard lock(_mutex);
        if (!_initialized && !_failed) {
            _initialized = TTF_Init() == 0;
            _failed = !_initialized;
        }
        if (!_initialized) return nullptr;
        auto it = _fonts.find(size);
        if (it == _fonts.end()) it = _fonts.emplace(size, TTF_OpenFont(SdlRenderer::FontFile(), size)).first;
        return it->second;
    }

private:
    std::mutex _mutex;
    bool _initialized = false;
    bool _failed = false;
    std::map<int, TTF_Font*> _fonts;
};

Fonts& TheFonts() {
    static Fonts fonts;
    return fonts;
}

// UTF-8 continuation bytes never start a character.
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

}  // namespace

int TextMetrics::LineHeight(int fontSize) {
    if (TTF_Font* font = TheFonts().For(fontSize)) return TTF_FontLineSkip(font);
    return static_cast<int>(std::lround(fontSize * 1.2));
}

int TextMetrics::Width(std::string_view text, int fontSize) {
    if (text.empty()) return 0;
    if (TTF_Font* font = TheFonts().For(fontSize)) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h) == 0) return w;
    }
    int characters = 0;
    for (char c : text) characters += StartsCharacter(c);
    return static_cast<int>(std::lround(characters * fontSize * 0.55));
}

std::vector<std::string> TextMetrics::WrapLines(std::string_view text, int fontSize, int width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (paragraph.empty() || width <= 0) {
            lines.emplace_back(paragraph);
        } else {
            // Greedy: the longest run of words that fits, then the next line.
            std::string line;
            std::size_t pos = 0;
            while (pos < paragraph.size()) {
                std::size_t wordEnd = paragraph.find(' ', pos);
                if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
                const std::string_view word = paragraph.substr(pos, wordEnd - pos);
                std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
                if (line.empty() || Width(candidate, fontSize) <= width) {
                    line = std::move(candidate);
                } else {
                    lines.push_back(std::move(line));
                    line = std::string(word);
                }
                // A single word too wide for the line is cut at characters.
                while (Width(line, fontSize) > width && line.size() > 1) {
                    std::size_t cut = line.size() - 1;
                    while (cut > 1 && !StartsCharacter(line[cut])) --cut;
                    std::size_t fit = cut;
                    while (fit > 1 && Width(std::string_view(line).substr(0, fit), fontSize) > width) {
                        --fit;
                        while (fit > 1 && !StartsCharacter(line[fit])) --fit;
                    }
                    lines.push_back(line.substr(0, fit));
                    line = line.substr(fit);
                }
                pos = wordEnd + 1;
            }
            lines.push_back(std::move(line));
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace engine::render
