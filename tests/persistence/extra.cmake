# The tool's tests run the built ballchain-save program.
add_dependencies(test_persistence ballchain-save)
target_compile_definitions(test_persistence PRIVATE
    BALLCHAIN_SAVE_TOOL="$<TARGET_FILE:ballchain-save>")
# The shared-folder tests run several copies of the real program.
add_dependencies(test_persistence ballchain)
