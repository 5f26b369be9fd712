-- UI components driven from a script: a loop list filled through Util, quiet setters, lookups.
local T = require("testlib")

local host = GameObject.New("Servers")
local template = GameObject.New("Row")
template.transform:SetParent(host.transform)
template:AddComponent("RectTransform").sizeDelta = Vector2.New(100, 40)
local content = GameObject.New("Content")
content.transform:SetParent(host.transform)
content:AddComponent("RectTransform")
local list = host:AddComponent("LoopList")
list.item = template
list.content = content
list.viewCount = 3
list._viewStartPos = 2

local filled, rested = {}, {}
Util.InitLoopList(host, 10, function(item, index, slot) filled[slot] = index end,
                  function(item, index, third) table.insert(rested, {index, third}) end)
T.eq(list.creatCount, 5, "five slots for three visible")
T.eq(filled[0], 9, "slot 0 shows entry 9")
T.eq(filled[2], 1, "the start slot shows entry 1")
T.eq(filled[4], 3, "slot 4 shows entry 3")
T.eq(#rested, 1, "one rest call after creation")
T.eq(rested[1][2], 3, "after creation the third value is the slot index + 1")
Util.InitLoopList(host, 0, function() error("not called") end)  -- a count of 0 is ignored
Util.InitLoopList(nil, 3, function() end)                       -- so is a missing object

list:MoveList(500)
T.eq(filled[0], 4, "the slot leaving on the left shows the next entry")

local bar = GameObject.New("Volume")
local slider = bar:AddComponent("Slider")
local heard = 0
Util.AddSlider(bar, function(go, value) heard = heard + 1 end)
Util.SliderSet(bar, 0.5)
T.eq(heard, 0, "a quiet set calls nothing")
slider.value = 0.25
T.eq(heard, 1, "a real change is heard")

T.eq(Util.Child(host, "Content"), content, "child by path")
T.eq(Util.GetGameObject(host, "Servers"), host, "the root itself by name")
-- A picture of the screen from a script (the path is refused when its folder cannot be written).
T.eq(UiSnapshot.Capture("/nonexistent-folder/shot.png"), false, "an unwritable path is refused")
print("ui_components: ok")
