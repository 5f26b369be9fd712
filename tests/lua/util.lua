-- Util, DateUtils and ConvertUtil as scripts see them: paths and files inside the data
-- directory, failures at the caller, the overloads taking ticks, number text.
-- arg[1] is the data directory given with --data.
local T = require("testlib")
local data = assert(arg[1], "usage: marlin script --data DIR util.lua DIR")

-- Every data-directory path lies inside --data.
T.eq(Util.DataPath, data .. "/marlin/Android/", "Util.DataPath inside the data directory")
T.eq(Util.GetRelativePath_File(), Util.DataPath, "GetRelativePath_File")
T.eq(Util.GetAvaliableRelativePath_File(), Util.DataPath, "GetAvaliableRelativePath_File")
T.eq(Util.GetRelativePath(), "file:///" .. Util.DataPath, "GetRelativePath")
T.truthy(Util.WriteFileToDataPath("notes/note.txt", "kept inside"), "write")
local written = io.open(data .. "/marlin/Android/notes/note.txt", "rb")
T.truthy(written, "the file is inside the data directory")
T.eq(written:read("*a"), "kept inside", "its text")
written:close()
T.eq(io.open("c:/marlin/Android/notes/note.txt", "rb"), nil, "nothing written under the working directory")
T.eq(Util.ReadFileFromDataPath("notes/note.txt"), "kept inside", "read back")
T.truthy(Util.IsFileExist("notes/note.txt"), "IsFileExist")
T.truthy(not Util.IsExracted(), "no lua/ folder and files.txt yet")
T.eq(Util.NeedExtractResource(), false, "NeedExtractResource")
T.eq(Util.CheckEnvironment(), true, "CheckEnvironment")
T.eq(Util.CheckRuntimeFile(), 0, "CheckRuntimeFile outside the editor")
AppConst.Download_apk_Url = "https://example.test/app.apk"
T.eq(Util.GetDownloadPackageUrl(), "https://example.test/app.apk", "GetDownloadPackageUrl reads the field")

-- GetFileText fails at the caller on a missing file; reads any existing one.
T.eq(Util.GetFileText(data .. "/marlin/Android/notes/note.txt"), "kept inside", "GetFileText")
T.fails(function() Util.GetFileText(data .. "/missing.txt") end, "Could not find file '" .. data .. "/missing.txt'.")

-- Packaged text: the file next to this script is in the package folder.
local here = Util.CombineWithPlatform("")
T.truthy(here:find("/Android/", 1, true), "CombineWithPlatform joins the platform folder: " .. here)
T.eq(Util.LoadStreamingText("../testlib.lua", false), nil, "a path leaving the package is refused")
T.truthy(Util.LoadStreamingText("testlib.lua", false):find("Tiny assertion helpers", 1, true), "LoadStreamingText")
T.eq(Util.LoadPackageSync("file://" .. data .. "/nothing-here.txt"), nil, "LoadPackageSync of a missing file")
T.eq(Util.LoadPackageSync("file://" .. data .. "/marlin/Android/notes/note.txt"), "kept inside", "LoadPackageSync")

-- Ticks overloads and number text.
local ticks = DateUtils.String2Millis("2020-01-02 03:04:05")
T.eq(DateUtils.New():DateTimeFormat(ticks, "{0:yyyy-MM-dd HH:mm}"), "2020-01-02 03:04", "DateTimeFormat(ticks, format)")
T.eq(DateUtils.New():DateTimeFormat("2020-01-02 03:04:05", "{0:yyyy}"), "2020", "DateTimeFormat(time, format)")
T.eq(DateUtils.getZodiac(ticks), "魔羯座", "getZodiac(ticks)")
T.eq(DateUtils.getZodiac(1, 20), "水瓶座", "getZodiac(month, day)")
T.eq(DateUtils.getZodiac("2020-01-20", "yyyy-MM-dd"), "水瓶座", "getZodiac(time, pattern)")
T.eq(ConvertUtil.ObjToString(2 ^ 53 + 0.0), "9007199254740992", "2^53 in plain digits")
T.eq(ConvertUtil.ObjToString(1234567890123456.5), "1234567890123456.5", "17 digits stay plain")
T.eq(ConvertUtil.ObjToString(1e15 + 0.5), "1000000000000000.5", "plain")
T.eq(ConvertUtil.ObjToInt(2.5), 2, "script numbers are doubles: halves to even")
T.eq(ConvertUtil.ObjToInt(3.5), 4, "halves to even")

-- Waiting routines started from scripts run on the game manager and call back.
Util.packGameVersion = "old"
T.truthy(Util.WriteFileToDataPath("Platform/version.txt", "1.2.3\n"), "version file")
-- A version file in the data directory is read before the routine's first wait.
T.eq(Util.GetPlatformVersion(), "1.2.3", "GetPlatformVersion reads the data directory's version file")
T.eq(Util.packGameVersion, "1.2.3", "the field shows the native value")
local texts = {}
Util.LoadStreamingTextAsync("testlib.lua", false, function(text) texts.packaged = text end)
Util.LoadPackageAsync("file://" .. data .. "/nothing-here.txt", function(text) texts.missing = text or false end)
coroutine.start(function()
  for _ = 1, 100000 do
    if texts.packaged and texts.missing ~= nil then break end
    coroutine.step()
  end
  T.truthy(texts.packaged and texts.packaged:find("Tiny assertion helpers", 1, true), "LoadStreamingTextAsync text")
  T.eq(texts.missing, false, "a missing file calls back with nil")
  print("util: ok")
end)
