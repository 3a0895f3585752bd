vantelle_add_bench(NAME bench_help
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/help_chm.cpp
  LIBRARIES vantelle_help vantelle_help_reader)
target_compile_definitions(bench_help PRIVATE VANTELLE_RUN_DIR="${VANTELLE_RUN_DIR}")
add_dependencies(bench_help vantelle_ghelp)

find_program(VANTELLE_CHMCMD chmcmd REQUIRED)
vantelle_add_bench(NAME bench_help_viewer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/help_viewer.cpp
  LIBRARIES vantelle_help)
target_compile_definitions(bench_help_viewer PRIVATE VANTELLE_RUN_DIR="${VANTELLE_RUN_DIR}"
  VANTELLE_CHMCMD="${VANTELLE_CHMCMD}")
