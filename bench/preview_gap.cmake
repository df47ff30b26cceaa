add_executable(bench_preview_gap ${CMAKE_CURRENT_SOURCE_DIR}/preview_gap.cpp)
target_link_libraries(bench_preview_gap PRIVATE bench_common som_preview_ui plat_raster Qt6::Widgets)
