target_link_libraries(test_chain PRIVATE ballchain_anchor_capture)  # the anchor asset test captures afresh
