# One helper per kind of target: library, program, test.

set(TESSALY_WARNINGS -Wall -Wextra)
set(TESSALY_QT_DEFINES QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
    QT_NO_FOREACH QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)

# TESSALY_FOLDERS (a list such as "platform/winapi;model/course") limits the
# configured source folders, and their test folders, to those listed, their
# ancestors and their descendants. Empty: everything.
option(TESSALY_UNITY_BUILD "Compile the libraries' sources in batches (unity build)" ON)
set(TESSALY_UNITY_BATCH 12 CACHE STRING "Sources per unity batch")

set(TESSALY_FOLDERS "" CACHE STRING "Only configure these source folders (and their tests)")

# Sets <out> to TRUE when the folder <dir> (absolute) is to be configured.
function(tessaly_folder_selected dir out)
  if(TESSALY_FOLDERS STREQUAL "")
    set(${out} TRUE PARENT_SCOPE)
    return()
  endif()
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${dir}")
  string(REGEX REPLACE "^tests/?" "" rel "${rel}")
  if(rel STREQUAL "" OR rel STREQUAL "support")
    set(${out} TRUE PARENT_SCOPE)
    return()
  endif()
  foreach(entry IN LISTS TESSALY_FOLDERS)
    string(FIND "${entry}/" "${rel}/" at_entry)
    string(FIND "${rel}/" "${entry}/" at_rel)
    if(at_entry EQUAL 0 OR at_rel EQUAL 0)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Adds every child folder of the current source folder that holds a CMakeLists.txt.
function(tessaly_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      tessaly_add_subdirectory_if_selected(${child})
    endif()
  endforeach()
endfunction()

macro(tessaly_add_subdirectory_if_selected child)
  tessaly_folder_selected("${CMAKE_CURRENT_SOURCE_DIR}/${child}" _tessaly_selected)
  if(_tessaly_selected)
    add_subdirectory(${child})
  endif()
endmacro()

function(_tessaly_common target)
  target_compile_options(${target} PRIVATE ${TESSALY_WARNINGS})
  target_compile_definitions(${target} PRIVATE ${TESSALY_QT_DEFINES})
endfunction()

# tessaly_add_library(name SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library; its folder's parent is the include root, so headers are
# included as "<folder>/<file>.h" (e.g. "platform/registry/registry.h").
function(tessaly_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  _tessaly_common(${name})
  # Each batch parses the Qt and libxml2 headers once instead of once per
  # file. Only the shared layers: the programs' own files name their
  # settings, layouts and helpers alike, one file at a time.
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REGEX MATCH "^[^/]+" layer "${rel}")
  if(TESSALY_UNITY_BUILD AND layer MATCHES "^(platform|framework|model|controls|userdata)$")
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TESSALY_UNITY_BATCH})
  endif()
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/generated")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# tessaly_add_program(name SOURCES ... LIBS ...)
function(tessaly_add_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  _tessaly_common(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
endfunction()

# tessaly_add_test(name LABELS ... SOURCES ... LIBS ... [GUI])
# Every test runs headless with the registry moved to a fresh temporary folder
# (the test main does that). GUI tests get a QApplication, others a QCoreApplication.
function(tessaly_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  _tessaly_common(${name})
  if(ARG_GUI)
    set(main tessaly_gui_test_main)
  else()
    set(main tessaly_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${main} GTest::gtest GTest::gmock)
  # A test's own code is checks and fixtures: optimising it costs more
  # compile time than it saves; the code under test stays optimised.
  target_compile_options(${name} PRIVATE -O0)
  target_compile_definitions(${name} PRIVATE TESSALY_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
                                             TESSALY_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    LABELS "${ARG_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu;${ARG_ENVIRONMENT}"
    TIMEOUT 600)
endfunction()

# tessaly_add_tests_from_folder(LIBS ... [GUI])
# One test program per "*_test.cpp" of the current folder, named
# "<folder path with _>_<file>"; its ctest label comes from a line
# "// ctest-label: <label>[;<label>]" near the top of the file.
function(tessaly_add_tests_from_folder)
  cmake_parse_arguments(ARG "GUI" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REPLACE "/" "_" prefix "${rel}")
  foreach(test IN LISTS tests)
    get_filename_component(stem "${test}" NAME_WE)
    file(STRINGS "${test}" label_line REGEX "^// ctest-label: " LIMIT_COUNT 1)
    string(REGEX REPLACE "^// ctest-label: *" "" label "${label_line}")
    if(label STREQUAL "")
      message(FATAL_ERROR "${test} has no '// ctest-label:' line")
    endif()
    set(gui "")
    if(ARG_GUI)
      set(gui GUI)
    endif()
    tessaly_add_test(${prefix}_${stem} LABELS "${label}" SOURCES "${test}" LIBS ${ARG_LIBS} ${gui})
  endforeach()
endfunction()
include(TessalyResources)
include(TessalyFuzz)

# tessaly_add_grid_layouts(<tool> SOURCE <file> TARGET <target> DIR_VAR <var>)
# A tool built from the source over the grid layout writer, run at build time
# into "<binary dir>/grid_layouts"; <target> makes its "neutral.xml", whose
# folder goes into <var> for the program's resource bundle (NEUTRAL).
function(tessaly_add_grid_layouts tool)
  cmake_parse_arguments(ARG "" "SOURCE;TARGET;DIR_VAR" "" ${ARGN})
  add_executable(${tool} ${ARG_SOURCE})
  _tessaly_common(${tool})
  target_link_libraries(${tool} PRIVATE controls_grid_layout_writer)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/grid_layouts")
  add_custom_command(
    OUTPUT "${dir}/neutral.xml"
    COMMAND ${tool} "${dir}"
    DEPENDS ${tool}
    COMMENT "Grid layouts made by ${tool}"
    VERBATIM)
  add_custom_target(${ARG_TARGET} DEPENDS "${dir}/neutral.xml")
  set(${ARG_DIR_VAR} "${dir}" PARENT_SCOPE)
endfunction()
