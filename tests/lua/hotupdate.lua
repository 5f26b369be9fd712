-- The hot update's classes as scripts see them: version records and comparison, the progress
-- record with its setters, the update states, the background download's queries.
local T = require("testlib")

for _, name in ipairs({"VersionManager", "GuildUpdateManager", "ResUpdateProgress", "ResourcesUpdateState"}) do
  T.truthy(_G[name] ~= nil, "global " .. name)
end
T.eq(GameLogic.VersionManager, VersionManager, "namespaced and short names are one table")
T.eq(ResUpdate.ResUpdateProgress, ResUpdateProgress, "ResUpdate namespace")

T.eq(VersionManager.VersionCompare("1.2.3", "1.2.4"), 3, "first differing part")
T.eq(VersionManager.VersionCompare("1.2", "1.2.0"), -1, "part counts differ")
T.eq(VersionManager.VersionCompare("1.02", "1.2"), 0, "parts compare as numbers")
local versions = VersionManager.Instance
T.eq(versions:GetVersionInfo("no such key"), nil, "absent values are nil")
T.eq(type(VersionManager.VersionsFilePath), "string", "record path")

T.eq(ResourcesUpdateState.GetGameConfigs, 0, "state values")
T.eq(ResourcesUpdateState.Success, 8, "state values")
T.eq(ResourcesUpdateState.OldPackageNeedChange, 9, "state values")
T.eq(ResourcesUpdateState.NotEnoughDiskSpace, 10, "state values")

local p = ResUpdateProgress.New()
T.eq(p.Progress, 0, "no total, no progress")
p.TotalSize = 2 * 1024 * 1024
p.Size = 1024 * 1024
p.TotalNum = 2
p.SuccessNum = 1
T.eq(p.SizeMB, 1, "megabytes")
T.eq(p.Progress, 0.5, "progress")
T.eq(p.IsFinish, false, "one of two done")
p.FailedNum = 1
T.eq(p.IsFinish, true, "all reported")
T.eq(p.IsSuccess, false, "one failed")
p:Reset()
T.eq(p.TotalNum, 0, "reset")

local guild = GuildUpdateManager.Instance
T.eq(guild:SetGuildMap('["a.bundle"]'), true, "a first-package list")
T.eq(guild:IsGuildBundle("a.bundle"), true, "member")
T.eq(guild:IsGuildBundle("b.bundle"), false, "not a member")
T.eq(guild:SetGuildMap('{"a.bundle": 1}'), false, "not an array")
T.eq(guild:IsHaveDownload("a.bundle"), false, "nothing queued")
guild.customUpdate = true
T.eq(guild.customUpdate, true, "script flag")
print("hotupdate: ok")
