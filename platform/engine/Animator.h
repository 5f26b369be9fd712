#pragma once
// A state-machine animator model: plays one state per layer of its controller, advancing each
// state's normalised time with the engine's frame time (times `speed`) over the state's length
// in its Update. No pose is computed. Scripts and behaviours switch states with Play and read
// integer parameters. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AnimatorController.h"
#include "platform/engine/AnimatorStateInfo.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"

namespace engine {

class Animator : public Behaviour {
public:
    // The 32-bit hash states are known by (CRC-32 of the text, as a signed number).
    static int StringToHash(std::string_view name);

    std::shared_ptr<AnimatorController> runtimeAnimatorController() const { return controller_; }
    // Every layer starts again in its default state at time 0.
    void set_runtimeAnimatorController(std::shared_ptr<AnimatorController> controller);

    int layerCount() const { return static_cast<int>(layers_.size()); }
    // -1 when no layer has that name.
    int GetLayerIndex(std::string_view layerName) const;
    // An empty record (hash 0) for a layer that does not exist.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    // No transitions are modelled: always the empty record.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
    bool IsInTransition(int /*layerIndex*/) const { return false; }

    // Switches to the state named by full path or short name (in `layer`, or the first layer
    // holding it when -1) at `normalizedTime`. False, with a warning, when there is no such state.
    bool Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    bool Play(int stateNameHash, int layer = -1, float normalizedTime = 0);

    void SetInteger(const std::string& name, int value) { integers_[name] = value; }
    // 0 for a parameter never set.
    int GetInteger(const std::string& name) const;

    // Advances every layer by `deltaTime` seconds (already scaled by the caller).
    void Advance(float deltaTime);

    float speed = 1;

    const char* TypeName() const override { return "Animator"; }

    static void Describe(auto& d) {
        using A = Animator;
        d.Class("engine.Animator", "Plays an animator controller's states, one per layer", BaseClass<Behaviour>);
        d.StaticFunction("StringToHash", "the hash states are known by", [](const std::string& name) { return A::StringToHash(name); });
        d.Configured("controller", "the state machine played; every layer starts again in its default state",
                     &A::runtimeAnimatorController, &A::set_runtimeAnimatorController);
        d.ReadOnly("layerCount", "number of layers", &A::layerCount);
        d.Configured("speed", "how fast states advance (1: as authored)", &A::speed);
        d.Method("GetLayerIndex", "the layer of that name, or -1", [](const A& a, const std::string& name) { return a.GetLayerIndex(name); });
        d.Method("GetCurrentAnimatorStateInfo", "what a layer plays now", &A::GetCurrentAnimatorStateInfo);
        d.Method("GetNextAnimatorStateInfo", "what a layer moves to (always nothing: no transitions)", &A::GetNextAnimatorStateInfo);
        d.Method("IsInTransition", "a layer is moving between states (never)", &A::IsInTransition);
        d.Method(
            "Play", "switches to a state by name or hash [, layer [, normalized time]]; false when there is no such state",
            [](A& a, const std::string& name, std::optional<int> layer, std::optional<float> time) {
                return a.Play(name, layer.value_or(-1), time.value_or(0));
            },
            [](A& a, int hash, std::optional<int> layer, std::optional<float> time) {
                return a.Play(hash, layer.value_or(-1), time.value_or(0));
            });
        d.Method("SetInteger", "sets an integer parameter", &A::SetInteger);
        d.Method("GetInteger", "an integer parameter (0 when never set)", &A::GetInteger);
    }

protected:
    void Update() override;

private:
    struct LayerPlayback {
        int state = -1;    // index into the controller layer's states; -1 none
        float seconds = 0;  // time in the state
    };

    const AnimatorControllerState* StateOf(int layerIndex) const;
    std::string FullPath(int layerIndex, int stateIndex) const;
    // The (layer, state) a name or hash selects; false when none.
    bool Find(int hash, int layer, int* foundLayer, int* foundState) const;
    void Enter(int layerIndex, int stateIndex, float normalizedTime);

    std::shared_ptr<AnimatorController> controller_;
    std::vector<LayerPlayback> layers_;
    std::map<std::string, int, std::less<>> integers_;
};

}  // namespace engine
