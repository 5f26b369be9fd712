-- Effects through the bindings, on the frame loop: sequences with waits, conditions, repeats
-- and an owner, and a sprite animation on an image that completes.
local T = require("testlib")

coroutine.start(function()
  local looped = {}
  ActionSequenceSystem.Looper(0.1, 3, true, function(n) table.insert(looped, n) end)
  local delayed = false
  ActionSequenceSystem.Delayer(0.2, function() delayed = true end)
  local open, chain = false, {}
  local seq = ActionSequenceSystem.Sequence()
  T.eq(seq:Condition(function() return open end):Action(function() table.insert(chain, "after") end), seq,
    "builder calls chain on the same sequence")
  coroutine.wait(0.6)
  T.eq(table.concat(looped, ","), "0,1,2", "a looper's action gets the repeats done")
  T.truthy(delayed, "the delayer ran")
  T.eq(#chain, 0, "the condition holds the chain")
  open = true
  coroutine.wait(0.1)
  T.eq(#chain, 1, "the chain goes on once the condition is met")
  T.truthy(seq.isFinshed, "finished")

  local owner = GameObject.New("EffectsOwner")
  local ticks = 0
  ActionSequenceSystemEx.Looper(owner, 0.05, -1, true, function() ticks = ticks + 1 end)
  coroutine.wait(0.2)
  T.truthy(ticks >= 2, "the bound looper runs")
  Object.Destroy(owner)
  coroutine.wait(0.05)
  local after = ticks
  coroutine.wait(0.2)
  T.eq(ticks, after, "a bound sequence ends with its object")

  local go = GameObject.New("EffectsImage")
  local image = go:AddComponent("Image")
  local anim = go:AddComponent("ImageAnimation")
  local clip = SpriteAnimationClip.New("faces")
  -- Any engine assets stand in for sprites here.
  T.truthy(clip:SetSprites(0, {SpriteAnimationClip.New("f0"), SpriteAnimationClip.New("f1")}), "clip set")
  T.eq(clip.Length, 1, "one clip")
  anim.clips = clip
  anim.frameAnimation.FPS = 20
  anim.endMode = EndMode.DisplayFirstFrame
  local done = 0
  anim.onComplete = function() done = done + 1 end
  anim:Play(0)
  T.truthy(anim.isPlaying, "playing")
  coroutine.wait(0.3)
  T.eq(done, 1, "played once and completed")
  T.eq(image.sprite.name, "f0", "shows the first frame again at the end")
  T.truthy(not anim.isPlaying, "stopped")
  print("effects: ok")
end)
