-- The engine's small value types as script-side classes: a value is a table {c1, ..., cn} whose
-- metatable is its type's instance table, so vector math in scripts never crosses to native code.

local rawget, rawset, setmetatable, getmetatable = rawget, rawset, setmetatable, getmetatable
local type, pairs, error, tostring, select, unpack = type, pairs, error, tostring, select, unpack
local format, concat = string.format, table.concat
local sqrt, acos, sin, cos, abs = math.sqrt, math.acos, math.sin, math.cos, math.abs
local min, max = math.min, math.max

local Rad2Deg = 57.29578
local Deg2Rad = 0.01745329
local Epsilon = 0.00001
local Infinity = 1 / 0
local Sqrt2 = 0.7071067811865475244008443621048490
local PI = 3.14159265358979323846264338327950

local Engine = rawget(_G, "Engine")
if Engine == nil or rawget(Engine, "Vector2") == nil then
    print("ValueTypeScript: the engine bindings are missing; the value types are not replaced")
    return
end

local function clamp(value, low, high)
    return min(max(value, low), high)
end

-- The value-type name of a value, or its plain script type.
local function typeName(value)
    local meta = getmetatable(value)
    return meta and rawget(meta, "__typename") or type(value)
end

local function badOperands(a, b)
    error(format("unexpect type of arguments, got %s,%s", typeName(a), typeName(b)), 3)
end

local function notFound(key)
    error("Not found " .. tostring(key), 3)
end

-- Builds one value type: its class table `class` (stored in Engine under `name`), its instance
-- table `instance` and the getters and setters behind both.
local function defineType(name)
    local fullName = "Engine." .. name
    local class = {__typename = name, __raw = rawget(Engine, name)}
    local instance = {__typename = name}
    local getters, setters = {}, {}

    class.__index = function(self, key)
        local getter = rawget(getters, key)
        if getter then return getter(self) end
    end
    class.__newindex = function(self, key, value)
        local setter = rawget(setters, key)
        if not setter then notFound(key) end
        setter(self, value)
    end
    class.__call = function(_, ...)
        return class.New(...)
    end

    instance.__index = function(self, key)
        local member = rawget(instance, key)
        if member ~= nil then return member end
        local getter = rawget(getters, key)
        if getter then return getter(self) end
    end
    instance.__newindex = class.__newindex

    rawset(_G, fullName .. ".Instance", instance)
    rawset(Engine, name, class)
    return class, instance, getters, setters
end

-- Getters and setters for the components named in `names`, stored at indices 1 to n.
local function defineComponents(getters, setters, names)
    for index, component in pairs(names) do
        getters[component] = function(self) return rawget(self, index) end
        setters[component] = function(self, value) rawset(self, index, value) end
    end
end

-- Keeps the replaced framework class's static functions that the script does not define.
local function finishType(class)
    local raw = rawget(class, "__raw")
    local static = raw and getmetatable(raw)
    if type(static) == "table" then
        for key, member in pairs(static) do
            if type(key) == "string" and key:find("^[A-Z]") and type(member) == "function"
                and rawget(class, key) == nil then
                rawset(class, key, member)
            end
        end
    end
    setmetatable(class, class)
end

local function nearlyEqual(a, b, count)
    for i = 1, count do
        if abs(a[i] - b[i]) >= Epsilon then return false end
    end
    return true
end

-- Rotations about a unit axis: element (row, col) of the matrix at index row * 3 + col + 1.
local matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1}

local function setAxisAngle(axis, angle)
    local c, s = cos(angle), sin(angle)
    local t = 1 - c
    local x, y, z = axis[1], axis[2], axis[3]
    matrix[1], matrix[2], matrix[3] = t * x * x + c, t * x * y + s * z, t * x * z - s * y
    matrix[4], matrix[5], matrix[6] = t * x * y - s * z, t * y * y + c, t * y * z + s * x
    matrix[7], matrix[8], matrix[9] = t * x * z + s * y, t * y * z - s * x, t * z * z + c
end

------------------------------------------------------------------------------------------------
-- Vector3

local Vector3, Vector3Instance, v3get, v3set = defineType("Vector3")
defineComponents(v3get, v3set, {"x", "y", "z"})

local function newVector3(x, y, z)
    return setmetatable({x or 0, y or 0, z or 0}, Vector3Instance)
end

