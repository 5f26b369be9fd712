-- The script surface: one row per class and member that scripts may use, with its kind.
--   class     the class table exists under its short global and its namespace
--   function  a static function, or an instance method reached as Class.Method(obj)
--   field     a static value that scripts may write; the write reaches the native value
--   property  a static value that scripts may only read
--   constant  a static constant: reading gives the value, assigning is an error
--   ifield / iproperty / callbacks / handler   the same on an object made by the class's `make`
--             below (callbacks: a list of functions; handler: one function, nil clears)
--   ilist     an object's list of records, read as a table and written as one
--   value / ivalue   a static / object value scripts may write that the class keeps in range
--             (volumes clamped to 0..1, a position within the clip): reading and writing back work
-- A row with `skip` names what it waits for; it is listed, never counted as passed.
-- Later subsystems add their rows here.
local T = require("testlib")

local rows = {
  -- Application root and managers.
  {"App", "", "class"},  -- in the global namespace
  {"App", "Instance", "property"},
  {"App", "ResMgr", "property"}, {"App", "AssetBundleMgr", "property"}, {"App", "BuglySdkMgr", "property"},
  {"App", "GuildUpdateMgr", "property"}, {"App", "UpdateMgr", "property"}, {"App", "LuaMgr", "property"},
  {"App", "ObjectPoolMgr", "property"}, {"App", "NetWorkMgr", "property"}, {"App", "CompressMgr", "property"},
  {"App", "GameMgr", "property"}, {"App", "ImageDownloadMgr", "property"}, {"App", "SpeakMgr", "property"},
  {"App", "SDKMgr", "property"}, {"App", "VersionMgr", "property"}, {"App", "ConfigMgr", "property"},
  {"App", "Initialize", "function"}, {"App", "StartUp", "function"}, {"App", "ReStart", "function"},
  {"App", "CallLuaMessage", "function"}, {"App", "InitManager", "function"}, {"App", "InitResMgr", "function"},
  {"App", "InitLuaMgr", "function"},
  {"App", "BeginReStart", skip = "a waiting routine of the application object; scripts start it through ReStart"},

  {"GameManager", "GameLogic", "class"},
  {"GameManager", "Instance", "property"},
  {"GameManager", "AddUpdateEvent", "function"}, {"GameManager", "RemoveUpdateEvent", "function"},
  {"GameManager", "GetUid", "function"}, {"GameManager", "SetUid", "function"},
  {"GameManager", "Restart", "function"}, {"GameManager", "Reset", "function"},
  {"GameManager", "uid", "ifield"},

  {"SceneController", "GameLogic", "class"},
  {"SceneController", "Instance", "property"}, {"SceneController", "LoadScene", "function"},

  -- Constants and settings.
  {"AppConst", "GameLogic", "class"},
  {"AppConst", "GameResName", "constant"}, {"AppConst", "DOWNLOAD_URL_FORMAT", "constant"},
  {"AppConst", "LoadingMD5Flie", "constant"}, {"AppConst", "GameVersionFile", "constant"},
  {"AppConst", "GuildFile", "constant"}, {"AppConst", "LOG_SERVER_PORT", "constant"},
  {"AppConst", "AppKey", "property"}, {"AppConst", "PrivateKey", "property"},
  {"AppConst", "FrameworkRoot", "property"}, {"AppConst", "GuildUpdate", "property"},
  {"AppConst", "GameResPath", "field"}, {"AppConst", "GameResRealPath", "field"},
  {"AppConst", "GameLuaSearchPath", "field"}, {"AppConst", "bundleMode", "field"}, {"AppConst", "isUpdate", "field"},
  {"AppConst", "isGuide", "field"}, {"AppConst", "isOpenGM", "field"}, {"AppConst", "isSDK", "field"},
  {"AppConst", "isSDKLogin", "field"}, {"AppConst", "isOpenTLog", "field"}, {"AppConst", "isOpenBLog", "field"},
  {"AppConst", "originLan", "field"}, {"AppConst", "isRecordGuild", "field"}, {"AppConst", "ChannelType", "field"},
  {"AppConst", "DebugMode", "field"}, {"AppConst", "ExampleMode", "field"}, {"AppConst", "LuaByteMode", "field"},
  {"AppConst", "luaBundleMode", "field"}, {"AppConst", "IsLocalServer", "field"}, {"AppConst", "ShowDebug", "field"},
  {"AppConst", "TimerInterval", "field"}, {"AppConst", "GameFrameRate", "field"}, {"AppConst", "Channel_ID", "field"},
  {"AppConst", "PIXELTOWORLD", "field"}, {"AppConst", "EncyptBytesLength", "field"}, {"AppConst", "Platform", "field"},
  {"AppConst", "PersistentDataPath", "field"}, {"AppConst", "StreamPath", "field"}, {"AppConst", "AppName", "field"},
  {"AppConst", "AppPrefix", "field"}, {"AppConst", "ExtName", "field"}, {"AppConst", "ResourcePath", "field"},
  {"AppConst", "AssetDir", "field"}, {"AppConst", "LuaTempDir", "field"}, {"AppConst", "AssetRoot", "field"},
  {"AppConst", "PlatformPath", "field"}, {"AppConst", "GameConfig_Url", "field"}, {"AppConst", "IsMaintenance", "field"},
  {"AppConst", "Download_apk_Url", "field"}, {"AppConst", "Download_ipa_Url", "field"},
  {"AppConst", "JoinRoom_Url", "field"}, {"AppConst", "LoginRoot_Url", "field"},
  {"AppConst", "Download_Resource_Root_Url", "field"}, {"AppConst", "Download_Resouces_Url", "field"},
  {"AppConst", "LaQi_JoinRoom_Url", "field"}, {"AppConst", "UserId", "field"}, {"AppConst", "Token", "field"},
  {"AppConst", "SdkId", "field"}, {"AppConst", "OpenId", "field"}, {"AppConst", "TokenStr", "field"},
  {"AppConst", "MiTokenStr", "field"}, {"AppConst", "SdkChannel", "field"}, {"AppConst", "SdkPackageName", "field"},
  {"AppConst", "Url_JoinRoomID", "field"}, {"AppConst", "LogToServerAddr", "field"},
  {"AppConst", "ToServerAddr", "field"}, {"AppConst", "AppID", "field"}, {"AppConst", "LoginUrl", "field"},
  {"AppConst", "LogoutUrl", "field"}, {"AppConst", "SDKLoginUrl", "field"}, {"AppConst", "SessionPlatform", "field"},
  {"AppConst", "Session", "field"}, {"AppConst", "Code", "field"}, {"AppConst", "Bugly_IosAppId", "field"},
  {"AppConst", "Bugly_AndroidAppId", "field"}, {"AppConst", "ConnectTimeout", "field"},
  {"AppConst", "HttpTimeout", "field"}, {"AppConst", "AliyResourceErrorStr", "field"},

  {"ConfigManager", "GameLogic", "class"},
  {"ConfigManager", "Instance", "property"}, {"ConfigManager", "Init", "function"},
  {"ConfigManager", "SetNetInfo", "function"}, {"ConfigManager", "GetConfigInfo", "function"},
  {"ConfigManager", "GetConfigNetInfo", "function"},

  -- Util: logging, conversions, digests, by-name calls, paths and packaged files.
  {"Util", "GameLogic", "class"},
  {"Util", "Log", "function"}, {"Util", "LogWarning", "function"}, {"Util", "LogError", "function"},
  {"Util", "SetLogLevel", "function"}, {"Util", "CallMethod", "function"},
  {"Util", "Int", "function"}, {"Util", "Float", "function"}, {"Util", "Long", "function"},
  {"Util", "Random", "function"}, {"Util", "Uid", "function"}, {"Util", "GetTime", "function"},
  {"Util", "GetDateTime", "function"}, {"Util", "CompareGameVersion", "function"}, {"Util", "md5", "function"},
  {"Util", "md5file", "function"}, {"Util", "md5bytes", "function"}, {"Util", "MD5Encrypt", "function"},
  {"Util", "hash64", "function"}, {"Util", "hash64file", "function"}, {"Util", "hash64bytes", "function"},
  {"Util", "Base64Encode", "function"},
  {"Util", "DataPath", "property"}, {"Util", "NetAvailable", "property"}, {"Util", "IsWifi", "property"},
  {"Util", "packGameVersion", "field"}, {"Util", "updateGameVersion", "field"}, {"Util", "netGameVersion", "field"},
  {"Util", "GetRelativePath", "function"}, {"Util", "GetRelativePath_File", "function"},
  {"Util", "GetAvaliableRelativePath", "function"}, {"Util", "GetAvaliableRelativePath_File", "function"},
  {"Util", "GetOriginalPath", "function"}, {"Util", "GetOriginalPath_File", "function"},
  {"Util", "AppRootPath", "function"}, {"Util", "AppContentPath", "function"},
  {"Util", "CombineWithPlatform", "function"}, {"Util", "LoadStreamingText", "function"},
  {"Util", "LoadStreamingTextAsync", "function"}, {"Util", "LoadPackageSync", "function"},
  {"Util", "LoadPackageAsync", "function"}, {"Util", "GetPlatformText", "function"},
  {"Util", "GetPackageText", "function"}, {"Util", "GetPlatformVersion", "function"},
  {"Util", "WriteFileToDataPath", "function"}, {"Util", "ReadFileFromDataPath", "function"},
  {"Util", "GetFileText", "function"}, {"Util", "IsFileExist", "function"}, {"Util", "IsExracted", "function"},
  {"Util", "NeedExtractResource", "function"}, {"Util", "GetDownloadPackageUrl", "function"},
  {"Util", "CheckEnvironment", "function"}, {"Util", "CheckRuntimeFile", "function"},
  {"Util", "ClearMemory", "function"}, {"Util", "OpenUrl", "function"}, {"Util", "OpenBrowser", "function"},
  {"Util", "OpenAndroidBrowser", "function"}, {"Util", "SetAudioMixer", "function"},
  {"Util", "GetEventTriggerListener", "function"}, {"Util", "GetEventTriggerListenerWithNil", "function"},
  -- Util's UI helpers, bound by the UI components' registrar into the same table.
  {"Util", "Child", "function"}, {"Util", "Peer", "function"}, {"Util", "FindChild", "function"},
  {"Util", "GetGameObject", "function"}, {"Util", "GetTransform", "function"},
  {"Util", "GetChildrenTrans", "function"}, {"Util", "ClearChild", "function"},
  {"Util", "SetChildrenParent", "function"}, {"Util", "ResetRectTransform", "function"},
  {"Util", "AddClick", "function"}, {"Util", "AddOnceClick", "function"}, {"Util", "AddLongPressClick", "function"},
  {"Util", "AddDropDownOptionEvent", "function"}, {"Util", "AddDropDownOption", "function"},
  {"Util", "AddScrollBar", "function"}, {"Util", "AddSlider", "function"}, {"Util", "AddToggle", "function"},
  {"Util", "AddInputField_OnValueChanged", "function"}, {"Util", "AddInputField_OnEndEdit", "function"},
  {"Util", "InitLoopList", "function"}, {"Util", "MoveToIndexLoopList", "function"},
  {"Util", "SliderSet", "function"}, {"Util", "ToggleSet", "function"}, {"Util", "InputFieldSet", "function"},
  {"Util", "ScrollbarSet", "function"}, {"Util", "DropdownSet", "function"},
  {"Util", "SetPosition", "function"}, {"Util", "SetPositionX", "function"}, {"Util", "SetLocalPosition", "function"},
  {"Util", "SetLocalPositionY", "function"}, {"Util", "SetEulerAngles", "function"},
  {"Util", "SetLocalEulerAngles", "function"}, {"Util", "SetLocalScale", "function"},
  {"Util", "SetLocalScaleZ", "function"}, {"Util", "SetRotation", "function"}, {"Util", "SetLocalRotation", "function"},
  {"Util", "DoLocalMove", "function"}, {"Util", "DoLocalMoveAdd", "function"}, {"Util", "DoMoveToTarget", "function"},
  {"Util", "DoLocalRotate", "function"}, {"Util", "DoLocalScale", "function"}, {"Util", "DoLoopRotate", "function"},
  {"Util", "SetColor", "function"}, {"Util", "SetColorAlpha_Float", "function"},
  {"Util", "SetColorAlpha_Int", "function"}, {"Util", "GetFloatColor", "function"}, {"Util", "DoColor", "function"},
  {"Util", "DoColor_Alpha", "function"}, {"Util", "SetGray", "function"},
  {"Util", "AddParticleSortLayer", "function"}, {"Util", "SetParticleSortLayer", "function"},
  {"Util", "SetParticleScale", "function"}, {"Util", "ClearTrailRender", "function"},
  {"Util", "LoadSprite", "function"},
  {"Util", "LoadSpriteAsync", "function"}, {"Util", "LoadSpriteAsync2", "function"},
  {"Util", "GetComponentInChildren", "function"}, {"Util", "GetComponentsInChildren", "function"},
  {"Util", "gray", "property"},
  {"Util", "SetColor_Spine", "function"}, {"Util", "GetColor_Spine", "function"},
  {"Util", "DoColor_Spine", "function"}, {"Util", "SetSpineGray", "function"},
  {"Util", "Get", "function"}, {"Util", "Add", "function"},
  {"Util", "emptySliderEvent", "property"}, {"Util", "emptyToggleEvent", "property"},
  {"Util", "emptyInputFieldEvent", "property"}, {"Util", "emptyScrollEvent", "property"},
  {"Util", "emptyDropdownEvent", "property"},
  {"SkeletonAnimation", "engine", "class"}, {"SkeletalGraphic", "engine", "class"}, {"SpriteAtlas", "engine", "class"},
  {"SpriteAtlas", "GetSprite", "function"},
  {"Util", "GetAnimatorTime", "function"},
  {"Util", "WorldToLocalInRect", "function"},

  {"ConvertUtil", "GameLogic", "class"},
  {"ConvertUtil", "ObjToString", "function"}, {"ConvertUtil", "ObjToFloat", "function"},
  {"ConvertUtil", "ObjToInt", "function"}, {"ConvertUtil", "StrToFloat", "function"},
  {"ConvertUtil", "StrToInt", "function"}, {"ConvertUtil", "StrToLong", "function"},
  {"ConvertUtil", "StrToByte", "function"}, {"ConvertUtil", "StrToShort", "function"},
  {"ConvertUtil", "ObjToUpdateProgress", skip = "arrives with hot update, which defines ResUpdateProgress"},

  {"DateUtils", "GameLogic", "class"},
  {"DateUtils", "DateTimeFormat", "function"}, {"DateUtils", "DateTimeCompareTo", "function"},
  {"DateUtils", "GetWeekOfMonth", "function"}, {"DateUtils", "Millis2String", "function"},
  {"DateUtils", "String2Millis", "function"}, {"DateUtils", "GetDateInfo", "function"},
  {"DateUtils", "GetTimeDoubleInfo", "function"}, {"DateUtils", "GetTimeIntInfo", "function"},
  {"DateUtils", "IsLeapYear", "function"}, {"DateUtils", "GetWeekOfYear", "function"},
  {"DateUtils", "GetDateIndex", "function"}, {"DateUtils", "getChineseZodiac", "function"},
  {"DateUtils", "getZodiac", "function"}, {"DateUtils", "GetTimeFormat", "function"},
  {"DateUtils", "GetTimeFormatV2", "function"}, {"DateUtils", "GetDateTime", "function"},

  -- Event buses.
  {"GameEvent", "GameLogic", "class"},
  {"GameEvent", "New", "function"}, {"GameEvent", "AddEvent", "function"}, {"GameEvent", "RemoveEvent", "function"},
  {"GameEvent", "DispatchEvent", "function"}, {"GameEvent", "DispatchAsyncEvent", "function"},
  {"GameEvent", "HasEvent", "function"}, {"GameEvent", "UpdateEvent", "function"}, {"GameEvent", "Dispose", "function"},
  {"GlobalEvent", "GameLogic", "class"},
  {"GlobalEvent", "inst", "property"}, {"GlobalEvent", "add", "function"}, {"GlobalEvent", "remove", "function"},
  {"GlobalEvent", "dispatch", "function"}, {"GlobalEvent", "dispatchAsync", "function"},
  {"GlobalEvent", "hasEvent", "function"}, {"GlobalEvent", "updateEvent", "function"},
  {"GlobalEvent", "AddLuaEvent", "function"}, {"GlobalEvent", "RemoveLuaEvent", "function"},
  {"GlobalEvent", "DispatchLuaEvent", "function"},

  -- Pools.
  {"ObjectPoolManager", "GameLogic", "class"},
  {"ObjectPoolManager", "Instance", "property"}, {"ObjectPoolManager", "CreatePool", "function"},
  {"ObjectPoolManager", "GetPool", "function"}, {"ObjectPoolManager", "Get", "function"},
  {"ObjectPoolManager", "Release", "function"}, {"ObjectPoolManager", "DestoryAllObjectPool", "function"},
  {"ObjectPoolManager", "DestoryAllGameObjectPool", "function"}, {"ObjectPoolManager", "Reset", "function"},
  {"ObjectPoolManager", "PoolRootObject", "iproperty"},
  {"GameObjectPool", "GameLogic", "class"},
  {"GameObjectPool", "NextAvailableObject", "function"}, {"GameObjectPool", "ReturnObjectToPool", "function"},
  {"GameObjectPool", "ClearGameObjectPool", "function"}, {"GameObjectPool", "AddObjectToPool", "function"},
  {"GameObjectPool", "NewObjectInstance", "function"},
  {"SimplePool", "GameCore", "class"},
  {"SimplePool", "New", "function"}, {"SimplePool", "GetOne", "function"}, {"SimplePool", "CollectOne", "function"},
  {"SimplePool", "CollectAll", "function"}, {"SimplePool", "HideAllUnUse", "function"},
  {"SimplePool", "Dispose", "function"}, {"SimplePool", "UseList", "iproperty"},
  {"SimplePool", "OnGetOne", "handler"}, {"SimplePool", "OnCollectOne", "handler"},
  {"FileToCRC32", "GameCore", "class"},
  {"FileToCRC32", "GetCRC32", "function"}, {"FileToCRC32", "GetFileCRC32", "function"},

  -- Resources.
  {"ResourcesManager", "GameLogic", "class"},
  {"ResourcesManager", "Instance", "property"}, {"ResourcesManager", "Initialize", "function"},
  {"ResourcesManager", "resetAssertInfo", "function"}, {"ResourcesManager", "GetPath", "function"},
  {"ResourcesManager", "LoadAsset", "function"}, {"ResourcesManager", "LoadAssetAsync", "function"},
  {"ResourcesManager", "UnLoadAsset", "function"}, {"ResourcesManager", "HaveAsset", "function"},
  {"ResourcesManager", "UnLoadUnUseAssetAndAssetBundle", "function"}, {"ResourcesManager", "UnLoadAll", "function"},
  {"ResourcesManager", "UnLoadGame", "function"}, {"ResourcesManager", "Reset", "function"},
  {"ResourcesManager", "isLoading", "ifield"},

  -- The Lua host.
  {"LuaManager", "GameLogic", "class"},
  {"LuaManager", "Instance", "property"}, {"LuaManager", "InitLua", "function"},
  {"LuaManager", "InitStart", "function"}, {"LuaManager", "DoFile", "function"},
  {"LuaManager", "CallFunction", "function"}, {"LuaManager", "CallLuaFunction", "function"},
  {"LuaManager", "AddSearchPath", "function"}, {"LuaManager", "RemoveSearchPath", "function"},
  {"LuaManager", "LuaGC", "function"}, {"LuaManager", "CanUseLua", "function"}, {"LuaManager", "Close", "function"},
  {"LuaManager", "Reset", "function"}, {"LuaManager", "AttachProfiler", "function"},
  {"LuaManager", "DetachProfiler", "function"},
  {"LuaLoader", "GameLogic", "class"},
  {"LuaLoader", "ConfigsName", "constant"}, {"LuaLoader", "InitConfigs", "function"},
  {"LuaLoader", "AddBundle", "function"}, {"LuaLoader", "ReadFile", "function"},
  {"LuaLoader", "beZip", "ifield"}, {"LuaLoader", "list", "iproperty"},
  {"LuaHelper", "GameLogic", "class"},
  {"LuaHelper", "GetType", "function"}, {"LuaHelper", "OnCallLuaFunc", "function"},
  {"LuaHelper", "OnJsonCallFunc", "function"},
  {"LuaBehaviour", "GameLogic", "class"},
  {"LuaBehaviour", "AddClick", "function"}, {"LuaBehaviour", "AddClickToChild", "function"},
  {"LuaBehaviour", "AddToggle", "function"}, {"LuaBehaviour", "AddInputField_OnValueChanged", "function"},
  {"LuaBehaviour", "AddInputField_OnEndEdit", "function"}, {"LuaBehaviour", "RemoveClick", "function"},
  {"LuaBehaviour", "ClearClick", "function"}, {"LuaBehaviour", "data", "ifield"},
  {"EventTriggerListener", "GameLogic", "class"},
  {"EventTriggerListener", "Get", "function"},
  {"UpdateManager", "GameLogic", "class"},
  {"UpdateManager", "Instance", "property"}, {"UpdateManager", "StartUp", "function"},

  -- Sound: the engine's classes and the sound manager's.
  {"AudioClip", "engine", "class"}, {"AudioMixer", "engine", "class"}, {"AudioMixerGroup", "engine", "class"},
  {"AudioMixer", "FindMatchingGroups", "function"},
  {"AudioListener", "engine", "class"},
  {"AudioListener", "volume", "value"}, {"AudioListener", "pause", "field"},
  {"AudioSource", "engine", "class"},
  {"AudioSource", "Play", "function"}, {"AudioSource", "Stop", "function"}, {"AudioSource", "Pause", "function"},
  {"AudioSource", "UnPause", "function"}, {"AudioSource", "PlayOneShot", "function"},
  {"AudioSource", "volume", "ivalue"}, {"AudioSource", "loop", "ifield"}, {"AudioSource", "playOnAwake", "ifield"},
  {"AudioSource", "mute", "ifield"}, {"AudioSource", "spatialBlend", "ivalue"}, {"AudioSource", "minDistance", "ifield"},
  {"AudioSource", "maxDistance", "ifield"}, {"AudioSource", "isPlaying", "iproperty"},
  {"AudioSource", "time", "ivalue"}, {"AudioSource", "timeSamples", "ivalue"},
  {"SoundManager", "GameLogic", "class"},
  {"SoundManager", "Instance", "property"},
  {"SoundManager", "PlayMusic", "function"}, {"SoundManager", "PlayAudio", "function"},
  {"SoundManager", "StopAllAudio", "function"}, {"SoundManager", "GetClip", "function"},
  {"SoundManager", "ReleaseClip", "function"}, {"SoundManager", "GetAudioSoure", "function"},
  {"SoundManager", "Init", "function"},
  {"SoundManager", "MusicVolume", "ivalue"}, {"SoundManager", "AduioVolume", "ivalue"},
  {"SoundManager", "IsPlayMusic", "ifield"}, {"SoundManager", "IsPlayAudio", "ifield"},
  {"SoundManager", "audioSource", "iproperty"}, {"SoundManager", "audioSources", "iproperty"},
  {"SoundManager", "aduioCount", "iproperty"},
  {"ExtAudioSource", "GameLogic", "class"},
  {"ExtAudioSource", "Play", "function"}, {"ExtAudioSource", "PlayOneShot", "function"},
  {"ExtAudioSource", "Stop", "function"},
  {"ExtAudioSource", "volume", "ivalue"}, {"ExtAudioSource", "loop", "ifield"},
  {"ExtAudioSource", "isPlaying", "iproperty"}, {"ExtAudioSource", "audioSource", "iproperty"},
  {"ExtAudioClip", "GameLogic", "class"},
  {"ExtAudioClip", "Init", "function"}, {"ExtAudioClip", "UnLoad", "function"}, {"ExtAudioClip", "name", "iproperty"},
  {"AudioPlayHelper", "GameLogic", "class"},
  {"AudioPlayHelper", "GenAudioSources", "function"}, {"AudioPlayHelper", "CreateAudioSource", "function"},
  {"AudioPlayHelper", "GetAvaliableAudioSource", "function"}, {"AudioPlayHelper", "PlayAudio", "function"},
  {"AudioPlayHelper", "UnloadSound", "function"}, {"AudioPlayHelper", "Reset", "function"},
  {"AudioPlayHelper", "sourceList", "iproperty"},
  -- Animation and scene effects.
  {"ActionSequenceSystem", "Corvane", "class"},
  {"ActionSequenceSystem", "Instance", "property"}, {"ActionSequenceSystem", "GetSequence", "function"},
  {"ActionSequenceSystem", "Sequence", "function"}, {"ActionSequenceSystem", "Delayer", "function"},
  {"ActionSequenceSystem", "Looper", "function"}, {"ActionSequenceSystem", "SetStopSequenceID", "function"},
  {"ActionSequenceSystem", "StopSequenceByID", "function"},
  {"ActionSequenceSystemEx", "Corvane", "class"},
  {"ActionSequenceSystemEx", "Sequence", "function"}, {"ActionSequenceSystemEx", "StopSequence", "function"},
  {"ActionSequenceSystemEx", "Delayer", "function"}, {"ActionSequenceSystemEx", "Looper", "function"},
  {"ActionSequence", "Corvane", "class"},
  {"ActionSequence", "Interval", "function"}, {"ActionSequence", "Action", "function"},
  {"ActionSequence", "Condition", "function"}, {"ActionSequence", "Loop", "function"},
  {"ActionSequence", "Start", "function"}, {"ActionSequence", "Stop", "function"},
  {"ActionSequence", "Restart", "function"},
  {"ActionSequence", "loopTime", "ifield"}, {"ActionSequence", "cycles", "iproperty"},
  {"ActionSequence", "isFinshed", "iproperty"}, {"ActionSequence", "isWithoutID", "iproperty"},
  {"ActionSequence", "curNodeIndex", "iproperty"}, {"ActionSequence", "timeAxis", "iproperty"},
  {"FrameAnimation", "Corvane", "class"},
  {"FrameAnimation", "Play", "function"}, {"FrameAnimation", "PlayClamp", "function"},
  {"FrameAnimation", "Stop", "function"}, {"FrameAnimation", "UpdateFrame", "function"},
  {"FrameAnimation", "FPS", "ifield"}, {"FrameAnimation", "loopType", "ifield"},
  {"FrameAnimation", "playOrder", "ifield"}, {"FrameAnimation", "nLength", "ifield"},
  {"FrameAnimation", "nCurFrame", "iproperty"}, {"FrameAnimation", "isPlaying", "iproperty"},
  {"FrameAnimation", "nStartFrame", "iproperty"}, {"FrameAnimation", "nSign", "iproperty"},
  {"SpriteAnimationClip", "Corvane", "class"},
  {"SpriteAnimationClip", "GetSprites", "function"}, {"SpriteAnimationClip", "SetSprites", "function"},
  {"SpriteAnimationClip", "Length", "iproperty"},
  {"SpriteAnimation", "Corvane", "class"},
  {"ImageAnimation", "Corvane", "class"},
  {"ImageAnimation", "Play", "function"}, {"ImageAnimation", "PlayClamp", "function"},
  {"ImageAnimation", "Stop", "function"}, {"ImageAnimation", "ResetFrame", "function"},
  {"ImageAnimation", "isPlaying", "iproperty"}, {"ImageAnimation", "frameAnimation", "iproperty"},
  {"ImageAnimation", "autoPlay", "ifield"}, {"ImageAnimation", "isHiddenAtAwake", "ifield"},
  {"ImageAnimation", "endMode", "ifield"}, {"ImageAnimation", "nCurClipIndex", "ifield"},
  {"ImageAnimation", "onComplete", "handler"},
  {"SpriteRendererAnimation", "Corvane", "class"},
  {"SpriteRendererAnimation", "Play", "function"}, {"SpriteRendererAnimation", "PlayClamp", "function"},
  {"SpriteRendererAnimation", "Stop", "function"},
  {"SpriteRendererAnimation", "isPlaying", "iproperty"}, {"SpriteRendererAnimation", "frameAnimation", "iproperty"},
  {"SpriteRendererAnimation", "autoPlay", "ifield"}, {"SpriteRendererAnimation", "isHiddenAtAwake", "ifield"},
  {"SpriteRendererAnimation", "endMode", "ifield"}, {"SpriteRendererAnimation", "nCurClipIndex", "ifield"},
  {"SpriteRendererAnimation", "onComplete", "handler"},
  {"MsgEvent", "", "class"},
  {"MsgEvent", "IsEquals", "function"},
  {"MsgEvent", "msgFunction", "ifield"}, {"MsgEvent", "msgParams", "ifield"}, {"MsgEvent", "type", "ifield"},
  {"MsgEvent", "name", "ifield"}, {"MsgEvent", "layer", "ifield"}, {"MsgEvent", "normalizedTime", "ifield"},
  {"AnimatorEventDatas", "", "class"},
  {"AnimatorEventDatas", "MakeSureEventList", "function"}, {"AnimatorEventDatas", "GetEventList", "function"},
  {"AnimatorEventDatas", "AddEvent", "function"}, {"AnimatorEventDatas", "RemoveEvent", "function"},
  {"AnimatorEventDatas", "Remove", "function"}, {"AnimatorEventDatas", "HasEventStateHash", "function"},
  {"AnimatorEventDatas", "RemoveSameEvents", "function"},
  {"AnimatorEventHandler", "", "class"},
  {"AnimatorEventHandler", "IsUpdateEventInStateEndFrame", "ifield"},
  {"AniEvent", "", "class"},
  {"AniEvent", "SetAniDelegate", "function"}, {"AniEvent", "AniEventCallBack", "function"},
  {"AniEvent", "SetAniValue", "function"}, {"AniEvent", "func", "handler"},
  {"AnimationCurveContainer", "", "class"},
  {"AnimationCurve", "engine", "class"},
  {"AnimationCurve", "Linear", "function"}, {"AnimationCurve", "EaseInOut", "function"},
  {"AnimationCurve", "Evaluate", "function"}, {"AnimationCurve", "AddKey", "function"},
  {"AnimationCurve", "length", "iproperty"},
  {"Animator", "engine", "class"},
  {"Animator", "StringToHash", "function"}, {"Animator", "Play", "function"},
  {"Animator", "GetCurrentAnimatorStateInfo", "function"}, {"Animator", "GetNextAnimatorStateInfo", "function"},
  {"Animator", "IsInTransition", "function"}, {"Animator", "GetLayerIndex", "function"},
  {"Animator", "SetInteger", "function"}, {"Animator", "GetInteger", "function"},
  {"Animator", "layerCount", "iproperty"}, {"Animator", "speed", "ifield"},
  {"AnimatorStateInfo", "engine", "class"}, {"AnimationClip", "engine", "class"},
  {"ShadowUtils", "", "class"}, {"ShadowUtils", "SetLightCamera", "function"},
  {"CreateDepthMap", "", "class"}, {"CreateDepthMap", "depthMapShader", "ifield"},
  {"ShadowMap", "", "class"},
  {"ShadowProjector", "", "class"},
  {"ShadowProjector", "SetShadowCaster", "function"}, {"ShadowProjector", "SetBlackGround", "function"},
  {"ShadowProjector", "boundsOffset", "ifield"}, {"ShadowProjector", "IsFinished", "ifield"},
  {"ShadowProjector", "isAddFish", "ifield"}, {"ShadowProjector", "shadowReplaceShader", "ifield"},
  {"Projector", "engine", "class"},
  {"Projector", "orthographic", "ifield"}, {"Projector", "orthographicSize", "ifield"},
  {"Projector", "aspectRatio", "ifield"}, {"Projector", "farClipPlane", "ifield"},
  {"RenderTexture", "engine", "class"},
  {"RenderTexture", "width", "iproperty"}, {"RenderTexture", "height", "iproperty"},
  {"RenderTexture", "depthBits", "iproperty"},
  {"Bounds", "engine", "class"},
  {"Bounds", "Encapsulate", "function"}, {"Bounds", "Contains", "function"},
  {"Bounds", "size", "iproperty"}, {"Bounds", "min", "iproperty"}, {"Bounds", "max", "iproperty"},
  {"Renderer", "engine", "class"}, {"MeshRenderer", "engine", "class"}, {"SpriteRenderer", "engine", "class"},
  {"MeshRenderer", "enabled", "ifield"}, {"MeshRenderer", "sortingOrder", "ifield"},
  {"MeshRenderer", "bounds", "iproperty"},
  {"Camera", "engine", "class"},
  {"Camera", "farClipPlane", "ifield"},
  {"Camera", "rendersDepth", "ifield"}, {"Camera", "FirstWithTag", "function"},
  {"Camera", "ReplaceShaders", "function"}, {"Camera", "ResetAspect", "function"},
  {"CameraTween", "", "class"}, {"CameraTween", "duration", "ifield"},
  {"RoleProperty", "", "class"},
  {"RoleProperty", "AddProperty", "function"}, {"RoleProperty", "SetValue", "function"},
  {"RoleProperty", "GetValue", "function"}, {"RoleProperty", "GetNames", "function"},
  {"RoleProperty", "NameOf", "function"},
  {"Delay", "", "class"}, {"Delay", "delayTime", "ifield"},
  {"DelayPlayFrame", "", "class"}, {"DelayPlayFrame", "delayA", "ifield"}, {"DelayPlayFrame", "delayB", "ifield"},
  {"RandomPlantAni", "", "class"}, {"RandomPlantAni", "aniStr", "ifield"},
  {"FaceControl", "", "class"}, {"FaceControl", "eyeEmotionSwitch", "ifield"}, {"FaceControl", "mouthSwitch", "ifield"},
  {"Wind", "", "class"}, {"Wind", "Reset", "function"}, {"Wind", "duration", "ifield"},
  {"UVMove", "", "class"}, {"UVMove", "XSpeed", "ifield"}, {"UVMove", "YSpeed", "ifield"},
  {"UVScroll", "", "class"}, {"UVScroll", "offsetX", "iproperty"},

  {"VersionManager", skip = "arrives with the version and file lists"},
  -- Networking.
  {"NetworkManager", "GameLogic", "class"},
  {"NetworkManager", "Instance", "property"}, {"NetworkManager", "AddSocket", "function"},
  {"NetworkManager", "GetSocket", "function"}, {"NetworkManager", "SendGetHttp", "function"},
  {"NetworkManager", "SendHttpPost_Json_Lua", "function"}, {"NetworkManager", "SendHttpPost_Raw_Lua", "function"},
  {"NetworkManager", "HttpPost_Co", "function"}, {"NetworkManager", "SignStringCreator", "function"},
  {"SocketClient", "", "class"},  -- in the global namespace
  {"SocketClient", "Connect", "function"}, {"SocketClient", "Close", "function"},
  {"SocketClient", "SendMessage", "function"}, {"SocketClient", "SendMessageWithCallBack", "function"},
  {"SocketClient", "RegistNetMessage", "function"}, {"SocketClient", "UnregistNetMessage", "function"},
  {"ByteBuffer", "GameLogic", "class"},
  {"ByteBuffer", "New", "function"}, {"ByteBuffer", "WriteInt", "function"}, {"ByteBuffer", "ReadInt", "function"},
  {"ByteBuffer", "WriteString", "function"}, {"ByteBuffer", "ReadString", "function"},
  {"ByteBuffer", "ToBytes", "function"},
  {"WWWUtils", "", "class"},  -- in the global namespace
  {"WWWUtils", "RequestText", "function"}, {"WWWUtils", "RequestBytes", "function"},
  {"WWWUtils", "RequestTexture", "function"}, {"WWWUtils", "RequestAudio", "function"},
  {"WWWUtils", "RequestAssetBundle", "function"}, {"WWWUtils", "UploadScreenShot", "function"},
  {"WWWUtils", "StopAllWWWCoroutine", "function"}, {"WWWUtils", "StopWWWCoroutine", "function"},
  {"ImageDownloadManager", "GameLogic", "class"}, {"ImageDownloadManager", "Instance", "property"},
  {"ImageDownloadManager", "SetImage", "function"}, {"ImageDownloadManager", "Reset", "function"},
  {"CompressManager", "GameLogic", "class"}, {"CompressManager", "CompressPicture", "function"},
  -- UI components.
  {"LoopList", "", "class"}, {"LoopList", "MoveList", "function"}, {"LoopList", "viewCount", "ifield"},
  {"LoopList", "MoveToIndexImmediately", "function"}, {"LoopList", "Refresh", "function"},
  {"SliderCtrl", "GameLogic", "class"}, {"SliderCtrl", "SetValue", "function"},
  {"SliderCtrl", "UpdateValue", "function"},
  {"UIEffect", "GameLogic", "class"}, {"UIEffect", "SetOffset", "function"},
  {"ParticleScaler", "GameLogic", "class"},
  {"TextHelper", "", "class"}, {"TextHelper", "AddNumberText", "function"}, {"TextHelper", "ResetText", "function"},
  {"TextHelper", "Stop_Co", "function"},
  {"ImageHelper", "", "class"}, {"ImageHelper", "FillImage", "function"}, {"ImageHelper", "ResetFillImage", "function"},
  {"ImageHelper", "StopCo", "function"},
  {"RadarChart", "", "class"}, {"RadarChart", "SetEdges", "function"},
  {"LanguageText", "", "class"}, {"LanguageText", "LanguageIndex", "ifield"},
  {"MaskParticle", "", "class"}, {"MaskParticle", "SetMaskRectTr", "function"},
  {"MaskParticle", "SetMaskUpdate", "function"},
  {"PlayFlyAnim", "", "class"}, {"PlayFlyAnim", "PlayAnim", "function"}, {"PlayFlyAnim", "PlayHideAnim", "function"},
  {"PlayFlyAnim", "AddOrRemoveMask", "function"}, {"PlayFlyAnim", "Reset", "function"},
  {"PlayFlyAnim", "LastFrame", "function"}, {"PlayFlyAnim", "isPlayAudio", "ifield"},
  {"PlayFlyAnim", "isHaveCloseBtn", "ifield"}, {"PlayFlyAnim", "isPlayOnOpen", "ifield"},
  {"PlayFlyAnim", "tweenSequeue", "ilist"},
  {"ChangeTween", "", "class"}, {"ChangeTween", "New", "function"}, {"ChangeTween", "duration", "ifield"},
  {"ChangeTween", "changeType", "ifield"}, {"ChangeTween", "isInit", "ifield"},
  {"UiSnapshot", "", "class"}, {"UiSnapshot", "Capture", "function"},
  {"SetInternetPic", "", "class"}, {"SetInternetPic", "SetInternetPicture", "function"},
  {"TweenHandle", "", "class"},
  {"MyScrollRect", "", "class"}, {"MyScrollRect", "SetUp", "function"},
  {"UUICenterOnChild", "", "class"}, {"UUICenterOnChild", "ToLeft", "function"},
  {"UUICenterOnChild", "ToRight", "function"}, {"UUICenterOnChild", "SetCurrentPageIndex", "function"},
  {"UUICenterOnChild", "GetCurrentPageIndex", "function"}, {"UUICenterOnChild", "GetTotalPages", "function"},
  {"UUICenterOnChild", "scrollSpeed", "ifield"}, {"UUICenterOnChild", "isDrag", "ifield"},
  {"JoyStick", "", "class"}, {"JoyStick", "Inst", "function"},
  {"JoyStick", "RigisterJoyStickHandler", "function"}, {"JoyStick", "UnRigisterJoyStickHandler", "function"},
  {"JoyStick", "radius", "ifield"}, {"JoyStick", "hasMoving", "ifield"},
  {"GuildUpdateManager", skip = "arrives with the background bundle download"},

  -- The SDK bridge.
  {"SDKManager", "SDK", "class"},
  {"SDKManager", "Instance", "property"}, {"SDKManager", "IsInit", "iproperty"},
  {"SDKPayArgs", "SDK", "class"}, {"SDKPayArgs", "New", "function"},
  {"SDKSubmitExtraDataArgs", "SDK", "class"}, {"SDKSubmitExtraDataArgs", "New", "function"},
  {"SDKInitArgs", "SDK", "class"}, {"SDKInitArgs", "New", "function"},
  {"MessageDef", "SDK", "class"}, {"MessageDef", "MSG_InitCallback", "constant"},
  {"MessageDef", "MSG_MessageCallback", "constant"},
  {"AndroidDeviceInfo", "SDK", "class"}, {"AndroidDeviceInfo", "Instance", "property"},

  -- Device services and crash reporting.
  {"PhoneManager", "GameLogic", "class"},
  {"PhoneManager", "Instance", "property"}, {"PhoneManager", "AppPay", "function"},
  {"PhoneManager", "LocalTestAppPay", "function"}, {"PhoneManager", "GetNetworkReachabilityType", "function"},
  {"PhoneManager", "initWXPay", "property"}, {"PhoneManager", "wifiData", "ifield"},
  {"PhoneManager", "battarry_value", "ifield"}, {"PhoneManager", "xinhao", "ifield"},
  {"SpeakManager", "GameLogic", "class"},
  {"SpeakManager", "Instance", "property"}, {"SpeakManager", "Speaker_OnSelfSpeakVolume", "constant"},
  {"SpeakManager", "Speaker_OnPlayerStartSpeak", "constant"}, {"SpeakManager", "Speaker_OnPlayerEndSpeak", "constant"},
  {"SpeakManager", "appId", "field"}, {"SpeakManager", "selfID", "field"},
  {"BuglySdkManager", "GameLogic", "class"},
  {"BuglySdkManager", "Instance", "property"}, {"BuglySdkManager", "InitBugly", "function"},
  {"BuglySdkManager", "registerErroFun", "function"}, {"BuglySdkManager", "ReportCustomExp", "function"},
}
for _, field in ipairs({"onTriggerEnter", "onTriggerExit", "onTriggerStay", "onCollisionEnter", "onCollisionExit",
                        "onCollisionStay", "onPointerEnter", "onPointerExit", "onPointerDown", "onPointerUp",
                        "onPointerClick", "onInitializePotentialDrag", "onBeginDrag", "onDrag", "onEndDrag", "onDrop",
                        "onScroll", "onUpdateSelected", "onSelect", "onDeselect", "onSubmit", "onCancel", "onMove"}) do
  table.insert(rows, {"EventTriggerListener", field, "callbacks"})
