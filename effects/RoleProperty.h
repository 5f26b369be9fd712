#pragma once
// A character's named battle statistics for battle records: values by property name, the
// names taken from a fixed list of 46 ids (39 to 46 all name "other", one shared entry).
// When created it makes sure the "BattleRecord" folder exists next to the application's data
// folder. Main thread only.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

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

protected:
    void Awake() override;

private:
    std::map<std::string, float> values_;
    std::vector<std::string> order_;
};