local function rotate(v, axis, angle)
    setAxisAngle(axis, angle)
    local x, y, z = v[1], v[2], v[3]
    return newVector3(matrix[1] * x + matrix[4] * y + matrix[7] * z,
                      matrix[2] * x + matrix[5] * y + matrix[8] * z,
                      matrix[3] * x + matrix[6] * y + matrix[9] * z)
end

function Vector3.New(x, y, z)
    return newVector3(x, y, z)
end

function Vector3.Clone(v)
    return newVector3(v[1], v[2], v[3])
end

function Vector3.Mul(v, n)
    v[1], v[2], v[3] = v[1] * n, v[2] * n, v[3] * n
    return v
end

function Vector3.Div(v, n)
    v[1], v[2], v[3] = v[1] / n, v[2] / n, v[3] / n
    return v
end

function Vector3.Add(v, w)
    v[1], v[2], v[3] = v[1] + w[1], v[2] + w[2], v[3] + w[3]
    return v
end

function Vector3.Sub(v, w)
    v[1], v[2], v[3] = v[1] - w[1], v[2] - w[2], v[3] - w[3]
    return v
end

function Vector3.SqrMagnitude(v)
    return v[1] * v[1] + v[2] * v[2] + v[3] * v[3]
end

function Vector3.Magnitude(v)
    return sqrt(v[1] * v[1] + v[2] * v[2] + v[3] * v[3])
end

function Vector3.Dot(a, b)
    return a[1] * b[1] + a[2] * b[2] + a[3] * b[3]
end

function Vector3.Cross(a, b)
    return newVector3(a[2] * b[3] - a[3] * b[2], a[3] * b[1] - a[1] * b[3], a[1] * b[2] - a[2] * b[1])
end

function Vector3.Distance(a, b)
    return Vector3.Magnitude(newVector3(a[1] - b[1], a[2] - b[2], a[3] - b[3]))
end

function Vector3.Min(a, b)
    return newVector3(min(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))
end

function Vector3.Max(a, b)
    return newVector3(max(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))
end

function Vector3.Scale(a, b)
    return newVector3(a[1] * b[1], a[2] * b[2], a[3] * b[3])
end

-- In place.
function Vector3.Normalized(v)
    local length = Vector3.Magnitude(v)
    if length == 1 then
        return v
    elseif length > Epsilon then
        return Vector3.Div(v, length)
    end
    v[1], v[2], v[3] = 0, 0, 0
    return v
end

-- A normalized copy.
function Vector3.Normalize(v)
    return Vector3.Normalized(Vector3.Clone(v))
end

function Vector3.Angle(a, b)
    local cosine = Vector3.Dot(Vector3.Normalize(a), Vector3.Normalize(b))
    return acos(clamp(cosine, -1, 1)) * Rad2Deg
end

function Vector3.Lerp(a, b, t)
    return newVector3(a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t, a[3] + (b[3] - a[3]) * t)
end

function Vector3.OrthoNormalVector(n)
    if abs(n[3]) > Sqrt2 then
        local k = 1 / sqrt(n[2] * n[2] + n[3] * n[3])
        return newVector3(0, -n[3] * k, n[2] * k)
    end
    local k = 1 / sqrt(n[1] * n[1] + n[2] * n[2])
    return newVector3(-n[2] * k, n[1] * k, 0)
end

-- The unit vector unitA turned toward unitB: about their normalized cross product by `angle`, or
-- about a normal of unitA by `oppositeAngle` when they point apart.
local function turnToward(unitA, unitB, cosine, angle, oppositeAngle)
    if cosine < -1 + Epsilon then
        return rotate(unitA, Vector3.OrthoNormalVector(unitA), oppositeAngle)
    end
    return rotate(unitA, Vector3.Normalize(Vector3.Cross(unitA, unitB)), angle)
end

function Vector3.Slerp(a, b, t)
    if t <= 0 then
        return Vector3.Clone(a)
    elseif t >= 1 then
        return Vector3.Clone(b)
    end
    local lengthA, lengthB = Vector3.Magnitude(a), Vector3.Magnitude(b)
    if lengthA < Epsilon or lengthB < Epsilon then return Vector3.Lerp(a, b, t) end
    local unitA, unitB = a / lengthA, b / lengthB
    local cosine = Vector3.Dot(unitA, unitB)
    if cosine > 1 - Epsilon then return Vector3.Lerp(a, b, t) end
    local turned = turnToward(unitA, unitB, cosine, acos(cosine) * t, PI * t)
    return Vector3.Mul(turned, lengthA + (lengthB - lengthA) * clamp(t, 0, 1))
end

