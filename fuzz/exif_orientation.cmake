somnex_fuzzer(exif_orientation SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/exif_orientation.cpp LIBS som_decoders)
