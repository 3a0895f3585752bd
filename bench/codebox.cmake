vantelle_add_bench(NAME bench_codebox_colouring
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/codebox_colouring.cpp
  LIBRARIES vantelle_ui)
