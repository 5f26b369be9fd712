-- The sample game's top-level module: start, focus, pause and quit notices from the framework.
Game = {}

local frames = 0
local function OnUpdate()
  frames = frames + 1
end

function Game.Initialize()
  print("[Game] Initialize")
  UpdateBeat:Add(OnUpdate)
  GlobalEvent.AddLuaEvent("Game.Started", function() end)
end

function Game.OnApplicationFocus(hasFocus)
  print("[Game] OnApplicationFocus " .. tostring(hasFocus))
end

function Game.OnApplicationPause(paused)
  print("[Game] OnApplicationPause " .. tostring(paused))
end

function Game.OnApplicationQuit()
  print("[Game] OnApplicationQuit after " .. frames .. " frames")
end

return Game
