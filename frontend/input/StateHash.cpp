// Hashing the save's rows and the world's objects.
#include "frontend/input/StateHash.h"

#include <fmt/format.h>

#include <cmath>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/Value.h"
#include "platform/core/World.h"
#include "platform/player/ThirdPersonCamera.h"
#include "platform/scene/Session.h"
#include "platform/store/SaveStore.h"

namespace lh {
namespace {

// FNV-1a, fed field by field; each field ends with a separator byte so "ab"+"c" differs from "a"+"bc".
class Fnv {
  public:
    void Add(std::string_view text) {
        for (char c : text) Byte(static_cast<unsigned char>(c));
        Byte(0x1f);
    }
    void Add(long long v) { Add(std::to_string(v)); }
    std::uint64_t Value() const { return _h; }

  private:
    void Byte(unsigned char b) {
        _h ^= b;
        _h *= 0x100000001b3ULL;
    }
    std::uint64_t _h = 0xcbf29ce484222325ULL;
};

long long Thousandths(float v) {
    // -0.0004 and 0.0004 both read 0, so a sign flip in the last bit doesn't count.
    return std::llround(static_cast<double>(v) * 1000.0);
}

void AddVector(Fnv& h, float x, float y, float z) {
    h.Add(Thousandths(x));
    h.Add(Thousandths(y));
    h.Add(Thousandths(z));
}

void AddObject(Fnv& h, const SceneObject& object) {
    h.Add(object.Name());
    h.Add(object.ActiveSelf() ? "on" : "off");
    const bool view = object.GetComponent<ThirdPersonCamera>() != nullptr;
    if (!view) {
        const Vector3& p = object.LocalPosition();
        AddVector(h, p.x, p.y, p.z);
        const Quaternion& q = object.LocalRotation();
        // q and -q are the same turn.
        const float sign = q.w < 0.0f ? -1.0f : 1.0f;
        AddVector(h, sign * q.x, sign * q.y, sign * q.z);
        h.Add(Thousandths(sign * q.w));
        const Vector3& s = object.LocalScale();
        AddVector(h, s.x, s.y, s.z);
    }
    for (const auto& component : object.Components()) {
        const TypeInfo& type = component->GetType();
        h.Add(type.name);
        h.Add(component->IsEnabled() ? "on" : "off");
        if (type.IsA(TypeOf<ThirdPersonCamera>())) continue;
        for (const TypeInfo* t = &type; t != nullptr; t = t->base) {
            for (const FieldInfo& field : t->fields) {
                h.Add(field.name);
                if (field.getList) {
                    const std::vector<lh::Value> items = field.getList(*component);
                    h.Add(static_cast<long long>(items.size()));
                    for (const lh::Value& item : items) h.Add(ToText(item));
                } else if (field.get) {
                    h.Add(ToText(field.get(*component)));
                }
            }
        }
    }
    h.Add(static_cast<long long>(object.Children().size()));
    for (const SceneObject* child : object.Children()) AddObject(h, *child);
}

}  // namespace

std::string StateHash::Text() const {
    return fmt::format("save {:016x} world {:016x}", save, world);
}

StateHash HashState(Session& session) {
    StateHash hash;
    Fnv save;
    for (const SaveStore::Entry& entry : session.Store().Entries()) {
        save.Add(entry.key);
        switch (entry.type) {
            case PrefType::Int:
                save.Add("int");
                save.Add(entry.intValue);
                break;
            case PrefType::Float:
                save.Add("float");
                save.Add(fmt::format("{}", entry.floatValue));
                break;
            case PrefType::String:
                save.Add("string");
                save.Add(entry.stringValue);
                break;
        }
    }
    hash.save = save.Value();
    Fnv world;
    const std::vector<SceneObject*> roots = session.GetWorld().Roots();
    world.Add(static_cast<long long>(roots.size()));
    for (const SceneObject* root : roots) AddObject(world, *root);
    hash.world = world.Value();
    return hash;
}

}  // namespace lh
