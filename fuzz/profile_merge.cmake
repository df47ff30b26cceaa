somnex_fuzzer(profile_merge SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/profile_merge.cpp LIBS plat_profile)
