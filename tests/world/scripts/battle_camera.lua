-- A battle-camera session as the battle scripts drive it: the rig loads its intro clip through its
-- loader helper, then battle mode starts and the frames bring queued turns, a shake, an eased turn,
-- a clamped pitch step and the cached clip played again. Every frame's pose goes to the trace.
local Vector3 = Engine.Vector3

BattleCamera = {trace = {}}

local session = {}

function BattleCamera.start(rigObject, cameraObject)
    session.rig = rigObject:AddComponent("AttachCamera")
    session.camera = cameraObject:GetComponent("Camera")
    session.rig:SetCamera(session.camera)
    session.animation = cameraObject:GetComponent("Animation")
    session.rig:PlayCameraAnimation("camera/battle", "intro")
end

function BattleCamera.clipReady()
    return session.animation.isPlaying
end

-- What the scripts do at each frame of the battle, by frame number.
local plan = {
    [0] = function(rig)
        rig.immediateToTarget = false
        rig:SetInBattle(true)
        rig:Rotate(1, 20, 0)
        rig:Rotate(2, 30, 0)
        rig:Rotate(2, 0, 0)
    end,
    [4] = function(rig) rig:Shock(Vector3(0, 90, 0), 0.5, 2, 0.5) end,
    [20] = function(rig) rig:SetTargetRot(Vector3(30, 45, 0), 0.5) end,
    [40] = function(rig) rig:Rotate(1, 80, 0) end,
    [44] = function(rig)
        rig:SetLogicForceFollow(false)
        rig.logic_force_follow = false
        rig.transform.position = rig.transform.position + Vector3(3, 0, 0)
    end,
    [48] = function(rig)
        session.animation:Stop()
        rig:PlayCameraAnimation("camera/battle", "intro")
    end,
    [52] = function(rig) rig:RotateToDest(5, 90) end,
}

local function pose(frame)
    local rig = session.rig
    local p = rig.transform.position
    local e = rig.transform.eulerAngles
    local clip = session.animation.isPlaying and session.animation.clip.name or "-"
    return string.format("%02d pos %.3f %.3f %.3f rot %.2f %.2f %.2f force %s clip %s", frame, p.x, p.y, p.z,
                         e.x, e.y, e.z, tostring(rig.logic_force_follow), clip)
end

-- Runs before the frame `frame` (from 0).
function BattleCamera.before(frame)
    local step = plan[frame]
    if step then step(session.rig) end
end

-- Runs after the frame `frame`.
function BattleCamera.after(frame)
    BattleCamera.trace[#BattleCamera.trace + 1] = pose(frame)
end
