target_sources(test_platform_tween PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/template/flow/CountingAllocator.cpp)
