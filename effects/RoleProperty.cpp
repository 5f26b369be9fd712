/*
 * Stores statistics by name rather than by id. Ids are translated through a fixed table, and a
 * separate list keeps the order of first insertion, which the sorted map would lose.
 */
#include "effects/RoleProperty.h"

#include <filesystem>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

namespace {

// Ids 1..46 in order.
const std::array<const char*, RoleProperty::PROPERTY_COUNT> kNames = {
    "等级", "生命", "最大生命", "攻击力", "护甲", "魔抗", "速度",
    "伤害加成系数（%）", "伤害减免系数（%）", "施法率（%）", "后期基础施法率（%）", "暴击率（%）", "暴击伤害系数（%）",
    "抗暴率（%）", "治疗加成系数（%）", "受到治疗加成系数（%）",
    "物伤", "法伤", "物免", "法免",
    "速度加成", "攻击加成", "护甲加成", "控制几率", "控制抵抗", "技能伤害",
    "对高爆型伤害", "对穿甲型伤害", "对防御型伤害", "对辅助型伤害", "受穿甲型伤害降低", "受高爆型伤害降低",
    "受防御型伤害降低", "受辅助型伤害降低",
    "暴伤抵抗", "修理暴击", "修理暴击效果", "生命加成",
    "other", "other", "other", "other", "other", "other", "other", "other",
};

}  // namespace

std::string RoleProperty::NameOf(int id) {
    if (id < 1 || id > PROPERTY_COUNT) return {};
    // Ids start at 1 and the table at 0, so id 1 reads entry 0.
    return kNames[static_cast<size_t>(id - 1)];
}

std::string RoleProperty::BattleRecordFolder() { return engine::Application::dataPath() + "/../BattleRecord"; }

void RoleProperty::Awake() {
    std::error_code error;
    // The error_code form reports failure without throwing, and an existing folder is no error.
    std::filesystem::create_directories(BattleRecordFolder(), error);
    if (error) engine::Debug::LogError("RoleProperty: cannot make " + BattleRecordFolder() + ": " + error.message());
}

void RoleProperty::AddProperty(int id, float value) {
    const std::string name = NameOf(id);
    if (name.empty()) {
        engine::Debug::LogError("RoleProperty.AddProperty: no property with id " + std::to_string(id));
        return;
    }
    auto [it, added] = values_.insert_or_assign(name, value);
    // Only a new name is listed: adding id 39 and then 40 overwrites "other" and lists it once.
    if (added) order_.push_back(name);
}

void RoleProperty::SetValue(int id, float value) {
    // An invalid id gives an empty name, which AddProperty never stores, so it is silently
    // ignored.
    auto it = values_.find(NameOf(id));
    if (it != values_.end()) it->second = value;
}

std::optional<float> RoleProperty::GetValue(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}
