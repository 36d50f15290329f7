add_dependencies(test_app ballchain)  # the headless tests run the real program
