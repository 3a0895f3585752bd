vantelle_add_bench(NAME bench_codebox_colouring
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/codebox_colouring.cpp
  LIBRARIES vantelle_ui)
vantelle_add_bench(NAME bench_codebox_view
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/codebox_view.cpp
  LIBRARIES vantelle_ui vantelle_catalogue)
