vantelle_add_bench(NAME bench_search
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/search_index.cpp
  LIBRARIES vantelle_search)

vantelle_add_bench(NAME bench_search_window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/search_window.cpp
  LIBRARIES vantelle_app vantelle_ui Qt6::Test)
target_include_directories(bench_search_window PRIVATE ${PROJECT_SOURCE_DIR}/tests/support
  ${PROJECT_SOURCE_DIR}/src/app)
