// One frame's drawing as plain data: what the scene and the canvases ask to be
// drawn, in order, in screen pixels (origin top left, y down). The frame
// builder makes the list; a backend draws it (SDL) or keeps it (tests).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    friend bool operator==(const RectF& a, const RectF& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    }
};

struct RectI {
    int x = 0, y = 0, w = 0, h = 0;
};

// Where text sits inside its rectangle: rows upper, middle, lower; columns
// left, centre, right.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct Vertex {
    Vector2 position;  // screen pixels
    Vector2 uv;        // 0..1 across the texture
    Color color;
};

enum class DrawKind { Clear, Rect, Sprite, Text, Mesh };

struct DrawCommand {
    DrawKind kind = DrawKind::Rect;
    std::string source;   // the drawing object's path "Root/Child", for tests and logs
    std::string texture;  // content-relative image file (Sprite, Mesh)
    RectI region;         // part of the texture (Sprite); w == 0 means the whole texture
    RectF rect;           // destination (Rect, Sprite, Text)
    Color color;          // tint and alpha; the clear colour for Clear
    float rotation = 0;   // degrees clockwise on screen, about the rectangle's centre
    bool flipX = false, flipY = false;
    bool additive = false;  // added onto what is below (brightening) rather than blended over it
    // Drawn only inside `clip` (screen pixels) when set: the viewport of a scroll view.
    bool clipped = false;
    RectF clip;
    // Text
    std::string text;
    int fontSize = 0;  // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false;
    // Mesh
    std::vector<Vertex> vertices;
    std::vector<int> indices;
};

using DrawList = std::vector<DrawCommand>;

}  // namespace engine::render
