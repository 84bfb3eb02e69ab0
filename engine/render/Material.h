// A renderer's material as data: named float and colour properties that game
// code sets and tests read, and optionally a program that one float drives.
// The game's shader programs are not run; each program here is a cheap drawn
// stand-in for an effect (a brightening, a translucent growing ring). Every
// renderer has its own material, so setting a property on one piece never
// changes another.
#pragma once

#include <map>
#include <string>

#include "engine/core/Math.h"

namespace engine::render {

enum class MaterialProgram {
    None = 0,
    // The sprite is drawn a second time, added on top, as strong as the
    // program's float (0 leaves it as it is, 1 about doubles its light).
    Brighten = 1,
    // A translucent ring around the object, its width and opacity following
    // the program's float, its size the object's scale.
    Ring = 2,
};

struct Material {
    MaterialProgram program = MaterialProgram::None;
    std::string programProperty;  // the float that drives `program`
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;

    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    // 0 when the property was never set.
    float GetFloat(const std::string& name) const {
        auto it = floats.find(name);
        return it == floats.end() ? 0.0f : it->second;
    }
    bool HasFloat(const std::string& name) const { return floats.count(name) != 0; }
    void SetColor(const std::string& name, Color value) { colors[name] = value; }
    // White when the property was never set.
    Color GetColor(const std::string& name) const {
        auto it = colors.find(name);
        return it == colors.end() ? Color{} : it->second;
    }
    bool HasColor(const std::string& name) const { return colors.count(name) != 0; }
    float ProgramValue() const { return programProperty.empty() ? 0.0f : GetFloat(programProperty); }
};

}  // namespace engine::render
