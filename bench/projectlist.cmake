add_executable(bench_projectlist ${CMAKE_CURRENT_SOURCE_DIR}/projectlist.cpp)
target_link_libraries(bench_projectlist PRIVATE som_projectfile benchmark::benchmark)
target_include_directories(bench_projectlist PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
