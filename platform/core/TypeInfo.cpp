// Lookups in component type listings, and the readers shared by field types.
#include "platform/core/TypeInfo.h"

#include <nlohmann/json.hpp>

#include "platform/core/TypeBuilder.h"

namespace lh {

namespace {
int gTypeCount = 0;  // written only while types are first built
}

int TypeInfo::Count() {
    return gTypeCount;
}
int TypeInfo::NextIndex() {
    return gTypeCount++;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base) {
        for (const FieldInfo& f : t->fields) {
            if (f.name == fieldName) return &f;
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName, int arity) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base) {
        for (const MethodInfo& m : t->methods) {
            if (m.name == methodName && (arity < 0 || m.arity == arity)) return &m;
        }
    }
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base) {
        if (t == &other) return true;
    }
    return false;
}

namespace detail {

bool ReadFloats(const nlohmann::json& j, float* out, std::size_t minCount, std::size_t maxCount,
                std::size_t& count) {
    if (j.is_object()) {
        static const char* const kNames[] = {"x", "y", "z", "w"};
        count = 0;
        for (std::size_t k = 0; k < maxCount; ++k) {
            auto it = j.find(kNames[k]);
            if (it == j.end()) break;
            if (!it->is_number()) return false;
            out[k] = it->get<float>();
            ++count;
        }
        return count >= minCount && count == j.size();
    }
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (std::size_t k = 0; k < j.size(); ++k) {
        if (!j[k].is_number()) return false;
        out[k] = j[k].get<float>();
    }
    count = j.size();
    return true;
}

bool ReadBindingArgument(const nlohmann::json& j, Value& out) {
    if (j.is_boolean())
        out = j.get<bool>();
    else if (j.is_number_integer())
        out = j.get<int>();
    else if (j.is_number())
        out = j.get<float>();
    else if (j.is_string())
        out = j.get<std::string>();
    else
        return false;
    return true;
}

bool ParseColor(const nlohmann::json& j, Color& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        unsigned v[4] = {0, 0, 0, 255};
        for (std::size_t k = 0; k * 2 + 1 < s.size(); ++k) {
            unsigned byte = 0;
            for (std::size_t d = 0; d < 2; ++d) {
                const char ch = s[1 + k * 2 + d];
                byte <<= 4U;
                if (ch >= '0' && ch <= '9')
                    byte |= static_cast<unsigned>(ch - '0');
                else if (ch >= 'a' && ch <= 'f')
                    byte |= static_cast<unsigned>(ch - 'a' + 10);
                else if (ch >= 'A' && ch <= 'F')
                    byte |= static_cast<unsigned>(ch - 'A' + 10);
                else
                    return false;
            }
            v[k] = byte;
        }
        out = Color{static_cast<float>(v[0]) / 255.0f, static_cast<float>(v[1]) / 255.0f,
                    static_cast<float>(v[2]) / 255.0f, static_cast<float>(v[3]) / 255.0f};
        return true;
    }
    float f[4] = {1, 1, 1, 1};
    std::size_t n = 0;
    if (!ReadFloats(j, f, 3, 4, n)) return false;
    out = Color{f[0], f[1], f[2], f[3]};
    return true;
}

}  // namespace detail
}  // namespace lh
