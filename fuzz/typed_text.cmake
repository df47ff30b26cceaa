somnex_fuzzer(typed_text SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/typed_text.cpp LIBS som_ini)
