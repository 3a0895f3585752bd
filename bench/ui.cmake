# Main window benchmarks. Start-up runs the program itself (its benchmark switch ends it
# after the first paint) against a minimal one-window program, bare and with one label
# in the design face, each as a separate process.
add_executable(bench_ui_minimal_window ${CMAKE_CURRENT_LIST_DIR}/minimal_window/main.cpp)
vantelle_strict(bench_ui_minimal_window)
target_include_directories(bench_ui_minimal_window PRIVATE ${PROJECT_SOURCE_DIR}/src/app)
target_link_libraries(bench_ui_minimal_window PRIVATE Qt6::Widgets)

vantelle_add_bench(NAME bench_ui_startup
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_startup.cpp
  LIBRARIES Qt6::Core)
target_compile_definitions(bench_ui_startup PRIVATE
  VANTELLE_BENCH_PROGRAM="$<TARGET_FILE:vantelle>"
  VANTELLE_BENCH_MINIMAL_WINDOW="$<TARGET_FILE:bench_ui_minimal_window>")
add_dependencies(bench_ui_startup vantelle bench_ui_minimal_window)

vantelle_add_bench(NAME bench_ui_views
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_views.cpp
  LIBRARIES vantelle_app vantelle_ui Qt6::Test)
target_include_directories(bench_ui_views PRIVATE ${PROJECT_SOURCE_DIR}/tests/support
  ${PROJECT_SOURCE_DIR}/src/app)

# Not a benchmark: prints the time of each start-up step once, to see where it goes.
add_executable(bench_ui_startup_phases ${CMAKE_CURRENT_LIST_DIR}/ui_startup_phases.cpp)
vantelle_strict(bench_ui_startup_phases)
target_include_directories(bench_ui_startup_phases PRIVATE ${PROJECT_SOURCE_DIR}/src/app)
target_compile_definitions(bench_ui_startup_phases PRIVATE VANTELLE_RUN_DIR="${VANTELLE_RUN_DIR}/")
target_link_libraries(bench_ui_startup_phases PRIVATE vantelle_app vantelle_ui)
