function Main( end
