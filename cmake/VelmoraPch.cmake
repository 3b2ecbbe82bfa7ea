# Shared precompiled headers. Parsing Qt's widget and test headers is most
# of the time spent compiling a widget source or a Qt test; each build
# compiles them once into a holder target and every target that uses Qt
# Widgets reuses that. GCC uses a precompiled header only when every macro it
# looked at is defined alike, so each user gets the holder's Qt definitions.
#
# Qt's test module names each test's own folders in macros that only
# QFINDTESTDATA reads; they differ between folders and would keep the shared
# header from being used, so they are dropped.

function(_velmora_targets_below dir out_var)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _velmora_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out_var} ${targets} PARENT_SCOPE)
endfunction()

function(_velmora_pch_holder name header)
  add_library(${name} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/Holder.cpp)
  target_link_libraries(${name} PRIVATE velmora_options ${ARGN})
  target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${header})
endfunction()

function(velmora_share_precompiled_headers)
  if(NOT VELMORA_BUILD_GUI OR VELMORA_BUILD_FUZZ OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
  set(widget_libs Qt6::Widgets Qt6::PrintSupport)
  _velmora_pch_holder(velmora_pch_widgets Widgets.h ${widget_libs})
  _velmora_pch_holder(velmora_pch_qttest QtTest.h ${widget_libs} Qt6::Test)

  _velmora_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(target MATCHES "^velmora_pch_" OR NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY)$")
      continue()
    endif()
    set(deps "")
    _velmora_collect_links(${target} deps)
    if(NOT "Qt6::Widgets" IN_LIST deps)
      continue()
    endif()
    if("Qt6::Test" IN_LIST deps)
      set(holder velmora_pch_qttest)
      target_link_libraries(${target} PRIVATE Qt6::Test)
    else()
      set(holder velmora_pch_widgets)
    endif()
    target_link_libraries(${target} PRIVATE ${widget_libs})
    target_precompile_headers(${target} REUSE_FROM ${holder})
    # A header that cannot be used would make the build slower, not wrong:
    # say so loudly.
    target_compile_options(${target} PRIVATE -Winvalid-pch)
  endforeach()
endfunction()
