# How a Vantelle plug-in library is built so that the host can load it, release it and
# load it afresh: shared by Vantelle's own build and the installed SDK package.

# Hidden symbols and no GNU unique symbols (either kind keeps a library mapped after
# dlclose), for the plug-in and for static libraries linked into it. The link options
# keep the symbols of those static libraries hidden too and let no undefined one through.
function(vantelle_plugin_flags target)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fno-gnu-unique)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "MODULE_LIBRARY" OR type STREQUAL "SHARED_LIBRARY")
    target_link_options(${target} PRIVATE -Wl,--no-undefined -Wl,--exclude-libs,ALL)
  endif()
endfunction()