end

for _, name in ipairs({"Initialize", "Init", "Login", "Logout", "SubmitExtraData", "Pay", "IsSupportExit", "ExitGame",
                       "GetPayOrderID", "Bind", "Community", "CustomerService", "Relation", "Cancellation", "IsCDKey",
                       "CDKey", "LoginPanel_Btn1", "LoginPanel_Btn2", "CustomEvent", "InitCallback", "LoginCallback",
                       "PayCallback", "SwitchAccountCallback", "LogoutCallback", "RegisterCallback", "MessageCallback",
                       "SetSeverData", "DebugSdk"}) do
  table.insert(rows, {"SDKManager", name, "function"})
end
for _, field in ipairs({"onInitLaunchCallback", "onRegisterCallback", "onLoginCallback", "onPayCallback",
                        "onSwitchAccountCallback", "onLogoutCallback", "onMessageCallback"}) do
  table.insert(rows, {"SDKManager", field, "callbacks"})
end
for _, name in ipairs({"DeviceInit", "GetDeviceBrand", "GetDeviceModel", "GetSystemVersion", "GetScreenRatio",
                       "GetOperatorName", "GetNetworkType", "GetLocalIpAddress", "GetDeviceID", "GetIMEICode",
                       "GetAppName", "GetVersionName", "GetVersionCode", "GetPackageName", "SetCopyValue",
                       "GetPastValue"}) do
  table.insert(rows, {"AndroidDeviceInfo", name, "function"})
