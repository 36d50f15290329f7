target_sources(test_platform PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/template/flow/CountingAllocator.cpp)
