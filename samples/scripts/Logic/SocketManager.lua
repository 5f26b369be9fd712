-- The sample game's socket layer: the framework calls Start when the network starts and
-- Unload when it shuts down; connections come later.
SocketManager = {}

function SocketManager.Start()
  print("[SocketManager] Start")
end

function SocketManager.Unload()
  print("[SocketManager] Unload")
end

return SocketManager
