vantelle_add_bench(NAME bench_search
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/search_index.cpp
  LIBRARIES vantelle_search)