end
for _, name in ipairs({"PayCallBack", "BatteryValue", "OnWifiDataBack", "GetBatteryValue", "GetNetType", "TimeYear",
                       "TimeMonth", "TimeDay", "TimeHour", "TimeMinute"}) do
  table.insert(rows, {"PhoneManager", name, "function"})
end
for _, field in ipairs({"rechargeId", "showType", "productId", "productName", "productDesc", "price", "currencyType",
                        "ratio", "buyNum", "coinNum", "zoneId", "serverID", "serverName", "accounted", "roleID",
                        "roleName", "roleLevel", "vip", "guildID", "orderID", "payNotifyUrl", "extension"}) do
  table.insert(rows, {"SDKPayArgs", field, "ifield"})
end
for _, field in ipairs({"dataType", "serverID", "serverName", "zoneID", "zoneName", "roleID", "roleName", "roleLevel",
                        "guildID", "Vip", "moneyNum", "roleCreateTime", "roleLevelUpTime"}) do
  table.insert(rows, {"SDKSubmitExtraDataArgs", field, "ifield"})
end

-- Objects for the instance rows.
local make = {
  GameManager = function() return GameManager.Instance end,
  ObjectPoolManager = function() return ObjectPoolManager.Instance end,
  SimplePool = function() return SimplePool.New(GameObject.New("SurfaceTemplate")) end,
  ResourcesManager = function() return ResourcesManager.Instance end,
  LuaLoader = function() return LuaManager.Instance.luaLoader end,
  LuaBehaviour = function() return GameObject.New("SurfaceBody"):AddComponent("LuaBehaviour") end,
  EventTriggerListener = function() return EventTriggerListener.Get(GameObject.New("SurfaceTouch")) end,
  AudioSource = function() return GameObject.New("SurfaceSpeaker"):AddComponent("AudioSource") end,
  SoundManager = function() return SoundManager.Instance end,
  ExtAudioSource = function() return SoundManager.Instance.audioSources[1] end,
  ExtAudioClip = function() return ExtAudioClip.New() end,
  AudioPlayHelper = function() return GameObject.New("SurfaceSounds"):AddComponent("AudioPlayHelper") end,
  SDKManager = function() return SDKManager.Instance end,
  PhoneManager = function() return PhoneManager.Instance end,
  SDKPayArgs = function() return SDKPayArgs.New() end,
  SDKSubmitExtraDataArgs = function() return SDKSubmitExtraDataArgs.New() end,
  LoopList = function() return GameObject.New("SurfaceList"):AddComponent("LoopList") end,
  LanguageText = function() return GameObject.New("SurfaceLabel"):AddComponent("LanguageText") end,
  PlayFlyAnim = function() return GameObject.New("SurfacePanel"):AddComponent("PlayFlyAnim") end,
  ChangeTween = function() return ChangeTween.New() end,
  JoyStick = function() return GameObject.New("SurfaceStick"):AddComponent("JoyStick") end,
  UUICenterOnChild = function() return GameObject.New("SurfacePages"):AddComponent("UUICenterOnChild") end,
  ActionSequence = function() return ActionSequenceSystemEx.Sequence(GameObject.New("SurfaceSequence")) end,
  FrameAnimation = function() return FrameAnimation.New() end,
  SpriteAnimationClip = function() return SpriteAnimationClip.New("SurfaceClip") end,
  ImageAnimation = function() return GameObject.New("SurfaceFrames"):AddComponent("ImageAnimation") end,
  MsgEvent = function() return MsgEvent.New() end,
  AnimatorEventHandler = function() return GameObject.New("SurfaceEvents"):AddComponent("AnimatorEventHandler") end,
  AniEvent = function() return GameObject.New("SurfaceAniEvent"):AddComponent("AniEvent") end,
  Animator = function() return GameObject.New("SurfaceAnimator"):AddComponent("Animator") end,
  Delay = function() return GameObject.New("SurfaceDelay"):AddComponent("Delay") end,
  DelayPlayFrame = function() return GameObject.New("SurfaceDelayFrames"):AddComponent("DelayPlayFrame") end,
  RandomPlantAni = function() return GameObject.New("SurfacePlant"):AddComponent("RandomPlantAni") end,
  FaceControl = function() return GameObject.New("SurfaceFace"):AddComponent("FaceControl") end,
  Wind = function() return GameObject.New("SurfaceWind"):AddComponent("Wind") end,
  UVMove = function() return GameObject.New("SurfaceMove"):AddComponent("UVMove") end,
  UVScroll = function() return GameObject.New("SurfaceScroll"):AddComponent("UVScroll") end,
  CameraTween = function() return GameObject.New("SurfaceDrift"):AddComponent("CameraTween") end,
  SpriteRendererAnimation = function()
    return GameObject.New("SurfaceSpriteFrames"):AddComponent("SpriteRendererAnimation")
  end,
  AnimationCurve = function() return AnimationCurve.Linear(0, 0, 1, 1) end,
  CreateDepthMap = function() return GameObject.New("SurfaceDepth"):AddComponent("CreateDepthMap") end,
  ShadowProjector = function() return GameObject.New("SurfaceShadows"):AddComponent("ShadowProjector") end,
  Projector = function() return GameObject.New("SurfaceProjector"):AddComponent("Projector") end,
  RenderTexture = function() return RenderTexture.New(16, 8, 0) end,
  Bounds = function() return Bounds.New(Vector3.New(1, 2, 3), Vector3.New(2, 2, 2)) end,
  MeshRenderer = function() return GameObject.New("SurfaceMesh"):AddComponent("MeshRenderer") end,
  Camera = function() return GameObject.New("SurfaceCamera"):AddComponent("Camera") end,
}

