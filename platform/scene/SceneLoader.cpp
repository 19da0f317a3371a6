// Scene and prefab files into objects: JSON reading, the object tree, fields and references.
#include "platform/scene/SceneLoader.h"

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace lh {

namespace {

using nlohmann::json;

bool ReadWholeFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return !in.bad();
}

// nlohmann's message without its "[json.exception.parse_error.101] " prefix.
std::string ParseMessage(const json::parse_error& e) {
    std::string what = e.what();
    if (const auto close = what.find("] "); close != std::string::npos && what.front() == '[')
        what.erase(0, close + 2);
    return "not valid JSON: " + what;
}

bool IsKeyIn(const std::string& key, std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        if (key == k) return true;
    }
    return false;
}

// Object names make up paths, so the path characters can't be part of one.
const char* BadNameReason(const std::string& name) {
    if (name.empty()) return "an object name can't be empty";
    if (name.find_first_of("/:") != std::string::npos) return "an object name can't hold '/' or ':'";
    return nullptr;
}

// Objects nest at most this deep, counting through prefab instances; anything deeper is refused before it
// is walked, since reading and building the tree recurse once per level.
constexpr int kMaxDepth = 256;

std::string TooDeep() {
    return "objects nest deeper than " + std::to_string(kMaxDepth) + " levels";
}

// Why a scene file can't set a field the component keeps for itself.
std::string StateMessage(const std::string& typeName, const std::string& field) {
    return typeName + "." + field + " is run-time state that " + typeName +
           " keeps itself; a scene file can't set it";
}

constexpr std::initializer_list<const char*> kObjectKeys = {
    "name", "tag", "active", "position", "rotation", "scale", "components", "children", "comment"};
constexpr std::initializer_list<const char*> kInstanceKeys = {"prefab",   "name",     "tag",    "active",
                                                              "position", "rotation", "scale",  "components",
                                                              "children", "set",      "comment"};

// One build: makes the tree first, then sets every field once all objects exist, so references may
// point forward. It is also the context fields resolve their paths through.
class Builder : public FieldContext {
  public:
    Builder(World& world, const TypeRegistry& registry, const SceneDocument& doc)
        : _world(world), _registry(registry), _doc(doc) {}

    // Makes one node (plain or prefab instance) under parent; null after an error.
    SceneObject* MakeNode(const json& node, SceneObject* parent, const std::string& file,
                          SceneObject* anchor) {
        if (!node.is_object()) return Fail(file, parent, "", "expected an object {\"name\": …}"), nullptr;
        if (_depth >= kMaxDepth) return Fail(file, parent, "children", TooDeep()), nullptr;
        ++_depth;
        SceneObject* made = node.contains("prefab") ? MakeInstance(node, parent, file)
                                                    : MakePlain(node, parent, file, anchor, nullptr);
        --_depth;
        return made;
    }

    // Sets every collected field; false after the first that fails.
    bool SetFields() {
        for (const Pending& p : _pending) {
            _anchor = p.anchor;
            error.clear();
            if (!p.field->set(*p.component, *p.value, *this)) {
                if (error.empty()) error = "value not accepted";
                Fail(*p.file, &p.component->GameObject(), p.component->GetType().name + "." + p.field->name,
                     error);
                return false;
            }
        }
        return true;
    }

    Object* Resolve(std::string_view path, const TypeInfo* wanted) override {
        std::string_view objectPart = path;
        std::string_view typePart;
        if (const auto colon = path.find(':'); colon != std::string_view::npos) {
            objectPart = path.substr(0, colon);
            typePart = path.substr(colon + 1);
            if (typePart.empty())
                return error = "no component type after ':' in '" + std::string(path) + "'", nullptr;
        }
        const TypeInfo* type = wanted;
        if (!typePart.empty()) {
            type = _registry.Find(typePart);
            if (type == nullptr)
                return error = "unknown component type '" + std::string(typePart) + "'", nullptr;
        }
        if (objectPart.empty()) {
            if (typePart.empty()) return error = "empty path", nullptr;
            for (SceneObject* root : SearchRoots()) {
                if (Component* c = root->GetComponentInChildren(*type, true)) return c;
            }
            return error = "no " + type->name + " in the scene", nullptr;
        }
        SceneObject* base = FindObject(objectPart);
        if (base == nullptr) return error = "no object at '" + std::string(objectPart) + "'", nullptr;
        if (type == nullptr) return base;
        if (Component* c = base->GetComponent(*type)) return c;
        if (Component* c = base->GetComponentInChildren(*type, true)) return c;
        return error = "no " + type->name + " on '" + base->Path() + "'", nullptr;
    }

