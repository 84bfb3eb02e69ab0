/*
 * Keeps a full copy of the latest presented list and answers each query by walking that copy; only
 * the frame count carries over from frame to frame.
 */
#include "engine/render/RecordingRenderer.h"

#include <fmt/format.h>

namespace engine::render {

void RecordingRenderer::Present(const DrawList& frame) {
    _last = frame;
    ++_frames;
}

std::vector<std::string> RecordingRenderer::Sources(DrawKind kind) const {
    std::vector<std::string> out;
    for (const auto& c : _last)
        if (c.kind == kind) out.push_back(c.source);
    return out;
}

// The pointer leads into the stored frame, so use it before the next Present replaces that list.
const DrawCommand* RecordingRenderer::Find(const std::string& source) const {
    for (const auto& c : _last)
        if (c.source == source) return &c;
    return nullptr;
}

std::vector<std::string> RecordingRenderer::Describe() const {
    // The numeric value of the kind is the index, so this order must match the enum's.
    static const char* kNames[] = {"clear", "rect", "sprite", "text", "mesh"};
    std::vector<std::string> out;
    for (const auto& c : _last) {
        std::string what = c.kind == DrawKind::Text ? "\"" + c.text + "\"" : c.texture;
        out.push_back(fmt::format("{} {} {} {},{} {}x{} a={}", kNames[static_cast<int>(c.kind)], c.source, what,
                                  c.rect.x, c.rect.y, c.rect.w, c.rect.h, c.color.a));
    }
    return out;
}

}  // namespace engine::render