-- A value of the same kind as `v`, different from it.
local function probeFor(v)
  local t = type(v)
  if t == "number" then return v + 1 end
  if t == "boolean" then return not v end
  return "surface-probe"
end

-- Objects reached through a property may come in a fresh box each time.
local function same(a, b)
  return a == b or (type(a) == "userdata" and type(b) == "userdata")
end

local function assignFails(target, name)
  local ok, err = pcall(function() target[name] = probeFor(target[name]) end)
  return not ok and tostring(err) or nil
end

local checks = {}
function checks.class(cls, ns)
  T.truthy(type(_G[cls]) == "table", "class " .. cls)
  if ns ~= "" then T.truthy(type(_G[ns]) == "table" and _G[ns][cls] == _G[cls], cls .. " under " .. ns) end
end
function checks.field(cls, name)
  local C = _G[cls]
  local saved = C[name]
  T.truthy(type(saved) ~= "function", cls .. "." .. name .. " reads as a value")
  local probe = probeFor(saved)
  C[name] = probe
  T.eq(C[name], probe, cls .. "." .. name .. " written")
  T.eq(rawget(C, name), nil, cls .. "." .. name .. " written through, not shadowed in the table")
  C[name] = saved
  T.eq(C[name], saved, cls .. "." .. name .. " restored")