    SceneObject* topParent = nullptr;  // what the top objects of this build go under (null: roots)
    std::vector<SceneObject*> roots;   // the top objects made, in file order
    std::optional<SceneLoadError> failure;

  private:
    struct Pending {
        Component* component;
        const FieldInfo* field;
        const json* value;
        const std::string* file;
        SceneObject* anchor;
    };

    bool Fail(const std::string& file, const SceneObject* object, std::string field, std::string message) {
        if (!failure) {
            failure = SceneLoadError{file, object != nullptr ? object->Path() : std::string(),
                                     std::move(field), std::move(message)};
        }
        return false;
    }

    SceneObject* MakePlain(const json& node, SceneObject* parent, const std::string& file,
                           SceneObject* anchor, const json* instance) {
        const json* nameNode =
            instance != nullptr && instance->contains("name") ? &(*instance)["name"] : nullptr;
        const std::string& nameFile = nameNode != nullptr ? *_instanceFile : file;
        if (nameNode == nullptr) {
            auto it = node.find("name");
            if (it == node.end()) return Fail(file, parent, "name", "every object needs a name"), nullptr;
            nameNode = &*it;
        }
        if (!nameNode->is_string()) return Fail(nameFile, parent, "name", "expected a text"), nullptr;
        std::string name = nameNode->get<std::string>();
        if (const char* bad = BadNameReason(name)) return Fail(nameFile, parent, "name", bad), nullptr;

        SceneObject* o = _world.CreateObject(std::move(name), parent);
        if (parent == topParent) roots.push_back(o);
        if (anchor == nullptr) anchor = o;
        // Checked once the object exists, so the error can name it.
        for (const auto& [key, value] : node.items()) {
            if (!IsKeyIn(key, kObjectKeys)) {
                const char* hint = key == "set" ? " (\"set\" belongs to prefab instances)" : "";
                return Fail(file, o, key, "unknown key '" + key + "'" + hint), nullptr;
            }
        }
        if (!ApplyObjectKeys(node, *o, file)) return nullptr;
        if (!MakeComponents(node, *o, file, anchor, false)) return nullptr;
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) return Fail(file, o, "children", "expected a list of objects"), nullptr;
            for (const json& child : *it) {
                if (MakeNode(child, o, file, anchor) == nullptr) return nullptr;
            }
        }
        return o;
    }

    // The instance's own keys are relative to the instance root, whatever file holds it.
    SceneObject* MakeInstance(const json& node, SceneObject* parent, const std::string& file) {
        const json& prefabName = node["prefab"];
        if (!prefabName.is_string()) return Fail(file, parent, "prefab", "expected a prefab name"), nullptr;
        const std::string name = prefabName.get<std::string>();
        auto found = _doc.prefabs.find(name);
        if (found == _doc.prefabs.end())
            return Fail(file, parent, "prefab", "unknown prefab '" + name + "'"), nullptr;
        for (const std::string& open : _prefabStack) {
            if (open == name)
                return Fail(file, parent, "prefab", "prefab '" + name + "' contains itself"), nullptr;
        }
        _prefabStack.push_back(name);
        const std::string* outerInstanceFile = std::exchange(_instanceFile, &file);
        SceneObject* o = MakePlain(found->second.root, parent, found->second.file, nullptr, &node);
        _instanceFile = outerInstanceFile;
        _prefabStack.pop_back();
        if (o == nullptr) return nullptr;
        for (const auto& [key, value] : node.items()) {
            if (!IsKeyIn(key, kInstanceKeys)) return Fail(file, o, key, "unknown key '" + key + "'"), nullptr;
        }
        if (!ApplyObjectKeys(node, *o, file)) return nullptr;
        if (!MakeComponents(node, *o, file, o, true)) return nullptr;
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) return Fail(file, o, "children", "expected a list of objects"), nullptr;
            for (const json& child : *it) {
                if (MakeNode(child, o, file, o) == nullptr) return nullptr;
            }
        }
        if (auto it = node.find("set"); it != node.end() && !ApplyOverrides(*it, *o, file)) return nullptr;
        return o;
    }

    bool ApplyObjectKeys(const json& node, SceneObject& o, const std::string& file) {
        if (auto it = node.find("tag"); it != node.end()) {
            if (!it->is_string() || it->get<std::string>().empty())
                return Fail(file, &o, "tag", "expected a non-empty text");
            o.SetTag(it->get<std::string>());
        }
        if (auto it = node.find("active"); it != node.end()) {
            if (!it->is_boolean()) return Fail(file, &o, "active", "expected true or false");
            o.SetActive(it->get<bool>());
        }
        if (auto it = node.find("position"); it != node.end()) {
            Vector3 p;
            if (!detail::FieldTraits<Vector3>::Set(p, *it, *this)) return Fail(file, &o, "position", error);
            o.SetLocalPosition(p);
        }
        if (auto it = node.find("rotation"); it != node.end()) {
            Quaternion q;
            if (!detail::FieldTraits<Quaternion>::Set(q, *it, *this))
                return Fail(file, &o, "rotation", error);
            o.SetLocalRotation(q);
        }
        if (auto it = node.find("scale"); it != node.end()) {
            Vector3 s;
            if (!detail::FieldTraits<Vector3>::Set(s, *it, *this)) return Fail(file, &o, "scale", error);
            o.SetLocalScale(s);
        }
        return true;
    }

    // Adds the node's components (or, for a prefab instance, sets fields on the root's existing ones).
    bool MakeComponents(const json& node, SceneObject& o, const std::string& file, SceneObject* anchor,
                        bool mergeIntoExisting) {
        auto list = node.find("components");
        if (list == node.end()) return true;
        if (!list->is_array()) return Fail(file, &o, "components", "expected a list of components");
        for (std::size_t k = 0; k < list->size(); ++k) {
            const json& cj = (*list)[k];
            const std::string where = "components[" + std::to_string(k) + "]";
            if (!cj.is_object()) return Fail(file, &o, where, "expected {\"type\": …}");
            auto typeIt = cj.find("type");
            if (typeIt == cj.end() || !typeIt->is_string())
                return Fail(file, &o, where + ".type", "every component needs a type name");
            const std::string typeName = typeIt->get<std::string>();
            const TypeInfo* type = _registry.Find(typeName);
            if (type == nullptr) return Fail(file, &o, typeName, "unknown component type '" + typeName + "'");
            Component* c = nullptr;
            if (mergeIntoExisting) {
                for (const auto& existing : o.Components()) {
                    if (&existing->GetType() == type) {
                        c = existing.get();
                        break;
                    }
                }
            }
            if (c == nullptr) {
                if (type->create == nullptr)
                    return Fail(file, &o, typeName,
                                typeName + " can't be placed in a scene (it is abstract)");
                c = o.AddComponent(*type);
            }
            for (const auto& [key, value] : cj.items()) {
                if (key == "type" || key == "comment") continue;
                if (key == "enabled") {
                    if (!value.is_boolean())
                        return Fail(file, &o, typeName + ".enabled", "expected true or false");
                    c->SetEnabled(value.get<bool>());
                    continue;
                }
                const FieldInfo* field = type->FindField(key);
                if (field == nullptr)
                    return Fail(file, &o, typeName + "." + key, typeName + " has no field '" + key + "'");
                if (field->state) return Fail(file, &o, typeName + "." + key, StateMessage(typeName, key));
                _pending.push_back({c, field, &value, &file, anchor});
            }
        }
        return true;
    }

    // "Child/Path:Type.field" → value, for fields deeper in a prefab instance.
    bool ApplyOverrides(const json& set, SceneObject& root, const std::string& file) {
        if (!set.is_object()) return Fail(file, &root, "set", "expected {\"Child:Type.field\": value, …}");
        for (const auto& [key, value] : set.items()) {
            const auto colon = key.find(':');
            const auto dot = key.find('.', colon == std::string::npos ? 0 : colon);
            if (colon == std::string::npos || dot == std::string::npos || dot == colon + 1 ||
                dot + 1 == key.size())
                return Fail(file, &root, "set." + key,
                            "expected \"Child/Path:Type.field\" or \":Type.field\"");
            const std::string objectPath = key.substr(0, colon);
            const std::string typeName = key.substr(colon + 1, dot - colon - 1);
            const std::string fieldName = key.substr(dot + 1);
            SceneObject* target = objectPath.empty() ? &root : root.Find(objectPath);
            if (target == nullptr)
                return Fail(file, &root, "set." + key, "no object '" + objectPath + "' in this prefab");
            const TypeInfo* type = _registry.Find(typeName);
            if (type == nullptr)
                return Fail(file, target, "set." + key, "unknown component type '" + typeName + "'");
            Component* c = target->GetComponent(*type);
            if (c == nullptr) return Fail(file, target, "set." + key, "no " + typeName + " on this object");
            const FieldInfo* field = type->FindField(fieldName);
            if (field == nullptr)
                return Fail(file, target, "set." + key, typeName + " has no field '" + fieldName + "'");
            if (field->state) return Fail(file, target, "set." + key, StateMessage(typeName, fieldName));
            _pending.push_back({c, field, &value, &file, &root});
        }
        return true;
    }

    // The roots absolute paths start from: a scene's own (by name, first wins), then the kept ones; an
    // instance made at run time sees every root.
    std::vector<SceneObject*> SearchRoots() {
        if (topParent != nullptr) return _world.Roots();
        std::vector<SceneObject*> out = roots;
        for (SceneObject* r : _world.Roots()) {
            if (r->SceneId() == kPersistentScene) out.push_back(r);
        }
        return out;
    }

    SceneObject* FindObject(std::string_view path) {
        if (path == "." || path.starts_with("./")) {
            if (_anchor == nullptr) return nullptr;
            return path.size() <= 2 ? _anchor : _anchor->Find(path.substr(2));
        }
        if (_rootsByName.empty()) {
            for (SceneObject* r : SearchRoots()) _rootsByName.emplace(r->Name(), r);
        }
        const auto slash = path.find('/');
        auto it = _rootsByName.find(std::string(path.substr(0, slash)));
        if (it == _rootsByName.end()) return nullptr;
        if (slash == std::string_view::npos) return it->second;
        if (SceneObject* found = it->second->Find(path.substr(slash + 1))) return found;
        // Another root of the same name may hold the rest of the path.
        for (SceneObject* r : SearchRoots()) {
            if (r != it->second && r->Name() == it->first) {
                if (SceneObject* found = r->Find(path.substr(slash + 1))) return found;
            }
        }
        return nullptr;
    }

    World& _world;
    const TypeRegistry& _registry;
    const SceneDocument& _doc;
    std::vector<Pending> _pending;
    std::vector<std::string> _prefabStack;
    const std::string* _instanceFile = nullptr;  // the file of the prefab instance being made
    int _depth = 0;                              // objects open above the one being made
    SceneObject* _anchor = nullptr;              // what "./" means for the field being set
    std::unordered_map<std::string, SceneObject*> _rootsByName;
};

