add_executable(bench_player ${CMAKE_CURRENT_SOURCE_DIR}/player.cpp)
target_link_libraries(bench_player PRIVATE bench_common som_player_core som_engine_com som_builds som_example
  som_transitions plat_raster benchmark::benchmark)
# The packages hold the real player, so the packaged program itself can be run and timed.
add_dependencies(bench_player somnex_player)
target_compile_definitions(bench_player PRIVATE SOMNEX_PLAYER_PATH="$<TARGET_FILE:somnex_player>")
