-- Waiting routines run on the frame loop; marlin script keeps stepping while they are pending.
local T = require("testlib")
local log = {}
coroutine.start(function()
  table.insert(log, "start")
  coroutine.wait(0.5)
  table.insert(log, "waited")
  coroutine.step()
  table.insert(log, "stepped")
  coroutine.waitforendofframe()
  table.insert(log, "end of frame")
  T.truthy(Time.time >= 0.49, "half a second passed")
  T.eq(table.concat(log, ","), "start,waited,stepped,end of frame", "wake order")
  print("routines: " .. table.concat(log, ","))
end)
local beats = 0
local function beat() beats = beats + 1 end
UpdateBeat:Add(beat)
coroutine.start(function()
  coroutine.wait(0.2)
  UpdateBeat:Remove(beat)
  T.truthy(beats >= 10, "UpdateBeat ran every frame")
end)
