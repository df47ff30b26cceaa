add_executable(bench_host_compile ${CMAKE_CURRENT_SOURCE_DIR}/host_compile.cpp)
target_link_libraries(bench_host_compile PRIVATE bench_common JPEG::JPEG)
target_compile_definitions(bench_host_compile PRIVATE SOMNEX_HOST_PATH="$<TARGET_FILE:somnex_host>")
add_dependencies(bench_host_compile somnex_host somnex)
