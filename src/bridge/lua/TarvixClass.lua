-- Tarvix.Class(base, static, instance): script classes derived from a framework class table.
-- An instance is {__base = the base object}; reads look in the shared `instance` table, then in the
-- base object; writes go to the base object, and only a write it refuses (read-only property,
-- method) is kept raw on the instance.
local getmetatable, setmetatable, rawget, rawset, pcall, type, error = getmetatable, setmetatable, rawget, rawset, pcall, type, error

local function store(object, key, value)
    object[key] = value
end

return function(base, static, instance)
    -- A framework class table keeps its own metatable: replacing it would change that class for every script.
    if type(static) == "table" and rawget(static, "__fullname") ~= nil then
        error("Tarvix.Class: a framework class table cannot be the static table of a script class", 2)
    end
    local class = static or {}
    local shared = instance or {}

    local instanceMeta = {
        __index = function(self, key)
            local value = shared[key]
            if value ~= nil then return value end
            return rawget(self, "__base")[key]
        end,
        __newindex = function(self, key, value)
            if not pcall(store, rawget(self, "__base"), key, value) then rawset(self, key, value) end
        end,
    }

    local function new(classTable, ...)
        local baseObject = rawget(getmetatable(base), "__call")(classTable, ...)
        local object = setmetatable({ __base = baseObject }, instanceMeta)
        local ctor = shared.ctor
        if type(ctor) == "function" then ctor(object, classTable, ...) end
        return object
    end

    return setmetatable(class, { __index = base, __call = new })
end
