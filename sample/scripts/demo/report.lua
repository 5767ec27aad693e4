-- The demo's one way of telling what happens.
return function(text)
    print("demo: " .. text)
end
