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
-- Components by type name below an object; an inactive branch counts only when asked.
local hiddenRow = GameObject.New("Hidden")
hiddenRow.transform:SetParent(host.transform)
local hiddenSlider = hiddenRow:AddComponent("Slider")
hiddenRow:SetActive(false)
T.eq(Util.GetComponentInChildren(host, "", "Slider", false), nil, "an inactive slider is not found")
T.eq(Util.GetComponentInChildren(host, "", "Slider", true), hiddenSlider, "unless inactive ones are included")
T.eq(#Util.GetComponentsInChildren(host.transform, "", "Slider", true), 1, "all of them through the transform")
T.eq(#Util.GetComponentsInChildren(host, "", "Slider", false), 0, "none among the active ones")
T.eq(Util.GetComponentInChildren(host, "", "NoSuchType", true), nil, "an unknown type finds nothing")

-- Sprite loads hand over what they found, a missing sprite as nil.
local pic = GameObject.New("Pic"):AddComponent("Image")
Util.LoadSpriteAsync("no-such-sprite", pic)
T.eq(pic.sprite, nil, "a missing sprite leaves no sprite")
local handed = "not called"
Util.LoadSpriteAsync2("no-such-sprite", function(sprite) handed = sprite end)
T.eq(handed, nil, "the function hears of the missing sprite")

-- A world point through two cameras into a rectangle's local space.
local worldCamera = GameObject.New("WorldCamera"):AddComponent("Camera")
worldCamera.orthographic = true
worldCamera.orthographicSize = 360
local uiCamera = GameObject.New("UiCamera"):AddComponent("Camera")
uiCamera.orthographic = true
uiCamera.orthographicSize = 360
local panel = GameObject.New("Panel")
local panelRect = panel:AddComponent("RectTransform")
panel.transform.position = Vector3.New(40, 10, 0)
local at = Util.WorldToLocalInRect(worldCamera, Vector3.New(100, 50, 10), uiCamera, panelRect)
T.truthy(math.abs(at.x - 60) < 1e-3 and math.abs(at.y - 40) < 1e-3 and at.z == 0, "local point " .. tostring(at))
T.eq(Util.WorldToLocalInRect(nil, Vector3.New(1, 1, 1), uiCamera, panelRect).x, 0, "no camera: the zero vector")
T.truthy(math.abs(Util.gray.r - 0.5) < 1e-6 and Util.gray.a == 1, "the engine's grey")

-- The stick's handlers from a script, the drag coming through the event system: each handler
-- hears (sender, args) and is removed by the same function.
local stickObject = GameObject.New("Stick")
stickObject:AddComponent("RectTransform").sizeDelta = Vector2.New(200, 200)
local knob = GameObject.New("Knob")
knob.transform:SetParent(stickObject.transform)
knob:AddComponent("RectTransform").anchoredPosition = Vector2.New(0, 30)
local stick = stickObject:AddComponent("JoyStick")
stick.viewPivot = stickObject
stick.pot = knob
stick.radius = 100
T.eq(JoyStick.Inst(), stick, "the last stick made")
local heard = {}
local function onBegin(sender, args) table.insert(heard, {"begin", sender, args.dir.y}) end
local function onEnd(sender, args) table.insert(heard, {"end", sender, args.dir.y}) end
stick:RigisterJoyStickHandler(onBegin, nil, onEnd)
T.truthy(EventSystem.SimulateDrag(stickObject, Vector2.New(0, 0), Vector2.New(0, 50), 2), "the drag is delivered")
T.eq(#heard, 2, "begin and end heard")
T.eq(heard[1][1], "begin", "begin first")
T.eq(heard[1][2], stick, "the stick is the sender")
T.eq(heard[1][3], 0, "nothing offset at the start")
T.eq(heard[2][3], 1, "the knob points up at the end")
stick:UnRigisterJoyStickHandler(onBegin, nil, onEnd)
EventSystem.SimulateDrag(stickObject, Vector2.New(0, 0), Vector2.New(0, 50), 2)
T.eq(#heard, 2, "removed by the same functions")

-- The Do* helpers hand back the tween: setters chain, Complete jumps to the end, Kill stops it.
local mover = GameObject.New("Mover")
local move = Util.DoLocalMove(mover.transform, 10, 0, 0, 1)
T.truthy(move, "a tween handle")
T.eq(move:SetDelay(0.5), move, "setters return the same tween")
T.eq(move.delay, 0.5, "the delay is set")
local completed = 0
move:OnComplete(function() completed = completed + 1 end)
move:Complete()
T.eq(mover.transform.localPosition.x, 10, "completed at the end position")
T.eq(completed, 1, "the completion function ran once")
T.eq(move.isComplete, true, "the tween is complete")
local spin = Util.DoLoopRotate(mover.transform, 0, 0, 360, 1)
T.eq(spin.isActive, true, "a looping tween runs")
spin:Kill()
T.eq(spin.isActive, false, "killed")
T.eq(Util.DoLocalMove(nil, 1, 1, 1, 1), nil, "no transform: no tween")

T.eq(Util.GetAnimatorTime(GameObject.New("Idle"):AddComponent("Animator")), 0, "no controller: no length")
T.eq(Util.GetAnimatorTime(nil), 0, "no animator: no length")

-- An unconfigured page view: no pages, and paging calls leave it on the first.
local pages = GameObject.New("Pages"):AddComponent("UUICenterOnChild")
T.eq(pages:GetTotalPages(), 0, "no pages without a grid")
pages:ToLeft()
pages:ToRight()
T.eq(pages:GetCurrentPageIndex(), 0, "still the first page")

-- A picture of the screen from a script (the path is refused when its folder cannot be written).
T.eq(UiSnapshot.Capture("/nonexistent-folder/shot.png"), false, "an unwritable path is refused")
-- Components by type name: found at a path below an object, a transform or a component; the
-- replacing add; nil (and a logged error) for a type name nobody registered.
local form = GameObject.New("Form")
local field = GameObject.New("Field")
field.transform:SetParent(form.transform)
local fieldSlider = field:AddComponent("Slider")
T.eq(Util.Get(form, "Field", "Slider"), fieldSlider, "by object and path")
T.eq(Util.Get(form.transform, "Field", "Slider"), fieldSlider, "by transform")
T.eq(Util.Get(fieldSlider, "", "Slider"), fieldSlider, "by component, the empty path being its object")
T.eq(Util.Get(form, "Field", "Sliderr"), nil, "an unknown type name finds nothing")
local freshSlider = Util.Add(field.transform, "Slider")
T.truthy(freshSlider ~= nil and freshSlider ~= fieldSlider, "a new slider")
T.eq(field:GetComponent("Slider"), freshSlider, "the old slider is gone at once")
T.eq(Util.Add(field, "NoSuchType"), nil, "an unknown type name adds nothing")

-- Quiet sets go through the kind's empty event: a listener there hears them, the widget's not.
local quiet = {}
local onEmpty = function(v) table.insert(quiet, v) end
Util.emptySliderEvent:AddListener(onEmpty)
Util.AddSlider(field, function() table.insert(quiet, "own") end)
Util.SliderSet(field, 0.5)
Util.emptySliderEvent:RemoveListener(onEmpty)
Util.SliderSet(field, 0.25)
T.eq(#quiet, 1, "one quiet set heard, on the empty event only")
T.eq(quiet[1], 0.5, "with the value set")
T.eq(Util.emptyDropdownEvent.listenerCount, 0, "each kind has its own empty event")

-- A skeleton's tint from a script, set, read and tweened.
local hero = GameObject.New("Hero"):AddComponent("SkeletonAnimation")
Util.SetColor_Spine(hero, Color.New(1, 0, 0, 1))
T.eq(Util.GetColor_Spine(hero).r, 1, "the tint is read back")
T.eq(Util.GetColor_Spine(hero).g, 0, "the tint is read back whole")
local tint = Util.DoColor_Spine(hero, Color.New(0, 0, 0, 1), Color.New(1, 1, 1, 1), 1)
T.eq(Util.GetColor_Spine(hero).r, 0, "the start is set at once")
tint:Complete()
T.eq(Util.GetColor_Spine(hero).g, 1, "completed at the end tint")
T.eq(Util.DoColor_Spine(nil, Color.New(1, 1, 1, 1), 1), nil, "no skeleton: no tween")
T.eq(Util.GetColor_Spine(nil).a, 1, "no skeleton reads white")

-- A panel's steps written from a script: read back as copies, played from the written list.
local flyPanel = GameObject.New("FlyPanel"):AddComponent("PlayFlyAnim")
T.eq(#flyPanel.tweenSequeue, 0, "no steps at first")
local grow = ChangeTween.New()
grow.changeType = 4  -- Scale
grow.initV3 = Vector3.New(0, 0, 0)
grow.changeV3 = Vector3.New(2, 2, 2)
grow.duration = 1
flyPanel.tweenSequeue = {grow}
T.eq(#flyPanel.tweenSequeue, 1, "one step written")
T.eq(flyPanel.tweenSequeue[1].changeV3.x, 2, "the step's end value")
T.eq(flyPanel.tweenSequeue[1].isInit, true, "its start is applied when built")
flyPanel:PlayAnim(true, nil)
T.eq(flyPanel.transform.localScale.x, 0, "the written step animates the panel")

-- The listener helpers: the null-safe get, and the lookup that adds nothing.
T.eq(Util.GetEventTriggerListener(nil), nil, "no object: no listener")
local touch = GameObject.New("Touch")
T.eq(Util.GetEventTriggerListenerWithNil(touch), nil, "none until one is added")
local touchListener = Util.GetEventTriggerListener(touch)
T.truthy(touchListener, "added on first get")
T.eq(Util.GetEventTriggerListenerWithNil(touch), touchListener, "the same listener found")
T.eq(Util.GetEventTriggerListener(touch), touchListener, "not added twice")
-- A particle clip takes its clipping rectangle, not the rectangle's object.
local fx = GameObject.New("Fx")
local clip = fx:AddComponent("MaskParticle")
local clipRect = GameObject.New("ClipArea"):AddComponent("RectTransform")
clip:SetMaskRectTr(clipRect)
T.fails(function() clip:SetMaskRectTr(fx) end, "RectTransform")

print("ui_components: ok")
