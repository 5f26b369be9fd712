-- Sound from scripts over the published sample: clips from the bundles on an engine source and
-- on the sound manager, the mixer's groups, the scene-sound helper. The waits run on the
-- script host's virtual clock, which also drives the mixer (null output).
-- arg[1] is the published package folder.
local T = require("testlib")
local package = assert(arg[1], "usage: sound.lua PACKAGE")
AppConst.StreamPath = package .. "/Android/"
AppConst.PersistentDataPath = Util.DataPath
local res = ResourcesManager.Instance
res:Initialize(true)

local click = res:LoadAsset("Click")
T.truthy(click, "the click loads as a clip")
T.eq(click.channels, 1, "the click's channels")
T.eq(click.frequency, 44100, "the click's rate")
T.truthy(math.abs(click.length - 0.04) < 1e-6, "the click lasts 40 ms: " .. tostring(click.length))
local music = res:LoadAsset("LoginMusic")
T.truthy(music and math.abs(music.length - 4) < 1e-6, "the music is four seconds of Ogg Vorbis")
res:UnLoadAsset("LoginMusic")

local speaker = GameObject.New("Speaker"):AddComponent("AudioSource")
speaker.clip = click
speaker.volume = 3
T.eq(speaker.volume, 1, "a source's volume is clamped")
speaker:Play()
T.truthy(speaker.isPlaying, "playing")
Util.SetAudioMixer("Effects", speaker)
T.eq(speaker.outputAudioMixerGroup.path, "Master/Effects", "routed to the mixer's group")
Util.SetAudioMixer("NoSuchGroup", speaker)
T.eq(speaker.outputAudioMixerGroup.path, "Master/Effects", "an unknown group leaves the source as it was")

local sound = SoundManager.Instance
T.eq(#sound.audioSources, 5, "five effect players")
sound.MusicVolume = 1.5
T.eq(sound.MusicVolume, 1, "music volume clamped")
T.eq(PlayerPrefs.GetFloat("MusicVolumeKey", -1), 1, "music volume stored")
sound:PlayMusic("LoginMusic")
sound:PlayAudio("Click")

local helper = GameObject.New("SceneSounds"):AddComponent("AudioPlayHelper")
helper:GenAudioSources(2)
helper:PlayAudio(click, 0.5, Vector3.New(1, 2, 3))
T.eq(#helper.sourceList, 2, "the helper's sources")

coroutine.start(function()
  coroutine.wait(0.1)
  T.truthy(not speaker.isPlaying, "the 40 ms click has ended after 0.1 s")
  T.truthy(not helper.sourceList[1].isPlaying, "the helper's click has ended too")
  for _ = 1, 120 do coroutine.step() end
  T.eq(sound.audioSource.clip.name, "LoginMusic", "the music is on the music player")
  T.truthy(sound.audioSource.isPlaying and sound.audioSource.volume > 0.9, "and has faded in")
  sound.IsPlayMusic = false
  for _ = 1, 50 do coroutine.step() end
  T.eq(sound.audioSource.volume, 0, "switched off, it fades out within 50 frames")
  T.truthy(not sound.audioSource.isPlaying, "and stops")
  sound.IsPlayMusic = true
  res:UnLoadAsset("Click")
  print("sound: ok")
end)
