somnex_fuzzer(media_sniff SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/media_sniff.cpp LIBS plat_mediasniff plat_fs)
