add_dependencies(test_autoplay ballchain)  # some tests run the real program
