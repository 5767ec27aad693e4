return "hello from lib/greeting.lua"
