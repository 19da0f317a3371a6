// Reading material files and changing materials at run time.
#include "platform/scene/Materials.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace lh {

bool Materials::LoadFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), file.string(), error);
}

bool Materials::LoadFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return true;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        if (!LoadFile(file, error)) return false;
    }
    return true;
}

bool Materials::LoadText(std::string_view text, const std::string& label, std::string& error) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = label + ": not valid JSON";
        return false;
    }
    if (!doc.is_array()) {
        error = label + ": expected a list of materials";
        return false;
    }
    // Checked whole before anything is stored, so a bad file changes nothing.
    std::vector<Material> read;
    for (std::size_t k = 0; k < doc.size(); ++k) {
        const nlohmann::json& entry = doc[k];
        const std::string where = label + ": material " + std::to_string(k);
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            entry["name"].get<std::string>().empty()) {
            error = where + ": needs a \"name\"";
            return false;
        }
        Material m;
        m.name = entry["name"].get<std::string>();
        for (const auto& [key, value] : entry.items()) {
            const std::string field = where + " (" + m.name + "): field '" + key + "': ";
            if (key == "name" || key == "comment") continue;
            if (key == "color") {
                if (!detail::ParseColor(value, m.color)) {
                    error = field + "expected a colour \"#rrggbb\" or [r, g, b(, a)]";
                    return false;
                }
            } else if (key == "texture") {
                if (!value.is_string()) {
                    error = field + "expected a texture name";
                    return false;
                }
                m.mainTexture = value.get<std::string>();
            } else if (key == "tiling" || key == "emission") {
                if (!value.is_number()) {
                    error = field + "expected a number";
                    return false;
                }
                const float v = value.get<float>();
                if (key == "tiling" ? !(v > 0.0f && v < 1000.0f) : !(v >= 0.0f && v <= 1.0f)) {
                    error = field + (key == "tiling" ? "out of range (0, 1000) m" : "out of range 0..1");
                    return false;
                }
                (key == "tiling" ? m.tiling : m.emission) = v;
            } else {
                error = field + "unknown (name, color, texture, tiling, emission)";
                return false;
            }
        }
        read.push_back(std::move(m));
    }
    for (const Material& m : read) Define(m);
    return true;
}

Material* Materials::FindMutable(std::string_view name) {
    const auto it = _byName.find(name);
    return it != _byName.end() ? &_materials[it->second] : nullptr;
}

const Material* Materials::Find(std::string_view name) const {
    const auto it = _byName.find(name);
    return it != _byName.end() ? &_materials[it->second] : nullptr;
}

const Material& Materials::Define(const Material& material) {
    ++_revision;
    if (Material* existing = FindMutable(material.name)) {
        *existing = material;
        return *existing;
    }
    _byName.emplace(material.name, _materials.size());
    return _materials.emplace_back(material);
}

bool Materials::SetColor(std::string_view name, const Color& color) {
    Material* m = FindMutable(name);
    if (m == nullptr) return false;
    m->color = color;
    ++_revision;
    return true;
}

bool Materials::SetMainTexture(std::string_view name, std::string_view texture) {
    Material* m = FindMutable(name);
    if (m == nullptr) return false;
    m->mainTexture = std::string(texture);
    ++_revision;
    return true;
}

Materials* Materials::Of(const World& world) {
    return world.GetService<Materials>();
}

}  // namespace lh
