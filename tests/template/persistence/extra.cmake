# The tool's tests run the built ballchain-save program.
add_dependencies(test_template ballchain-save)
target_compile_definitions(test_template PRIVATE
    BALLCHAIN_SAVE_TOOL="$<TARGET_FILE:ballchain-save>")
