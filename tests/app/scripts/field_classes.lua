-- The field's classes from the client's script mode: a scene with a hero, a refused exploration
-- without a scene, a dropped item and a swing bone; then quits.
function main()
    local scene = Engine.GameObject("field"):AddComponent("FieldLogicSceneEx")
    local body = Engine.GameObject("hero")
    scene:CreateActor(1, body)
    local hero = body:GetComponent("HeroActorEx")
    hero:Init(7, scene, 4)
    hero:SyncExplore(true)
    local refused = not pcall(function()
        Engine.GameObject("stray"):AddComponent("MonsterActorEx"):SyncExplore(true)
    end)
    local item = Engine.GameObject("drop"):AddComponent("DropItemObjEx")
    item:Init(function() end, 1)
    local bone = Engine.GameObject("hair"):AddComponent("SwingBone")
    print(string.format("field classes: heroes %d id %d explore %s refused %s flying %s drag %d",
        scene:GetHeroList().Count, hero:GetObjId(), tostring(hero:IsExplore()), tostring(refused),
        tostring(item.m_bIsBezierMove), bone.drag))
    Export2Lua.ApplicationQuit()
end
