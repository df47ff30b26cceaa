somnex_fuzzer(swf_check SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/swf_check.cpp LIBS plat_swffile)
