#pragma once
// Small helpers for buttons, images, texts, objects and callbacks that screens share.
// Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/GameObject.h"

namespace engine {
class Button;
class Graphic;
class Image;
class Material;
class Object;
}  // namespace engine

// A callback with the object it belongs to (none for free functions).
struct TargetedAction {
    std::weak_ptr<engine::Object> target;
    bool hasTarget = false;
    std::function<void()> fn;
};

class GlobalExtension {
public:
    static constexpr const char* kGrayMaterial = "UI-DefaultGray";

    static void DisableButton(engine::Button& button, bool state);
    static void ToGray(engine::Image& image);
    // "\\n" (backslash, n) becomes a line break, "@" the ideographic space U+3000.
    static std::string FormatText(const std::string& str);
    // As FormatText, and each ordinary space becomes U+3000 too.
    static std::string FormatChatName(const std::string& str);
    // False without a target object or when it was destroyed.
    static bool IsNormal(const TargetedAction& action);
    static void Do(const TargetedAction& action);
    template <class T>
    static std::shared_ptr<T> AddMissingComponent(engine::GameObject& obj) {
        if (auto existing = obj.GetComponent<T>()) return existing;
        return obj.AddComponent<T>();
    }
    static void SetActiveByScale(engine::GameObject& obj, bool isShow);
    static void HideByXScale(engine::GameObject& obj);
    static void ShowByXScale(engine::GameObject& obj);
    // The object and all its descendants, inactive ones included. An unknown name is logged.
    static void SetLayer(engine::GameObject& obj, int layer);
    static void SetLayer(engine::GameObject& obj, const std::string& layerName);

private:
    static void UseGrayMaterial(engine::Graphic& graphic);
};
