function main()
    error("main fails")
end
