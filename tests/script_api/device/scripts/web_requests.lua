-- GlobalExport.Get and Post against the loopback report server; prints the marker once every
-- callback arrived with what it should (an answer text, or no argument for a failure).
local base = os.getenv("TARVIX_REPORT_URL")
local pending, failures = 0, {}

local function expect(name, ...)
  local want = {...}
  pending = pending + 1
  return function(...)
    if select('#', ...) ~= #want or (want[1] ~= nil and select(1, ...) ~= want[1]) then
      failures[#failures + 1] = name .. " got " .. select('#', ...) .. " values: " .. tostring((...))
    end
    pending = pending - 1
    if pending == 0 then
      print(#failures == 0 and "all web requests answered" or table.concat(failures, "; "))
      Export2Lua.ApplicationQuit()
    end
  end
end

function main()
  GlobalExport.Get(base .. "/text", expect("get", "hello"))
  GlobalExport.Post(base .. "/text", {name = "a b"}, expect("text field", "name=a b"))
  GlobalExport.Post(base .. "/text", {count = 5}, expect("number field", "count=5"))
  GlobalExport.Post(base .. "/text", {flag = true}, expect("other value", "flag=0"))
  GlobalExport.Post(base .. "/text", {}, expect("empty form", ""))
  GlobalExport.Get(base .. "/missing", expect("not found"))
  GlobalExport.Get("http://127.0.0.1:1/refused", expect("refused"))
end
