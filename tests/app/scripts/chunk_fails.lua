error("the main chunk fails")