function Vector3.MoveTowards(a, b, d)
    local distance = Vector3.Distance(a, b)
    if distance > d and distance ~= 0 then
        return a + (b - a) / distance * d
    end
    return Vector3.Clone(b)
end

local function moveTowardsScalar(from, to, d)
    if abs(to - from) <= d then return to end
    return to > from and from + d or from - d
end

function Vector3.RotateTowards(a, b, angle, d)
    local lengthA, lengthB = Vector3.Magnitude(a), Vector3.Magnitude(b)
    if lengthA <= Epsilon or lengthB <= Epsilon then return Vector3.MoveTowards(a, b, d) end
    local unitA, unitB = a / lengthA, b / lengthB
    local cosine = Vector3.Dot(unitA, unitB)
    if cosine > 1 - Epsilon then return Vector3.MoveTowards(a, b, d) end
    local turned = turnToward(unitA, unitB, cosine, min(angle, acos(cosine)), angle)
    return Vector3.Mul(turned, moveTowardsScalar(lengthA, lengthB, d))
end

local function removeProjection(v, onto)
    local dot = Vector3.Dot(v, onto)
    v[1], v[2], v[3] = v[1] - onto[1] * dot, v[2] - onto[2] * dot, v[3] - onto[3] * dot
end

-- In place, Gram-Schmidt in the order u, v, w.
function Vector3.OrthoNormalize(u, v, w)
    Vector3.Normalized(u)
    removeProjection(v, u)
    Vector3.Normalized(v)
    if w then
        removeProjection(w, u)
        removeProjection(w, v)
        Vector3.Normalized(w)
    end
end

function Vector3.ClampMagnitude(v, maxLength)
    if Vector3.SqrMagnitude(v) > maxLength * maxLength then
        return Vector3.Mul(Vector3.Normalize(v), maxLength)
    end
    return Vector3.Clone(v)
end

-- The intermediate factors are left in the globals num, num2 and num3, which scripts read.
function Vector3.SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime)
    maxSpeed = maxSpeed or Infinity
    deltaTime = deltaTime or Engine.Time.deltaTime
    smoothTime = max(Epsilon, smoothTime)
    num = 2 / smoothTime
    num2 = num * deltaTime
    num3 = 1 / (1 + num2 + 0.48 * num2 * num2 + 0.235 * num2 * num2 * num2)
    local change = Vector3.ClampMagnitude(current - target, maxSpeed * smoothTime)
    local goal = current - change
    local temp = velocity + change * deltaTime * num
    local newVelocity = velocity - temp * num3 * num
    local result = goal + (change + temp) * num3
    if Vector3.Dot(target - current, result - target) > 0 then
        result = Vector3.Clone(target)
        newVelocity = (result - target) / deltaTime
    end
    velocity[1], velocity[2], velocity[3] = newVelocity[1], newVelocity[2], newVelocity[3]
    return result, velocity
end

function Vector3.Reflect(dir, n)
    return dir + n * (-2 * Vector3.Dot(n, dir))
end

function Vector3.Project(v, n)
    local sqrLength = Vector3.Dot(n, n)
    if sqrLength < Epsilon then return newVector3(0, 0, 0) end
    return n * (Vector3.Dot(v, n) / sqrLength)
end

function Vector3.ProjectOnPlane(v, n)
    return v - Vector3.Project(v, n)
end

v3get.magnitude = Vector3.Magnitude
v3get.sqrMagnitude = Vector3.SqrMagnitude
v3get.normalized = Vector3.Normalize
v3get.back = function() return newVector3(0, 0, -1) end
v3get.down = function() return newVector3(0, -1, 0) end
v3get.forward = function() return newVector3(0, 0, 1) end
v3get.left = function() return newVector3(-1, 0, 0) end
v3get.one = function() return newVector3(1, 1, 1) end
v3get.right = function() return newVector3(1, 0, 0) end
v3get.up = function() return newVector3(0, 1, 0) end
v3get.zero = function() return newVector3(0, 0, 0) end

function Vector3Instance.Set(v, x, y, z)
    v[1], v[2], v[3] = x or 0, y or 0, z or 0
end

function Vector3Instance.ToString(v)
    return format("Vector3(%f,%f,%f)", v[1], v[2], v[3])
end

function Vector3Instance.Scale(v, w)
    return Vector3.Scale(v, w)
end

function Vector3Instance.Normalize(v)
    return Vector3.Normalized(v)
end

