vantelle_add_bench(NAME bench_folders_lookup
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/folders_lookup.cpp
  LIBRARIES vantelle_folders)
