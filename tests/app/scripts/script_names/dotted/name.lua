return "the folder dotted, not the file dotted.name.lua"