Vector3Instance.__tostring = Vector3Instance.ToString
Vector3Instance.__eq = function(a, b) return nearlyEqual(a, b, 3) end
Vector3Instance.__unm = function(v) return newVector3(-v[1], -v[2], -v[3]) end
Vector3Instance.__add = function(a, b) return newVector3(a[1] + b[1], a[2] + b[2], a[3] + b[3]) end
Vector3Instance.__sub = function(a, b) return newVector3(a[1] - b[1], a[2] - b[2], a[3] - b[3]) end
Vector3Instance.__div = function(v, n) return newVector3(v[1] / n, v[2] / n, v[3] / n) end
Vector3Instance.__mul = function(a, b)
    if type(b) == "number" then
        return newVector3(a[1] * b, a[2] * b, a[3] * b)
    elseif type(a) == "number" then
        return newVector3(b[1] * a, b[2] * a, b[3] * a)
    end
    badOperands(a, b)
end

finishType(Vector3)

------------------------------------------------------------------------------------------------
-- Color

local Color, ColorInstance, colorGet, colorSet = defineType("Color")
defineComponents(colorGet, colorSet, {"r", "g", "b", "a"})

local function newColor(r, g, b, a)
    return setmetatable({r or 0, g or 0, b or 0, a or 1}, ColorInstance)
end

function Color.New(r, g, b, a)
    return newColor(r, g, b, a)
end

function Color.Lerp(a, b, t)
    t = clamp(t, 0, 1)
    return newColor(a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t, a[3] + (b[3] - a[3]) * t,
                    a[4] + (b[4] - a[4]) * t)
end

local function toLinear(c)
    if c <= 0.04045 then
        return c / 12.92
    elseif c < 1 then
        return ((c + 0.055) / 1.055) ^ 2.4
    end
    return c ^ 2.4
end

local function toGamma(c)
    if c <= 0 then
        return 0
    elseif c <= 0.0031308 then
        return 12.92 * c
    elseif c <= 1 then
        return 1.055 * c ^ 0.41666 - 0.055
    end
    return c ^ 0.41666
end

local function colorConstant(r, g, b, a)
    return function() return newColor(r, g, b, a) end
end

colorGet.red = colorConstant(1, 0, 0, 1)
colorGet.green = colorConstant(0, 1, 0, 1)
colorGet.blue = colorConstant(0, 0, 1, 1)
colorGet.white = colorConstant(1, 1, 1, 1)
colorGet.black = colorConstant(0, 0, 0, 1)
colorGet.yellow = colorConstant(1, 0.9215686, 0.01568628, 1)
colorGet.cyan = colorConstant(0, 1, 1, 1)
colorGet.magenta = colorConstant(1, 0, 1, 1)
colorGet.gray = colorConstant(0.5, 0.5, 0.5, 1)
colorGet.grey = colorGet.gray
colorGet.clear = colorConstant(0, 0, 0, 0)
colorGet.grayscale = function(c) return 0.299 * c[1] + 0.587 * c[2] + 0.114 * c[3] end
colorGet.linear = function(c) return newColor(toLinear(c[1]), toLinear(c[2]), toLinear(c[3]), c[4]) end
colorGet.gamma = function(c) return newColor(toGamma(c[1]), toGamma(c[2]), toGamma(c[3]), c[4]) end

ColorInstance.__tostring = function(c) return format("Color(%f,%f,%f,%f)", c[1], c[2], c[3], c[4]) end
ColorInstance.__eq = function(a, b) return a[1] == b[1] and a[2] == b[2] and a[3] == b[3] and a[4] == b[4] end
ColorInstance.__add = function(a, b) return newColor(a[1] + b[1], a[2] + b[2], a[3] + b[3], a[4] + b[4]) end
ColorInstance.__sub = function(a, b) return newColor(a[1] - b[1], a[2] - b[2], a[3] - b[3], a[4] - b[4]) end
ColorInstance.__div = function(c, n) return newColor(c[1] / n, c[2] / n, c[3] / n, c[4] / n) end
ColorInstance.__mul = function(a, b)
    if type(b) == "number" then
        return newColor(a[1] * b, a[2] * b, a[3] * b, a[4] * b)
    elseif type(a) == "number" then
        return newColor(b[1] * a, b[2] * a, b[3] * a, b[4] * a)
    end
    return newColor(a[1] * b[1], a[2] * b[2], a[3] * b[3], a[4] * b[4])
end

finishType(Color)

------------------------------------------------------------------------------------------------
-- Vector2 and Vector4: the same members over 2 and 4 components.

