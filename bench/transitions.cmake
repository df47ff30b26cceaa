add_executable(bench_transitions ${CMAKE_CURRENT_SOURCE_DIR}/transitions.cpp)
target_link_libraries(bench_transitions PRIVATE som_effects benchmark::benchmark)
target_include_directories(bench_transitions PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