SceneLoadResult Failed(SceneLoadError error) {
    SceneLoadResult r;
    r.error = std::move(error);
    return r;
}

}  // namespace

SceneLoader::SceneLoader(const TypeRegistry& registry, std::filesystem::path contentRoot)
    : _registry(registry), _contentRoot(std::move(contentRoot)) {}

std::filesystem::path SceneLoader::ScenePath(std::string_view scene) const {
    if (scene.ends_with(".json")) return std::filesystem::path(scene);
    return _contentRoot / "scenes" / (std::string(scene) + ".json");
}

std::filesystem::path SceneLoader::PrefabPath(std::string_view prefab) const {
    return _contentRoot / "prefabs" / (std::string(prefab) + ".json");
}

bool SceneLoader::Parse(const std::filesystem::path& file, SceneDocument& out, SceneLoadError& error) const {
    std::string text;
    if (!ReadWholeFile(file, text)) {
        error = SceneLoadError{file.string(), "", "", "cannot read the file"};
        return false;
    }
    if (!ParseText(text, file.string(), out, error)) return false;
    if (!out.root.contains("name")) out.name = file.stem().string();
    return true;
}

bool SceneLoader::ParseText(std::string_view text, const std::string& fileLabel, SceneDocument& out,
                            SceneLoadError& error) const {
    out = SceneDocument();
    out.file = fileLabel;
    try {
        out.root = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        error = SceneLoadError{fileLabel, "", "", ParseMessage(e)};
        return false;
    }
    if (!out.root.is_object()) {
        error = SceneLoadError{fileLabel, "", "", "expected {\"name\": …, \"objects\": [ … ]} at the top"};
        return false;
    }
    for (const auto& [key, value] : out.root.items()) {
        if (key != "name" && key != "objects" && key != "comment") {
            error = SceneLoadError{fileLabel, "", key, "unknown key '" + key + "' at the top of a scene"};
            return false;
        }
    }
    if (auto it = out.root.find("name"); it != out.root.end()) {
        if (!it->is_string() || it->get<std::string>().empty()) {
            error = SceneLoadError{fileLabel, "", "name", "expected the scene's name"};
            return false;
        }
        out.name = it->get<std::string>();
    } else {
        out.name = std::filesystem::path(fileLabel).stem().string();
    }
    auto objects = out.root.find("objects");
    if (objects == out.root.end() || !objects->is_array()) {
        error = SceneLoadError{fileLabel, "", "objects", "expected a list of objects"};
        return false;
    }
    for (const json& node : *objects) {
        if (!ReadPrefabs(node, out, fileLabel, 0, error)) return false;
    }
    return true;
}

