-- A field run as the game's scripts drive it: three heroes walk the strip, monsters appear ahead one
-- at a time, the heroes fight them, each fallen monster drops an item that flies to the collect
-- root. Every event lands in `FieldRun.log` with the game time. FieldRun.start(seed) builds the
-- field; FieldRun.frame() is the scripts' per-frame step.
FieldRun = {}

local Vector3 = Engine.Vector3
local Time = Engine.Time
local MOVE, ATK, DEAD = SceneObjStateEx.Move, SceneObjStateEx.Atk, SceneObjStateEx.Dead
local MONSTERS, MONSTER_HP, STRIP = 5, 3, 60

local run

local function note(text)
    run.log[#run.log + 1] = string.format("%.3f %s", Time.time, text)
end

-- Event 1: setting out, or the model shown again: walk.
local function setOut(actor)
    actor:SyncState(MOVE)
    actor.mAgent.isStopped = false
end

local function drop(monster)
    local at = monster.go.transform.position
    local go = Engine.GameObject("drop" .. monster.id)
    go.transform.position = at
    local clip = Engine.AnimationClip()
    clip.length = 0.5
    go:AddComponent(Engine.Animation):AddClip(clip, "fall")
    local item = go:AddComponent("DropItemObjEx")
    local entry = { id = monster.id, item = item }
    item:Init(function(code, value)
        if code == 3 then
            entry.flyAt = Time.time + value
        elseif code == 2 then
            local gap = Vector3.Distance(go.transform.position, run.collect.transform.position)
            note(string.format("drop of monster %d reached the root (gap %.3f)", monster.id, gap))
            item:Destroy()
        end
    end, 0.8)
    item:SetDropItemCollectRoot(run.collect)
    item:PlayAnimation(go, "anim/drop", "fall")
    run.drops[#run.drops + 1] = entry
end

local function hurt(monster, byHero)
    if monster.hp <= 0 then return end
    monster.hp = monster.hp - 1
    note(string.format("hero %d hits monster %d (hp %d)", byHero, monster.id, monster.hp))
    if monster.hp > 0 then return end
    monster.actor:SyncState(DEAD)
    monster.actor:SyncDie()
    monster.goneAt = Time.time + 1
    note(string.format("monster %d falls", monster.id))
    drop(monster)
end

local function heroEvents(hero)
    return function(code, value)
        if code == 1 then
            setOut(hero.actor)
        elseif code == 4 then
            hero.target = run.monstersById[value]
            note(string.format("hero %d targets monster %d", hero.id, value))
        elseif code == 2 then
            hero.actor:SyncState(ATK)
            hero.actor:SyncAttackCD(0.5)
            if hero.target then hurt(hero.target, hero.id) end
        end
    end
end

local function monsterEvents(monster)
    return function(code, value)
        if code == 1 then
            setOut(monster.actor)
        elseif code == 4 then
            note(string.format("monster %d targets hero %d", monster.id, value))
        elseif code == 2 then
            monster.actor:SyncState(ATK)
            monster.actor:SyncAttackCD(1)
            note(string.format("monster %d attacks", monster.id))
        end
    end
end

local function makeActor(kind, name, x, z)
    local go = Engine.GameObject(name)
    go.transform.position = Vector3(x, 0, z)
    run.scene:CreateActor(kind, go)
    return go, go:GetComponent(kind == 1 and "HeroActorEx" or "MonsterActorEx")
end

local function spawn()
    local count = #run.monsters
    if count >= MONSTERS or run.scene:IsExitAnyMonsterAlive() then return end
    local id = 100 + count + 1
    local ahead = run.pointRoot.transform.position.z + 25
    local go, actor = makeActor(2, "monster" .. id, (count % 3) - 1, ahead)
    local monster = { id = id, go = go, actor = actor, hp = MONSTER_HP }
    run.monsters[#run.monsters + 1] = monster
    run.monstersById[id] = monster
    actor:Init(id, run.scene, 4)
    actor:SetCallBack(monsterEvents(monster))
    actor:SyncExplore(true)
    note(string.format("monster %d appears at z %.2f", id, ahead))
end

function FieldRun.start(seed)
    Engine.Random.InitState(seed)
    run = { log = {}, heroes = {}, monsters = {}, monstersById = {}, drops = {}, halted = false }
    FieldRun.log = run.log
    local cameraRoot = Engine.GameObject("cameraRoot")
    run.pointRoot = Engine.GameObject("fieldPointRoot")
    run.pointRoot.transform:SetParent(cameraRoot.transform, false)
    run.collect = Engine.GameObject("collectRoot")
    run.collect.transform:SetParent(cameraRoot.transform, false)
    run.collect.transform.localPosition = Vector3(0, 2, 0)
    run.cameraRoot = cameraRoot
    run.lastCameraZ = 0
    run.scene = Engine.GameObject("field"):AddComponent("FieldLogicSceneEx")
    run.scene:Init(run.pointRoot.transform, nil, cameraRoot.transform, nil, STRIP)
    run.scene:SetCallBack(function(code, value)
        if code == 1 then
            spawn()
        elseif code == 2 then
            note("all heroes walking " .. tostring(value))
        end
    end)
    run.scene:SyncIsCurScene(true)
    for i = 1, 3 do
        local go, actor = makeActor(1, "hero" .. i, (i - 2) * 2, 0)
        local hero = { id = i, go = go, actor = actor }
        run.heroes[i] = hero
        actor:Init(i, run.scene, 4)
        actor:SetCallBack(heroEvents(hero))
        actor:SyncExplore(true)
    end
    run.scene:StartExplore()
end

function FieldRun.frame()
    local halted = run.scene.mbLasStopCameraMove
    if halted ~= run.halted then
        run.halted = halted
        note(halted and "scroll halts" or "scroll resumes")
    end
    local z = run.cameraRoot.transform.position.z
    if z < run.lastCameraZ then note(string.format("wrap: camera root back to z %.3f", z)) end
    run.lastCameraZ = z
    -- A walker whose agent was held at an approach's end walks again.
    for _, list in ipairs({ run.heroes, run.monsters }) do
        for _, entry in ipairs(list) do
            local actor = entry.actor
            if actor and actor:IsExplore() and actor:IsMove() and actor.mAgent.isStopped then
                actor.mAgent.isStopped = false
            end
        end
    end
    for _, monster in ipairs(run.monsters) do
        if monster.goneAt and Time.time >= monster.goneAt then
            monster.goneAt = nil
            run.scene:DestoryActor(monster.go.transform)
            monster.go:SetActive(false)
            monster.actor = nil
        end
    end
    for _, entry in ipairs(run.drops) do
        if entry.flyAt and Time.time >= entry.flyAt then
            entry.flyAt = nil
            entry.item:DoPlayAnimCallback()
        end
    end
end
