-- Sends SIGTERM to its own process, then stores a setting: the run quits through the normal path.
function main()
    local pid = io.open("/proc/self/stat"):read("*l"):match("^(%d+)")
    Engine.SettingsStore.SetInt("storedBeforeTheSignal", 1)
    os.execute("kill -TERM " .. pid)
end
