target_link_libraries(test_game PRIVATE ballchain_anchor_capture)  # the anchor asset test captures afresh
