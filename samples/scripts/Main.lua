-- Entry script of the sample game: the framework runs this file, then its global Main().
-- Afterwards it loads "Logic/Game" and "Logic/SocketManager" and calls Game.Initialize.

function Main()
  print("[Main] scripts started")
end

-- Script errors arrive here once the framework has registered its error route.
function __G__TRACKBACK__(msg, stack)
  print("[Lua error] " .. tostring(msg) .. "\n" .. tostring(stack))
end

-- The end of a download phase: 1 when the background download (or a complete download asked
-- for during play) has finished.
function __G__UPDATEEND__(updateType)
  print("[Main] update end " .. tostring(updateType))
  if Game and Game.OnUpdateEnd then Game.OnUpdateEnd(updateType) end
end