end
function checks.property(cls, name)
  local C = _G[cls]
  local value = C[name]
  T.truthy(value ~= nil and type(value) ~= "function", cls .. "." .. name .. " reads as a value")
  local err = assignFails(C, name)
  T.truthy(err and err:find("read-only", 1, true), cls .. "." .. name .. " refuses assignment")
  T.truthy(same(C[name], value), cls .. "." .. name .. " unchanged")
end
function checks.constant(cls, name)
  local C = _G[cls]
  local value = C[name]
  T.truthy(value ~= nil and type(value) ~= "function", cls .. "." .. name .. " reads as a value")
  local err = assignFails(C, name)
  T.truthy(err and err:find("constant '", 1, true), cls .. "." .. name .. " is a constant: " .. tostring(err))
  T.eq(C[name], value, cls .. "." .. name .. " unchanged")
  T.eq(rawget(C, name), nil, cls .. "." .. name .. " not shadowed")
end
checks["function"] = function(cls, name)
  T.eq(type(_G[cls][name]), "function", cls .. "." .. name)
end
function checks.ifield(cls, name, obj)
  local saved = obj[name]
  local probe = probeFor(saved)
  obj[name] = probe
  T.eq(obj[name], probe, cls .. ":" .. name .. " written")
  obj[name] = saved
