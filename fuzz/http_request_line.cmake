somnex_fuzzer(http_request_line SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/http_request_line.cpp LIBS plat_swffile)
