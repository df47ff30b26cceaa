somnex_fuzzer(host_value_text SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/host_value_text.cpp
  ${CMAKE_SOURCE_DIR}/host/ValueText.cpp LIBS som_ini)
