target_sources(test_tween PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/flow/CountingAllocator.cpp)
