# Registers one Qt Test suite with CTest, run headless.
#   vantelle_add_test(NAME name SOURCES a.cpp ... LIBRARIES lib ... [ENVIRONMENT K=V ...])
function(vantelle_add_test)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBRARIES;ENVIRONMENT;DEPENDS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  vantelle_strict(${ARG_NAME})
  set_target_properties(${ARG_NAME} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
  target_link_libraries(${ARG_NAME} PRIVATE Qt6::Test ${ARG_LIBRARIES})
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${ARG_NAME} PRIVATE
    VANTELLE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VANTELLE_VERSION="${PROJECT_VERSION}"
    VANTELLE_RUN_DIR="${VANTELLE_RUN_DIR}"
    VANTELLE_TEST_PLUGIN_DIR="${CMAKE_BINARY_DIR}/testplugins")
  if(ARG_DEPENDS)
    add_dependencies(${ARG_NAME} ${ARG_DEPENDS})
  endif()
  add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
  set_tests_properties(${ARG_NAME} PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config/${ARG_NAME};${ARG_ENVIRONMENT}")
endfunction()

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/xdg-runtime)
file(CHMOD ${CMAKE_BINARY_DIR}/xdg-runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
