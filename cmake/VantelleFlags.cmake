# Strict per-target settings for the project's own code.
function(vantelle_strict target)
  # Each function in a section of its own, so that the link can lay the program's
  # start-up code side by side (cmake/StartupText.cmake).
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -ffunction-sections)
  target_compile_definitions(${target} PRIVATE
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_ASCII
    QT_NO_URL_CAST_FROM_STRING
    QT_USE_QSTRINGBUILDER
    QT_NO_KEYWORDS)
endfunction()

if(VANTELLE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# vantelle_plugin_flags(target), shared with the installed SDK.
include(${CMAKE_CURRENT_LIST_DIR}/../sdk/cmake/VantellePluginFlags.cmake)

# A plug-in library as the host loads it (see vantelle_plugin_flags), with the file name
# its catalogue record uses.
function(vantelle_add_plugin target)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME;SUFFIX;OUTPUT_DIRECTORY" "SOURCES;LIBRARIES" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  vantelle_strict(${target})
  if(NOT DEFINED ARG_OUTPUT_DIRECTORY)
    set(ARG_OUTPUT_DIRECTORY ${VANTELLE_SYSTEM_DIR})
    # Plug-ins of the runnable folder are installed beside the program; test ones are not.
    install(TARGETS ${target} LIBRARY DESTINATION lib/vantelle/system)
  endif()
  if(NOT DEFINED ARG_SUFFIX)
    set(ARG_SUFFIX ".vrn")
  endif()
  if(NOT DEFINED ARG_OUTPUT_NAME)
    set(ARG_OUTPUT_NAME ${target})
  endif()
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    SUFFIX "${ARG_SUFFIX}"
    OUTPUT_NAME "${ARG_OUTPUT_NAME}"
    LIBRARY_OUTPUT_DIRECTORY "${ARG_OUTPUT_DIRECTORY}"
    AUTOMOC ON
    AUTOUIC ON)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/sdk)
  target_link_libraries(${target} PRIVATE Qt6::Widgets ${ARG_LIBRARIES})
  vantelle_plugin_flags(${target})
endfunction()
