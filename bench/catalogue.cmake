vantelle_add_bench(NAME bench_catalogue_listing
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/catalogue_listing.cpp
  LIBRARIES vantelle_catalogue)
