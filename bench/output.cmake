vantelle_add_bench(NAME bench_output_page
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/output_page.cpp
  LIBRARIES vantelle_output)
