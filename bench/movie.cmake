if(SOMNEX_HAVE_SWF_PLAYER)
  add_executable(bench_movie ${CMAKE_CURRENT_SOURCE_DIR}/movie.cpp)
  target_link_libraries(bench_movie PRIVATE plat_movie plat_raster ZLIB::ZLIB)
endif()
