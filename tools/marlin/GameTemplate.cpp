/*
 * Supplies the starter files of a new game as text built into the program, each paired with its
 * path. The texts depend on one another: the manifest names the content files by path, the Lua
 * code loads assets by the names the manifest gives them, and the panel script finds objects by
 * their names in the prefab. A rename in one text therefore has to be carried through the others.
 * GameTemplateFiles is the way out of this file; the constants are not visible elsewhere.
 */
#include "tools/marlin/GameTemplate.h"

namespace marlin_cli {

namespace {

// The text begins right after the opening parenthesis, so the file starts with its heading and not
// with an empty line. The paths and script names it explains must keep matching the table at the
// end.
constexpr const char* README = R"text(# A Marlin game

Made by `marlin new`. From the folder above this one:

    marlin publish --content GAME --out GAME-package
    marlin run --package GAME-package --data GAME-data --fast --timeout 60 --fail-on-error

- `publish.json` says which content files form which bundle, where the settings and the
  scripts are, and whether the scripts ship loose or in a bundle.
- `content/` holds the assets (prefabs, text and data assets) the game loads by name.
- `scripts/` holds the Lua scripts: `Main.lua` runs first, then `Logic/Game.lua`
  (`Game.Initialize`) and `Logic/SocketManager.lua`.
- `settings/gameSetting.txt` holds the build switches, `settings/deploy.json` the values of
  one deployment (its keys were made for this game; replace them with your own), and
  `settings/SDKChannelConfig.txt` the distribution channel, one line of free text.

The formats are described in the Marlin README and tools/publish/README.md.
)text";

// Each "file" path here must also be a path in GameTemplateFiles. The asset names "MainPanel" and
// "Welcome" are the ones Game.lua passes to LoadAsset, whatever bundle they sit in. Notes are
// written as "_comment" keys because JSON has no comment syntax.
constexpr const char* MANIFEST = R"text({
  "_comment": "Which files form which bundle, and where the settings and scripts come from. Format: tools/publish/README.md",
  "settings": "settings",
  "scripts": { "folder": "scripts", "mode": "loose" },
  "global": ["Welcome"],
  "bundles": [
    {
      "name": "ui/main",
      "assets": [
        { "name": "MainPanel", "file": "content/ui/MainPanel.prefab" }
      ]
    },
    {
      "_comment": "The update screen, shown before anything else: its texts and its layout.",
      "name": "lz4/updatepanel",
      "assets": [
        { "name": "Language", "file": "content/update/Language.json" },
        { "name": "UpdatePanel", "file": "content/update/UpdatePanel.prefab" }
      ]
    },
    {
      "name": "config/text",
      "assets": [
        { "name": "Welcome", "file": "content/config/Welcome.txt" }
      ]
    }
  ]
}
)text";

// MainPanel.lua looks up the child "Start" by name and attaches its click handler to it, so that
// name must stay the same in both. The shown scripts do not look up "Title".
constexpr const char* PREFAB = R"text({
  "name": "MainPanel",
  "components": [ { "type": "Canvas" } ],
  "children": [
    { "name": "Title", "components": [ { "type": "Text", "fields": { "text": "A new Marlin game" } } ] },
    { "name": "Start", "components": [ { "type": "Image" }, { "type": "Button" } ] }
  ]
}
)text";

// The update screen's layout: tip lines, a progress bar and a message box with three buttons,
// found by these names.
constexpr const char* UPDATE_PANEL = R"text({
  "name": "UpdatePanel",
  "children": [
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "TipsText", "components": [ { "type": "Text" } ] },
      { "name": "TipsText2", "components": [ { "type": "Text" } ] },
      { "name": "Slider", "components": [ { "type": "Slider" } ] },
      { "name": "MsgBox", "children": [
        { "name": "Title", "components": [ { "type": "Text" } ] },
        { "name": "Msg", "components": [ { "type": "Text" } ] },
        { "name": "ButtonL", "components": [ { "type": "Button" } ], "children": [ { "name": "Label", "components": [ { "type": "Text" } ] } ] },
        { "name": "ButtonR", "components": [ { "type": "Button" } ], "children": [ { "name": "Label", "components": [ { "type": "Text" } ] } ] },
        { "name": "ButtonC", "components": [ { "type": "Button" } ], "children": [ { "name": "Label", "components": [ { "type": "Text" } ] } ] }
      ] }
    ] }
  ]
}
)text";

// The update screen's texts by number, one object per language (here one).
constexpr const char* LANGUAGE = R"text([
  { "0": "Cancel", "1": "OK", "2": "Quit?", "3": "Getting the game settings...", "4": "Retry",
    "5": "No game settings. Retry?", "6": "Bad game settings. Retry?", "7": "Checking the version...",
    "8": "Version check failed. Retry?", "9": "Package download failed. Retry?",
    "10": "Getting the resource settings...", "11": "No resource version. Retry?",
    "12": "Checking the files...", "13": "No file list. Retry?",
    "14": "Download {0} MB on mobile data?", "15": "Download {0} MB?", "16": "Some files failed. Retry?",
    "17": "Please install the new version.", "18": "{0} / {1} MB ({2} KB/s)", "19": "{0} / {1} MB ({2}%)",
    "20": "Up to date", "21": "Loading...", "22": "Notice", "23": "The platform did not start.", "24": "{0}%",
    "25": "The update could not be verified. Retry?",
    "26": "Not enough storage: {0} MB needed, {1} MB free." }
]
)text";

