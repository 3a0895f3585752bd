# The personal box's store and form with large personal indexes.
vantelle_add_bench(NAME bench_personalbox
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/personalbox_store.cpp
  LIBRARIES personalbox_core vantelle_catalogue)
