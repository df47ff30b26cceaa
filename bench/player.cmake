add_executable(bench_player ${CMAKE_CURRENT_SOURCE_DIR}/player.cpp)
target_link_libraries(bench_player PRIVATE bench_common som_player_core som_engine_com som_builds som_example
  som_transitions plat_raster benchmark::benchmark)
