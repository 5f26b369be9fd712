#pragma once
// A character's named battle statistics for battle records: values by property name, the
// names taken from a fixed list of 46 ids (39 to 46 all name "other", one shared entry).
// When created it makes sure the "BattleRecord" folder exists next to the application's data
// folder. Main thread only.

#include <array>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"

class RoleProperty : public engine::Behaviour {
public:
    static constexpr int PROPERTY_COUNT = 46;
    // The name of property `id` (1..46); empty for any other id.
    static std::string NameOf(int id);

    // Sets or adds the value under the name of `id`; an id outside 1..46 is logged and ignored.
    void AddProperty(int id, float value);
    // Sets the value only when its name is already present.
    void SetValue(int id, float value);
    // The value, or none for a name not present.
    std::optional<float> GetValue(const std::string& name) const;
    // The names present, in the order they were first added.
    const std::vector<std::string>& GetNames() const { return order_; }

    // The folder made next to the data folder: <data path>/../BattleRecord.
    static std::string BattleRecordFolder();

    int uid = 0;

    const char* TypeName() const override { return "RoleProperty"; }

    static void Describe(auto& d) {
        using R = RoleProperty;
        d.Class("RoleProperty", "A character's named battle statistics", engine::BaseClass<engine::Behaviour>);
        d.Configured("uid", "the character's id", &R::uid);
        d.Method("AddProperty", "sets or adds the value under the name of id (1..46)", &R::AddProperty);
        d.Method("SetValue", "sets the value of id only when its name is present", &R::SetValue);
        // A name not present is an error in the calling script.
        d.Method("GetValue", "the value under the name; an error when not present", [](const R& r, const std::string& name) {
            const auto value = r.GetValue(name);
            if (!value) throw std::runtime_error("RoleProperty.GetValue: no property named '" + name + "'");
            return *value;
        });
        d.Method("GetNames", "the names present, in the order first added", [](const R& r) { return r.GetNames(); });
        d.StaticFunction("NameOf", "the name of property id (1..46); empty for any other", [](int id) {
            return R::NameOf(id);
        });
    }

protected:
    void Awake() override;

private:
    std::map<std::string, float> values_;
    std::vector<std::string> order_;
};
