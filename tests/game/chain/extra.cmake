target_link_libraries(test_game_chain PRIVATE ballchain_anchor_capture)  # the anchor asset test captures afresh
