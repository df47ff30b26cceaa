somnex_fuzzer(player_package SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/player_package.cpp LIBS som_player_core)