// Game.lua prints this after loading the asset "Welcome". It has no line break at the end, so the
// printed line is not followed by an empty one.
constexpr const char* WELCOME = "Welcome to a new Marlin game.";

// Running the file only defines its functions; the framework calls Main afterwards, so both must
// stay global under these names. In the error handler, tostring matters: joining a nil message or
// stack to a string would itself raise an error in Lua. The "\n" reaches the file as backslash and
// n, for Lua to interpret, because this is a raw string.
constexpr const char* MAIN_LUA = R"text(-- The framework runs this file first, then its global Main(); afterwards it loads
-- Logic/Game and Logic/SocketManager and calls Game.Initialize.

function Main()
  print("[Main] scripts started")
end

-- Script errors arrive here once the framework has registered its error route.
function __G__TRACKBACK__(msg, stack)
  print("[Lua error] " .. tostring(msg) .. "\n" .. tostring(stack))
end
)text";

// The order in Initialize matters. The object gets its name and the module Logic/MainPanel is
// loaded before LuaBehaviour is added, because that component finds the module's functions by the
// object's name. The coroutine then lets the game end by itself after two seconds of game time;
// without it, nothing in these scripts would quit before the 60-second timeout in the README's run
// command.
constexpr const char* GAME_LUA = R"text(-- The game's top-level module: the framework calls Game.Initialize once the scripts are
-- loaded, and the focus, pause and quit notices below.
Game = {}

function Game.Initialize()
  print("[Game] Initialize")
  local welcome = ResourcesManager.Instance:LoadAsset("Welcome")
  print("[Game] " .. welcome.text)
  -- The panel comes out of its bundle by logical name; a LuaBehaviour drives the module
  -- named like its object (Logic/MainPanel).
  local prefab = ResourcesManager.Instance:LoadAsset("MainPanel")
  local panel = GameObject.Instantiate(prefab)
  panel.name = "MainPanel"
  require("Logic/MainPanel")
  panel:AddComponent("LuaBehaviour")
  -- A first game: show the panel for two seconds of game time, then quit. Replace this with
  -- your own way out.
  coroutine.start(function()
    coroutine.wait(2)
    print("[Game] done")
    Application.Quit()
  end)
end

function Game.OnApplicationFocus(hasFocus) end
function Game.OnApplicationPause(paused) end

function Game.OnApplicationQuit()
  print("[Game] OnApplicationQuit")
end

return Game
)text";

// Both functions are empty but must exist, as the framework calls them by name. The table is a
// global and is also returned, like the one in Game.lua.
constexpr const char* SOCKET_LUA = R"text(-- The game's socket layer: the framework calls Start when the network starts and Unload when
-- it shuts down. Connect to your servers from here.
SocketManager = {}

function SocketManager.Start() end
function SocketManager.Unload() end

return SocketManager
)text";

// Two things are called Start here: the child object with the button, which Awake fetches and
// wires to the click handler, and the function MainPanel.Start, which is called by name and does
// nothing yet. Awake also keeps the object in the module's table for later functions.
constexpr const char* PANEL_LUA = R"text(-- Drives the MainPanel object through its LuaBehaviour: Awake and Start are called by name
-- (the object's name, then the function).
MainPanel = {}

function MainPanel.Awake(gameObject)
  MainPanel.gameObject = gameObject
  local behaviour = gameObject:GetComponent("LuaBehaviour")
  local start = gameObject.transform:Find("Start").gameObject
  behaviour:AddClick(start, function() print("[MainPanel] Start pressed") end)
  print("[MainPanel] Awake")
end

function MainPanel.Start() end

return MainPanel
)text";

// Written as JSON although the file it goes to ends in .txt, so it has to stay valid JSON: no
// comments, and no comma after the last entry.
constexpr const char* SETTINGS = R"text({
  "isDebug": false,
  "logLevel": "Info",
  "bundleMode": true,
  "isUpdate": false,
  "isGuide": false,
  "isOpenGM": false,
  "isSDK": false,
  "isSDKLogin": false,
  "luaBundleMode": false,
  "isOpenTLog": false,
  "isOpenBLog": false,
  "originLan": 0,
  "isRecordGuild": false,
  "isOpenLog": false
}
)text";

}  // namespace

// Built on the first call and shared by later ones. The script paths must fit the names used in
// Lua: require("Logic/MainPanel") stands for scripts/Logic/MainPanel.lua, under the scripts folder
// the manifest names. A new content file needs an entry here and, to be loaded by name, one in the
// manifest's bundles.
const std::vector<TemplateFile>& GameTemplateFiles() {
    static const std::vector<TemplateFile> files = {
        {"README.md", README},
        {"publish.json", MANIFEST},
        {"content/ui/MainPanel.prefab", PREFAB},
        {"content/config/Welcome.txt", WELCOME},
        {"content/update/UpdatePanel.prefab", UPDATE_PANEL},
        {"content/update/Language.json", LANGUAGE},
        {"scripts/Main.lua", MAIN_LUA},
        {"scripts/Logic/Game.lua", GAME_LUA},
        {"scripts/Logic/SocketManager.lua", SOCKET_LUA},
        {"scripts/Logic/MainPanel.lua", PANEL_LUA},
        {"settings/gameSetting.txt", SETTINGS},
        {"settings/SDKChannelConfig.txt", "ORLO"},
    };
    return files;
}

}  // namespace marlin_cli
