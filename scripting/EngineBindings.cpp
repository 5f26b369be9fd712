// Lua bindings of the engine classes scripts use: objects, game objects, transforms,
// components and behaviours, vectors, colours, time, preferences, application, input, log.
// Value types (vectors, colours) cross as objects copied on each read; scripts make new ones
// with Vector3.New(x, y, z). Components are looked up by their type name.
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/Vector4.h"
#include "platform/lua/Binder.h"
#include "scripting/BindingRegistry.h"

namespace GameLogic {

namespace {

using engine::Component;
using engine::GameObject;
using engine::Transform;
using GOPtr = std::shared_ptr<GameObject>;

// The first component whose type name is `type` (the binder shows it as its bound class).
std::shared_ptr<Component> ComponentByName(const GameObject& go, const std::string& type) {
    // Components are tried in the object's own order and the name has to match exactly, so a base
    // class name does not find a component that reports a derived one. The alive check comes
    // first, so a destroyed component is passed over before its type name is read.
    for (const auto& c : go.components())
        if (engine::IsAlive(c) && type == c->TypeName()) return c;
    return nullptr;
}

// Looks the type up in the component registry, creates an instance and hands it to the game
// object. Unlike ComponentByName, which returns null for a name it can't find, this throws.
std::shared_ptr<Component> AddComponentByName(GameObject& go, const std::string& type) {
    const auto* info = engine::ComponentRegistry::Find(type);
    // A type may be registered without a create function; it can't be added by name, so it gets
    // the same error as an unknown one.
    if (!info || !info->create) throw std::runtime_error("AddComponent: unknown component type '" + type + "'");
    return go.AddComponent(info->create());
}

// Binds the value types together with their factories. Constants such as zero and white are static
// properties read through a lambda that returns by value, so a script that changes the object it
// got does not change the constant.
void BindValueTypes(lua::Binder& b) {
    using engine::Color;
    using engine::Quaternion;
    using engine::Vector2;
    using engine::Vector3;
    using engine::Vector4;
    b.BeginClass<Vector2>("Vector2")
        .AddFactory([](std::optional<float> x, std::optional<float> y) {
            // Omitted arguments become 0, so New(3) gives (3, 0). The braces build the vector
            // before make_shared sees it, which also works for a plain aggregate without a
            // constructor.
            return std::make_shared<Vector2>(Vector2{x.value_or(0), y.value_or(0)});
        })
        .AddField("x", &Vector2::x)
        .AddField("y", &Vector2::y)
        .AddProperty("magnitude", &Vector2::magnitude)
        .AddStaticProperty("zero", [] { return Vector2::zero(); })
        .AddStaticProperty("one", [] { return Vector2::one(); })
        .EndClass();
    // The operators are exposed as named methods. They take their operands by const reference and
    // return a new vector, so a script has to use the result: (1, 2, 3) with Mul(2) gives (2, 4,
    // 6) and leaves the original alone.
    b.BeginClass<Vector3>("Vector3")
        .AddFactory([](std::optional<float> x, std::optional<float> y, std::optional<float> z) {
            return std::make_shared<Vector3>(Vector3{x.value_or(0), y.value_or(0), z.value_or(0)});
        })
        .AddField("x", &Vector3::x)
        .AddField("y", &Vector3::y)
        .AddField("z", &Vector3::z)
        .AddProperty("magnitude", &Vector3::magnitude)
        .AddMethod("Add", [](const Vector3& a, const Vector3& o) { return a + o; })
        .AddMethod("Sub", [](const Vector3& a, const Vector3& o) { return a - o; })
        .AddMethod("Mul", [](const Vector3& a, float s) { return a * s; })
        .AddMethod("Equals", [](const Vector3& a, const Vector3& o) { return a == o; })
        .AddStaticProperty("zero", [] { return Vector3::zero(); })
        .AddStaticProperty("one", [] { return Vector3::one(); })
        .AddStaticProperty("up", [] { return Vector3::up(); })
        .AddStaticProperty("right", [] { return Vector3::right(); })
        .AddStaticProperty("forward", [] { return Vector3::forward(); })
        .AddStaticFunction("Distance", [](const Vector3& a, const Vector3& o) { return Vector3::Distance(a, o); })
        .AddStaticFunction("Dot", [](const Vector3& a, const Vector3& o) { return Vector3::Dot(a, o); })
        .AddStaticFunction("Lerp", [](const Vector3& a, const Vector3& o, float t) { return Vector3::Lerp(a, o, t); })
        .EndClass();
    b.BeginClass<Vector4>("Vector4")
        .AddFactory([](std::optional<float> x, std::optional<float> y, std::optional<float> z, std::optional<float> w) {
            // The fourth component defaults to 0 like the others, unlike the alpha of Color, which
            // defaults to 1.
            return std::make_shared<Vector4>(x.value_or(0), y.value_or(0), z.value_or(0), w.value_or(0));
        })
        .AddField("x", &Vector4::x)
        .AddField("y", &Vector4::y)
        .AddField("z", &Vector4::z)
        .AddField("w", &Vector4::w)
        .EndClass();
    // The factory takes plain floats, not optional ones, so it has no defaults for missing
    // components. Four zeros would not be a rotation; scripts take identity for no rotation, or
    // Euler to build one from three angles.
    b.BeginClass<Quaternion>("Quaternion")
        .AddFactory([](float x, float y, float z, float w) { return std::make_shared<Quaternion>(x, y, z, w); })
        .AddField("x", &Quaternion::x)
        .AddField("y", &Quaternion::y)
        .AddField("z", &Quaternion::z)
        .AddField("w", &Quaternion::w)
        .AddStaticProperty("identity", [] { return Quaternion::identity(); })
        .AddStaticFunction("Euler", [](float x, float y, float z) { return Quaternion::Euler(x, y, z); })
        .EndClass();
    b.BeginClass<Color>("Color")
        .AddFactory([](std::optional<float> r, std::optional<float> g, std::optional<float> bl, std::optional<float> a) {
            // Missing colour channels are 0 but missing alpha is 1, so New(1, 0, 0) is an opaque
            // red and New() an opaque black. A transparent colour needs its alpha passed as 0.
            return std::make_shared<Color>(r.value_or(0), g.value_or(0), bl.value_or(0), a.value_or(1));
        })
        .AddField("r", &Color::r)
        .AddField("g", &Color::g)
        .AddField("b", &Color::b)
        .AddField("a", &Color::a)
        .AddStaticProperty("white", [] { return Color::white(); })
        .AddStaticProperty("black", [] { return Color::black(); })
        .AddStaticProperty("clear", [] { return Color::clear(); })
        .AddStaticProperty("red", [] { return Color::red(); })
        .AddStaticProperty("green", [] { return Color::green(); })
        .AddStaticProperty("blue", [] { return Color::blue(); })
        .EndClass();
}

// Each base is bound before the classes that name it: Object first, then its direct children, and
// Component ahead of Transform and Behaviour. Keep that order when adding a class.
void BindObjects(lua::Binder& b) {
    b.BeginClass<engine::Object>("Object")
        .AddProperty("name", [](const engine::Object& o) { return o.name(); },
                     [](engine::Object& o, std::string n) { o.set_name(std::move(n)); })
        .AddMethod("GetInstanceID", &engine::Object::GetInstanceID)
        .AddStaticFunction("Destroy", [](std::shared_ptr<engine::Object> o, std::optional<double> delay) {
            // Without a delay the object is destroyed with a delay of 0. DestroyImmediate below is
            // the separate call that takes no delay.
            engine::Object::Destroy(o, delay.value_or(0));
        })
        .AddStaticFunction("DestroyImmediate", [](std::shared_ptr<engine::Object> o) { engine::Object::DestroyImmediate(o); })
        .AddStaticFunction("DontDestroyOnLoad", [](GOPtr go) {
            // A null game object is ignored here and does not reach the scene manager.
            if (go) engine::SceneManager::DontDestroyOnLoad(go);
        })
        .EndClass();
    // The raw content is wrapped in engine::Bytes, which gives it a type of its own, apart from
    // the string that `text` returns.
    b.BeginClass<engine::TextAsset, engine::Object>("TextAsset")
        .AddProperty("text", &engine::TextAsset::text)
        .AddProperty("bytes", [](const engine::TextAsset& t) { return engine::Bytes{t.bytes()}; })
        .EndClass();
    // Adds no members of its own. A script can read what Object provides and pass the prefab to
    // GameObject.Instantiate, which has overloads for it.
    b.BeginClass<engine::Prefab, engine::Object>("Prefab").EndClass();
    // A new object without a name is called "GameObject". Instantiate is bound with four
    // overloads: the source is a live object or a prefab, each with or without a parent.
    // GetComponent and AddComponent go through the two helpers above, so a wrong name gives null
    // from the first and an error from the second.
    b.BeginClass<GameObject, engine::Object>("GameObject")
        .AddFactory([](std::optional<std::string> name) { return GameObject::Create(name.value_or("GameObject")); })
        .AddStaticFunction("Find", [](std::string_view name) { return GameObject::Find(name); })
        .AddStaticFunction("FindWithTag", [](std::string_view tag) { return GameObject::FindWithTag(tag); })
        .AddStaticFunction(
            "Instantiate", [](GOPtr original) { return GameObject::Instantiate(original); },
            [](GOPtr original, Transform* parent) { return GameObject::Instantiate(original, parent); },
            [](const engine::Prefab& prefab) { return GameObject::Instantiate(prefab); },
            [](const engine::Prefab& prefab, Transform* parent) { return GameObject::Instantiate(prefab, parent); })
        .AddProperty("transform", &GameObject::transform)
        .AddProperty("activeSelf", &GameObject::activeSelf)
        .AddProperty("activeInHierarchy", &GameObject::activeInHierarchy)
        .AddProperty("tag", [](const GameObject& g) { return g.tag(); },
                     [](GameObject& g, std::string t) { g.set_tag(std::move(t)); })
        .AddProperty("layer", &GameObject::layer, &GameObject::set_layer)
        .AddMethod("SetActive", &GameObject::SetActive)
        .AddMethod("CompareTag", [](const GameObject& g, std::string_view t) { return g.CompareTag(t); })
        .AddMethod("GetComponent", [](const GameObject& g, const std::string& type) { return ComponentByName(g, type); })
        .AddMethod("AddComponent", [](GameObject& g, const std::string& type) { return AddComponentByName(g, type); })
        .AddMethod("SendMessage", &GameObject::SendMessage)
        .EndClass();
    // There is no factory here, since a component belongs to a game object and is made through
    // AddComponent. The tag is read-only on a component; it is changed through the game object.
    b.BeginClass<Component, engine::Object>("Component")
        .AddProperty("gameObject", &Component::gameObject)
        .AddProperty("transform", &Component::transform)
        .AddProperty("tag", [](const Component& c) { return c.tag(); })
        .AddMethod("GetComponent", [](const Component& c, const std::string& type) {
            // A component may have no game object, in which case the lookup gives null and the
            // pointer is not followed.
            return c.gameObject() ? ComponentByName(*c.gameObject(), type) : nullptr;
        })
        .EndClass();
    // `parent` has no setter; scripts change it through SetParent, where leaving out the last
    // argument uses the engine's default. Positions, rotations and scales are value types and so
    // are copies when read: changing x on the returned vector does not move the object. A script
    // reads the position, changes it and assigns the whole vector back.
    b.BeginClass<Transform, Component>("Transform")
        .AddProperty("parent", &Transform::parent)
        .AddMethod("SetParent", [](Transform& t, Transform* parent) { return t.SetParent(parent); },
                   [](Transform& t, Transform* parent, bool stays) { return t.SetParent(parent, stays); })
        .AddProperty("childCount", &Transform::childCount)
        .AddMethod("GetChild", &Transform::GetChild)
        .AddMethod("Find", &Transform::Find)
        .AddProperty("root", &Transform::root)
        .AddMethod("GetSiblingIndex", &Transform::GetSiblingIndex)
        .AddMethod("SetSiblingIndex", &Transform::SetSiblingIndex)
        .AddMethod("SetAsFirstSibling", &Transform::SetAsFirstSibling)
        .AddMethod("SetAsLastSibling", &Transform::SetAsLastSibling)
        .AddProperty("localPosition", &Transform::localPosition, &Transform::set_localPosition)
        .AddProperty("localRotation", &Transform::localRotation, &Transform::set_localRotation)
        .AddProperty("localEulerAngles", &Transform::localEulerAngles, &Transform::set_localEulerAngles)
        .AddProperty("localScale", &Transform::localScale, &Transform::set_localScale)
        .AddProperty("position", &Transform::position, &Transform::set_position)
        .AddProperty("rotation", &Transform::rotation, &Transform::set_rotation)
        .AddProperty("eulerAngles", &Transform::eulerAngles, &Transform::set_eulerAngles)
        .AddMethod("Translate", &Transform::Translate)
        .EndClass();
    // `enabled` is the component's own switch and can be written. isActiveAndEnabled is read-only;
    // a script influences it through that switch and the game object's active state.
    b.BeginClass<engine::Behaviour, Component>("Behaviour")
        .AddProperty("enabled", &engine::Behaviour::enabled, &engine::Behaviour::set_enabled)
        .AddProperty("isActiveAndEnabled", &engine::Behaviour::isActiveAndEnabled)
        .EndClass();
}

// The classes bound here have static members and no factory, so scripts call them on the class
// itself and make no instances.
void BindServices(lua::Binder& b) {
    using engine::PlayerPrefs;
    // timeScale is the one property here with a setter; the clocks and the frame count are
    // read-only to scripts.
    b.BeginClass<engine::Time>("Time")
        .AddStaticProperty("time", &engine::Time::time)
        .AddStaticProperty("deltaTime", &engine::Time::deltaTime)
        .AddStaticProperty("unscaledTime", &engine::Time::unscaledTime)
        .AddStaticProperty("unscaledDeltaTime", &engine::Time::unscaledDeltaTime)
        .AddStaticProperty("fixedTime", &engine::Time::fixedTime)
        .AddStaticProperty("fixedDeltaTime", &engine::Time::fixedDeltaTime)
        .AddStaticProperty("timeScale", &engine::Time::timeScale, &engine::Time::set_timeScale)
        .AddStaticProperty("frameCount", &engine::Time::frameCount)
        .AddStaticProperty("realtimeSinceStartup", &engine::Time::realtimeSinceStartup)
        .EndClass();
    // The default argument is optional and falls back to 0, 0.0 or an empty string. GetInt
    // returning 0 can therefore mean a stored 0 or a missing key, and HasKey tells the two apart.
    b.BeginClass<PlayerPrefs>("PlayerPrefs")
        .AddStaticFunction("GetInt", [](std::string_view k, std::optional<int> d) { return PlayerPrefs::GetInt(k, d.value_or(0)); })
        .AddStaticFunction("GetFloat", [](std::string_view k, std::optional<float> d) { return PlayerPrefs::GetFloat(k, d.value_or(0.0f)); })
        .AddStaticFunction("GetString", [](std::string_view k, std::optional<std::string> d) {
            return PlayerPrefs::GetString(k, d.value_or(""));
        })
        .AddStaticFunction("SetInt", &PlayerPrefs::SetInt)
        .AddStaticFunction("SetFloat", &PlayerPrefs::SetFloat)
        .AddStaticFunction("SetString", &PlayerPrefs::SetString)
        .AddStaticFunction("HasKey", &PlayerPrefs::HasKey)
        .AddStaticFunction("DeleteKey", &PlayerPrefs::DeleteKey)
        .AddStaticFunction("DeleteAll", &PlayerPrefs::DeleteAll)
        .AddStaticFunction("Save", &PlayerPrefs::Save)
        .EndClass();
    // The path and version getters are wrapped in lambdas, which return by value, so the binder
    // receives a copy even if the engine hands out a reference. targetFrameRate is the one
    // property here that scripts can set.
    b.BeginClass<engine::Application>("Application")
        .AddStaticProperty("dataPath", [] { return engine::Application::dataPath(); })
        .AddStaticProperty("persistentDataPath", [] { return engine::Application::persistentDataPath(); })
        .AddStaticProperty("streamingAssetsPath", [] { return engine::Application::streamingAssetsPath(); })
        .AddStaticProperty("platform", &engine::Application::platform)
        .AddStaticProperty("isEditor", &engine::Application::isEditor)
        .AddStaticProperty("isMobilePlatform", &engine::Application::isMobilePlatform)
        .AddStaticProperty("internetReachability", &engine::Application::internetReachability)
        .AddStaticProperty("targetFrameRate", &engine::Application::targetFrameRate,
                           &engine::Application::set_targetFrameRate)
        .AddStaticProperty("version", [] { return engine::Application::version(); })
        .AddStaticFunction("OpenURL", &engine::Application::OpenURL)
        .AddStaticFunction("Quit", &engine::Application::Quit)
        .EndClass();
    // The key functions are wrapped so that the argument is a key's name as a string; the mouse
    // functions are bound directly to the engine's own.
    b.BeginClass<engine::Input>("Input")
        .AddStaticProperty("mousePosition", &engine::Input::mousePosition)
        .AddStaticProperty("touchCount", &engine::Input::touchCount)
        .AddStaticFunction("GetMouseButton", &engine::Input::GetMouseButton)
        .AddStaticFunction("GetMouseButtonDown", &engine::Input::GetMouseButtonDown)
        .AddStaticFunction("GetMouseButtonUp", &engine::Input::GetMouseButtonUp)
        .AddStaticFunction("GetKey", [](std::string_view name) { return engine::Input::GetKey(name); })
        .AddStaticFunction("GetKeyDown", [](std::string_view name) { return engine::Input::GetKeyDown(name); })
        .AddStaticFunction("GetKeyUp", [](std::string_view name) { return engine::Input::GetKeyUp(name); })
        .EndClass();
    // Read-only: scripts can query the screen but have no way here to resize it.
    b.BeginClass<engine::Screen>("Screen")
        .AddStaticProperty("width", &engine::Screen::width)
        .AddStaticProperty("height", &engine::Screen::height)
        .AddStaticProperty("dpi", &engine::Screen::dpi)
        .EndClass();
    // The wrappers take a single message and return nothing, so a script joins its parts into one
    // string before the call.
    b.BeginClass<engine::Debug>("Debug")
        .AddStaticFunction("Log", [](std::string_view m) { engine::Debug::Log(m); })
        .AddStaticFunction("LogWarning", [](std::string_view m) { engine::Debug::LogWarning(m); })
        .AddStaticFunction("LogError", [](std::string_view m) { engine::Debug::LogError(m); })
        .EndClass();
}

}  // namespace

// Puts the classes into the `engine` namespace, where scripts reach them as engine.Vector3 and so
// on. The value types come first because the properties of Transform use vectors and quaternions.
// A new class has to be bound between BeginNamespace and EndNamespace, or it ends up outside that
// namespace.
void RegisterEngineBindings(lua::State& state) {
    lua::Binder binder(state);
    binder.BeginNamespace("engine");
    BindValueTypes(binder);
    BindObjects(binder);
    BindServices(binder);
    binder.EndNamespace();
}

}  // namespace GameLogic