bool SceneLoader::ReadPrefabs(const json& node, SceneDocument& doc, const std::string& usedIn, int depth,
                              SceneLoadError& error) const {
    if (!node.is_object()) return true;  // reported with its object when built
    if (depth >= kMaxDepth) {
        error = SceneLoadError{usedIn, "", "children", TooDeep()};
        return false;
    }
    if (auto it = node.find("prefab"); it != node.end() && it->is_string()) {
        const std::string name = it->get<std::string>();
        if (!doc.prefabs.contains(name)) {
            if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) {
                error = SceneLoadError{usedIn, "", "prefab", "'" + name + "' is not a prefab name"};
                return false;
            }
            const std::filesystem::path path = PrefabPath(name);
            std::string text;
            if (!ReadWholeFile(path, text)) {
                error =
                    SceneLoadError{usedIn, "", "prefab", "no prefab '" + name + "' (" + path.string() + ")"};
                return false;
            }
            SceneDocument::Prefab prefab;
            prefab.file = path.string();
            try {
                prefab.root = json::parse(text);
            } catch (const json::parse_error& e) {
                error = SceneLoadError{prefab.file, "", "", ParseMessage(e)};
                return false;
            }
            if (!prefab.root.is_object()) {
                error = SceneLoadError{prefab.file, "", "", "expected one object {\"name\": …} at the top"};
                return false;
            }
            // Inserted before its insides are read, so a prefab that contains itself stops here.
            const json& root = doc.prefabs.emplace(name, std::move(prefab)).first->second.root;
            if (!ReadPrefabs(root, doc, doc.prefabs.find(name)->second.file, depth + 1, error)) return false;
        }
    }
    if (auto it = node.find("children"); it != node.end() && it->is_array()) {
        for (const json& child : *it) {
            if (!ReadPrefabs(child, doc, usedIn, depth + 1, error)) return false;
        }
    }
    return true;
}

