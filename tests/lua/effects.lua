-- Effects through the bindings, on the frame loop: sequences with waits, conditions, repeats
-- and an owner, a sprite animation on an image that completes and one on a sprite renderer,
-- curves, and the shadow fits. (A failing script handler ends `marlin script`, so handlers that
-- fail are tested in effects/tests.)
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

  -- A sprite renderer animation ends on its first frame and calls its completion handler.
  local flame = GameObject.New("EffectsFlame")
  local glow = flame:AddComponent("SpriteRenderer")
  local frames = flame:AddComponent("SpriteRendererAnimation")
  T.eq(frames.spriteRenderer, glow, "the renderer on the same object")
  local flameClip = SpriteAnimationClip.New("flame")
  flameClip:SetSprites(0, {SpriteAnimationClip.New("g0"), SpriteAnimationClip.New("g1"), SpriteAnimationClip.New("g2")})
  frames.clips = flameClip
  frames.frameAnimation.FPS = 20
  frames.endMode = EndMode.DisplayFirstFrame
  local completed = 0
  frames.onComplete = function() completed = completed + 1 end
  frames:Play()
  coroutine.wait(0.08)
  T.truthy(frames.isPlaying and glow.sprite ~= nil, "frames on the renderer")
  coroutine.wait(0.3)
  T.truthy(not frames.isPlaying, "completed")
  T.eq(glow.sprite.name, "g0", "back on the first frame")
  T.eq(completed, 1, "the completion handler ran once")
  frames:PlayClamp(2, 1)
  T.truthy(frames.isPlaying, "plays again")

  -- Curves held for scripts.
  local curves = GameObject.New("EffectsCurves"):AddComponent("AnimationCurveContainer")
  T.eq(#curves.AnimDatas, 0, "no curves yet")
  curves.AnimDatas = {AnimationCurve.Linear(0, 0, 1, 10), AnimationCurve.EaseInOut(0, 1, 2, 3)}
  T.eq(#curves.AnimDatas, 2, "two curves")
  T.truthy(math.abs(curves.AnimDatas[1]:Evaluate(0.5) - 5) < 1e-5, "the line halfway")
  T.eq(curves.AnimDatas[2]:Evaluate(2), 3, "the ease at its end")

  -- The light camera fitted to a box: at (0, 0, 10) with half-extents (1, 2, 3) it backs up
  -- to z = 7 and sees 0..6.
  local light = GameObject.New("EffectsLight"):AddComponent("Camera")
  ShadowUtils.SetLightCamera(Bounds.New(Vector3.New(0, 0, 10), Vector3.New(2, 4, 6)), light)
  T.truthy(light.orthographic, "orthographic")
  T.eq(light.orthographicSize, 2, "half-height")
  T.eq(light.aspect, 0.5, "aspect")
  T.eq(light.nearClipPlane, 0, "near plane")
  T.eq(light.farClipPlane, 6, "far plane")
  T.eq(light.transform.position.z, 7, "backed up")

  -- The projector around one caster [1..3, -1..1, 4..6] and the origin: half-extents
  -- (1.5, 1, 3), so aspect 1.5, half-height 1, far 6, and the projector reaches 1006.
  local caster = GameObject.New("EffectsCaster")
  caster.transform.position = Vector3.New(2, 0, 5)
  local body = caster:AddComponent("MeshRenderer")
  body.localBounds = Bounds.New(Vector3.zero, Vector3.New(2, 2, 2))
  T.eq(body.bounds.max.z, 6, "the caster's world box")
  local projector = GameObject.New("EffectsProjector"):AddComponent("Projector")
  local shadows = GameObject.New("EffectsShadows"):AddComponent("ShadowProjector")
  shadows.lightCamera = light
  shadows.projector = projector
  shadows:SetShadowCaster(body, true)
  T.eq(#shadows.shadowCasterList, 1, "one caster")
  shadows.IsFinished = true
  coroutine.wait(0.05)
  T.eq(light.aspect, 1.5, "fitted aspect")
  T.eq(light.orthographicSize, 1, "fitted half-height")
  T.eq(light.farClipPlane, 6, "fitted far plane")
  T.eq(projector.aspectRatio, 1.5, "projector aspect")
  T.eq(projector.orthographicSize, 1, "projector half-height")
  T.eq(projector.farClipPlane, 1006, "projector reach")

  -- The depth camera: set up to draw depth into a screen-sized picture and fitted around the
  -- camera tagged "MainCamera"; a receiver gets its parameters without error.
  local mainObject = GameObject.New("EffectsMain")
  mainObject.tag = "MainCamera"
  local viewer = mainObject:AddComponent("Camera")
  viewer.fieldOfView = 90
  viewer.farClipPlane = 3
  local depthObject = GameObject.New("EffectsDepth")
  local depthCamera = depthObject:AddComponent("Camera")
  local depthMap = depthObject:AddComponent("CreateDepthMap")
  depthMap.depthMapShader = "Hidden/Depth"
  local receiverObject = GameObject.New("EffectsGround")
  receiverObject.tag = "LightCamera"  -- a tag on an object without a camera finds no light camera
  receiverObject:AddComponent("MeshRenderer")
  local receiver = receiverObject:AddComponent("ShadowMap")
  coroutine.wait(0.05)
  T.eq(depthMap.lightCamera, depthCamera, "the camera on the same object")
  T.eq(depthMap.mainCamera, viewer, "the main camera by its tag")
  T.truthy(depthCamera.rendersDepth, "draws depth")
  T.eq(depthCamera.clearMode, CameraClearMode.SolidColor, "clears to a colour")
  T.eq(depthCamera.replacementShader, "Hidden/Depth", "the depth shader replaces the others")
  T.eq(depthCamera.targetTexture.width, Screen.width, "a screen-wide picture")
  T.eq(depthCamera.targetTexture.depthBits, 0, "without a depth buffer")
  T.truthy(depthCamera.orthographic, "fitted around the main view")
  T.eq(receiver.lightCamera, nil, "no light camera tagged")
  print("effects: ok")
end)