end
-- A list of records: read as a table, a written list reads back with its length.
function checks.ilist(cls, name, obj)
  local saved = obj[name]
  T.eq(type(saved), "table", cls .. ":" .. name .. " reads as a table")
  obj[name] = {}
  T.eq(#obj[name], 0, cls .. ":" .. name .. " written empty")
  obj[name] = saved
  T.eq(#obj[name], #saved, cls .. ":" .. name .. " restored")
end
function checks.value(cls, name)
  local C = _G[cls]
  local saved = C[name]
  T.truthy(saved ~= nil and type(saved) ~= "function", cls .. "." .. name .. " reads as a value")
  C[name] = saved
  T.eq(C[name], saved, cls .. "." .. name .. " written back")
  T.eq(rawget(C, name), nil, cls .. "." .. name .. " written through, not shadowed in the table")
end
function checks.ivalue(cls, name, obj)
  local saved = obj[name]
  T.truthy(saved ~= nil and type(saved) ~= "function", cls .. ":" .. name .. " reads as a value")
  obj[name] = saved
  T.eq(obj[name], saved, cls .. ":" .. name .. " written back")
end
function checks.iproperty(cls, name, obj)
  local value = obj[name]
  T.truthy(value ~= nil and type(value) ~= "function", cls .. ":" .. name .. " reads as a value")
  T.truthy(assignFails(obj, name), cls .. ":" .. name .. " refuses assignment")
end
function checks.handler(cls, name, obj)
  local f = function() end
  obj[name] = f
  T.eq(obj[name], f, cls .. ":" .. name .. " holds the function")
  obj[name] = nil
  T.eq(obj[name], nil, cls .. ":" .. name .. " cleared")
end
function checks.callbacks(cls, name, obj)
  local list = obj[name]
  T.eq(list:Count(), 0, cls .. ":" .. name .. " starts empty")
  obj[name] = function() end
  T.eq(obj[name]:Count(), 1, cls .. ":" .. name .. " takes a function")
  obj[name] = nil
end

local skipped = {}
for _, row in ipairs(rows) do
  local cls, member, kind = row[1], row[2], row[3]
  if row.skip then
    table.insert(skipped, cls .. (member and ("." .. member) or "") .. " (" .. row.skip .. ")")
  else
    local check = checks[kind]
    T.truthy(check, "kind " .. tostring(kind))
    local obj
    if kind == "ifield" or kind == "ilist" or kind == "ivalue" or kind == "iproperty" or kind == "callbacks" or kind == "handler" then
      obj = make[cls] and make[cls]()
      T.truthy(obj, "an object of " .. cls)
    end
    check(cls, member, obj)
  end
end
for _, line in ipairs(skipped) do print("surface: not yet: " .. line) end

-- Writes reach the native value: the data path follows the application name.
local name = AppConst.AppName
AppConst.AppName = "SurfaceProbe"
T.truthy(Util.DataPath:find("/surfaceprobe/Android/", 1, true), "AppName reaches Util.DataPath: " .. Util.DataPath)
AppConst.AppName = name
T.eq(AppConst.GameResName, "ManagedResources", "constant value")
T.eq(type(AppConst.GuildUpdate), "boolean", "GuildUpdate is a value")
print("surface: ok")