local function defineVector(name, components)
    local class, instance, getters, setters = defineType(name)
    local count = #components
    defineComponents(getters, setters, components)
    local zero, one, placeholders = {}, {}, {}
    for i = 1, count do zero[i], one[i], placeholders[i] = 0, 1, "%f" end
    local textForm = name .. "(" .. concat(placeholders, ",") .. ")"

    local function new(values)
        return setmetatable(values, instance)
    end
    local function map(v, f)
        local out = {}
        for i = 1, count do out[i] = f(v[i], i) end
        return new(out)
    end
    local function sqrMagnitude(v)
        local sum = 0
        for i = 1, count do sum = sum + v[i] * v[i] end
        return sum
    end
    local function magnitude(v)
        return sqrt(sqrMagnitude(v))
    end

    function class.New(...)
        local values = {}
        for i = 1, count do values[i] = select(i, ...) or 0 end
        return new(values)
    end

    function instance.Set(v, ...)
        local values = {...}
        for i = 1, count do v[i] = values[i] end
    end

    function instance.ToString(v)
        return format(textForm, unpack(v, 1, count))
    end

    getters.magnitude = magnitude
    getters.sqrMagnitude = sqrMagnitude
    getters.normalized = function(v)
        local length = magnitude(v)
        return map(v, function(c) return c / length end)
    end
    getters.zero = function() return class.New(unpack(zero)) end
    getters.one = function() return class.New(unpack(one)) end

    instance.__tostring = instance.ToString
    instance.__eq = function(a, b) return nearlyEqual(a, b, count) end
    instance.__unm = function(v) return map(v, function(c) return -c end) end
    instance.__add = function(a, b) return map(a, function(c, i) return c + b[i] end) end
    instance.__sub = function(a, b) return map(a, function(c, i) return c - b[i] end) end
    instance.__mul = function(v, n)
        if type(n) ~= "number" or type(v) ~= "table" then badOperands(v, n) end
        return map(v, function(c) return c * n end)
    end
    instance.__div = function(v, n)
        if type(n) ~= "number" or type(v) ~= "table" then badOperands(v, n) end
        return map(v, function(c) return c / n end)
    end
    return class, instance, getters, magnitude
end

local Vector2, _, v2get, v2magnitude = defineVector("Vector2", {"x", "y"})
v2get.up = function() return Vector2.New(0, 1) end
v2get.down = function() return Vector2.New(0, -1) end
v2get.right = function() return Vector2.New(1, 0) end
v2get.left = function() return Vector2.New(-1, 0) end
Vector2.Magnitude = v2magnitude

-- In place, without a zero test.
function Vector2.Normalize(v)
    local length = v2magnitude(v)
    v[1], v[2] = v[1] / length, v[2] / length
    return v
end

finishType(Vector2)

finishType((defineVector("Vector4", {"x", "y", "z", "w"})))

------------------------------------------------------------------------------------------------
-- Quaternion

-- The framework's own quaternion members, for those the script forwards to it.
local frameworkQuaternion = rawget(_G, "Engine.Quaternion.Instance")

local Quaternion, QuaternionInstance, quatGet, quatSet = defineType("Quaternion")
defineComponents(quatGet, quatSet, {"x", "y", "z", "w"})

local function newQuaternion(x, y, z, w)
    return setmetatable({x or 0, y or 0, z or 0, w or 0}, QuaternionInstance)
end

local function hamilton(l, r)
    local lx, ly, lz, lw = l[1], l[2], l[3], l[4]
    local rx, ry, rz, rw = r[1], r[2], r[3], r[4]
    return lw * rx + lx * rw + ly * rz - lz * ry,
           lw * ry + ly * rw + lz * rx - lx * rz,
           lw * rz + lz * rw + lx * ry - ly * rx,
           lw * rw - lx * rx - ly * ry - lz * rz
end

local function rotateVector(q, v)
    local x, y, z, w = q[1], q[2], q[3], q[4]
    local x2, y2, z2 = x * 2, y * 2, z * 2
    local xx, yy, zz = x * x2, y * y2, z * z2
    local xy, xz, yz = x * y2, x * z2, y * z2
    local wx, wy, wz = w * x2, w * y2, w * z2
    return newVector3((1 - (yy + zz)) * v[1] + (xy - wz) * v[2] + (xz + wy) * v[3],
                      (xy + wz) * v[1] + (1 - (xx + zz)) * v[2] + (yz - wx) * v[3],
                      (xz - wy) * v[1] + (yz + wx) * v[2] + (1 - (xx + yy)) * v[3])
end