SceneLoadResult SceneLoader::Build(World& world, const SceneDocument& document) const {
    Builder builder(world, _registry, document);
    bool ok = true;
    for (const json& node : document.root["objects"]) {
        if (builder.MakeNode(node, nullptr, document.file, nullptr) == nullptr) {
            ok = false;
            break;
        }
    }
    ok = ok && builder.SetFields();
    if (!ok) {
        for (SceneObject* r : builder.roots) world.DestroyImmediate(r);
        return Failed(builder.failure.value_or(SceneLoadError{document.file, "", "", "load failed"}));
    }
    SceneLoadResult result;
    result.roots = std::move(builder.roots);
    return result;
}

SceneLoadResult SceneLoader::Load(World& world, const std::filesystem::path& file) const {
    SceneDocument doc;
    SceneLoadError error;
    if (!Parse(file, doc, error)) return Failed(std::move(error));
    world.BeginLoadBatch();
    SceneLoadResult result = Build(world, doc);
    world.EndLoadBatch();
    return result;
}

SceneLoadResult SceneLoader::LoadText(World& world, std::string_view text,
                                      const std::string& fileLabel) const {
    SceneDocument doc;
    SceneLoadError error;
    if (!ParseText(text, fileLabel, doc, error)) return Failed(std::move(error));
    world.BeginLoadBatch();
    SceneLoadResult result = Build(world, doc);
    world.EndLoadBatch();
    return result;
}

SceneLoadResult SceneLoader::InstantiatePrefab(World& world, std::string_view prefab,
                                               SceneObject* parent) const {
    // A one-object scene whose only object is the instance.
    SceneDocument doc;
    doc.file = "prefab " + std::string(prefab);
    doc.name = std::string(prefab);
    json instance = {{"prefab", std::string(prefab)}};
    SceneLoadError error;
    if (!ReadPrefabs(instance, doc, doc.file, 0, error)) return Failed(std::move(error));
    world.BeginLoadBatch();
    Builder builder(world, _registry, doc);
    builder.topParent = parent;
    SceneObject* made = builder.MakeNode(instance, parent, doc.file, nullptr);
    SceneLoadResult result;
    if (made == nullptr || !builder.SetFields()) {
        for (SceneObject* r : builder.roots) world.DestroyImmediate(r);
        result.error = builder.failure.value_or(SceneLoadError{doc.file, "", "", "instantiation failed"});
    } else {
        result.roots.push_back(made);
    }
    world.EndLoadBatch();
    return result;
}

}  // namespace lh