function Quaternion.New(x, y, z, w)
    return newQuaternion(x, y, z, w)
end

function Quaternion.Clone(q)
    return newQuaternion(q[1], q[2], q[3], q[4])
end

function Quaternion.Dot(a, b)
    return a[1] * b[1] + a[2] * b[2] + a[3] * b[3] + a[4] * b[4]
end

function Quaternion.Normalize(q)
    local length = sqrt(Quaternion.Dot(q, q))
    return newQuaternion(q[1] / length, q[2] / length, q[3] / length, q[4] / length)
end

function Quaternion.Mul(a, b)
    a[1], a[2], a[3], a[4] = hamilton(a, b)
end

-- Degrees, applied z, then x, then y.
function Quaternion.Euler(x, y, z)
    if type(x) == "table" then x, y, z = x[1], x[2], x[3] end
    x, y, z = x * 0.5 * Deg2Rad, y * 0.5 * Deg2Rad, z * 0.5 * Deg2Rad
    local qX = newQuaternion(sin(x), 0, 0, cos(x))
    local qY = newQuaternion(0, sin(y), 0, cos(y))
    local qZ = newQuaternion(0, 0, sin(z), cos(z))
    return qY * qX * qZ
end

function Quaternion.Lerp(a, b, t)
    local sign = Quaternion.Dot(a, b) < 0 and -1 or 1
    return Quaternion.Normalize(newQuaternion(a[1] + (sign * b[1] - a[1]) * t, a[2] + (sign * b[2] - a[2]) * t,
                                              a[3] + (sign * b[3] - a[3]) * t, a[4] + (sign * b[4] - a[4]) * t))
end

function Quaternion.Slerp(a, b, t)
    t = clamp(t, 0, 1)
    local cosine = Quaternion.Dot(a, b)
    if cosine < 0 then
        cosine = -cosine
        b = newQuaternion(-b[1], -b[2], -b[3], -b[4])
    end
    if cosine < 0.95 then
        local angle = acos(cosine)
        local s = sin(angle)
        local fa, fb = sin((1 - t) * angle) / s, sin(t * angle) / s
        return newQuaternion(a[1] * fa + b[1] * fb, a[2] * fa + b[2] * fb, a[3] * fa + b[3] * fb,
                             a[4] * fa + b[4] * fb)
    end
    return Quaternion.Lerp(a, b, t)
end

quatGet.identity = function() return newQuaternion(0, 0, 0, 1) end

function QuaternionInstance.Set(q, x, y, z, w)
    q[1], q[2], q[3], q[4] = x, y, z, w
end

-- Angle in radians and the unit axis; an angle near 0 or a full turn gives the axis (1, 0, 0).
function QuaternionInstance.ToAngleAxis(q)
    local w = clamp(q[4], -1, 1)
    local angle = 2 * acos(w)
    local sinSquared = 1 - w * w
    if sinSquared < Epsilon then return angle, newVector3(1, 0, 0) end
    local s = sqrt(sinSquared)
    return angle, newVector3(q[1] / s, q[2] / s, q[3] / s)
end

if frameworkQuaternion then
    local eulerAngles = rawget(frameworkQuaternion, "eulerAngles")
    if eulerAngles then
        quatGet.eulerAngles = function(q) return eulerAngles[1](q) end
        quatSet.eulerAngles = function(q, v) eulerAngles[2](q, v) end
    end
    local setFromTo = rawget(frameworkQuaternion, "SetFromToRotation")
    if setFromTo then
        QuaternionInstance.SetFromToRotation = function(q, from, to) setFromTo(q, from, to) end
    end
    local setLook = rawget(frameworkQuaternion, "SetLookRotation")
    if setLook then
        QuaternionInstance.SetLookRotation = function(q, view, up) setLook(q, view, up or Vector3.up) end
    end
end

QuaternionInstance.__tostring = function(q)
    return format("Quaternion(%f,%f,%f,%f)", q[1], q[2], q[3], q[4])
end
QuaternionInstance.__eq = function(a, b) return Quaternion.Dot(a, b) > 0.999999 end
QuaternionInstance.__div = function(q, n) return newQuaternion(q[1] / n, q[2] / n, q[3] / n, q[4] / n) end
QuaternionInstance.__mul = function(q, r)
    local rType = typeName(r)
    if rType == "Vector3" then
        return rotateVector(q, r)
    elseif rType == "Quaternion" and typeName(q) == "Quaternion" then
        return newQuaternion(hamilton(q, r))
    end
    badOperands(q, r)
end

finishType(Quaternion)
