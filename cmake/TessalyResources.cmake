# tessaly_add_resource_bundle(<target> PROGRAM <name> LANGUAGES ENU DEU ...
#                             [EXTRA_LANGUAGES ITA ...]
#                             [SOURCE_DIR <dir>] [FRAMEWORK_DIR <dir> | NO_FRAMEWORK]
#                             [OUTPUT_DIR <dir>])
#
# Bundle sources are resources/<program in lower case>/<ABBR>.xml and
# the shared resources/model/<ABBR>.xml and resources/framework/<ABBR>.xml
# (resources/README.md describes them).
# The LANGUAGES are compiled into <target> (the program's own bundle, root
# ":/tessaly/<name>"); each of the EXTRA_LANGUAGES, by default every other
# <ABBR>.xml of the program's and the framework's folder, becomes a bundle file
# "<OUTPUT_DIR>/<language id>/<name>.rcc". OUTPUT_DIR defaults to the target's
# runtime output folder, or for a library to the programs' folder (bin).
# Every source is checked while building: a broken one stops the build.
# One executable carries one program bundle.
# NEUTRAL <xml>...: language-neutral sources (language="0") that the build
# makes itself, compiled into the program's own bundle; DEPENDS names the
# targets or files that make them.

# Three-letter abbreviations as Windows gives them, and their language ids.
set(_TESSALY_LANGUAGE_IDS
  LAO=84 ARA=1025 BGR=1026 CAT=1027 CHT=1028 CSY=1029 DAN=1030 DEU=1031 ELL=1032
  ENU=1033 FIN=1035 FRA=1036 HEB=1037 HUN=1038 ISL=1039 ITA=1040 JPN=1041 KOR=1042
  NLD=1043 NOR=1044 PLK=1045 PTB=1046 ROM=1048 RUS=1049 HRV=1050 SKY=1051 SQI=1052
  SVE=1053 THA=1054 TRK=1055 UKR=1058 SLV=1060 ETI=1061 LVI=1062 LTH=1063 VIT=1066
  CHS=2052 ENG=2057 PTG=2070 ESN=3082 FRC=3084)

function(_tessaly_language_id abbr out)
  foreach(pair IN LISTS _TESSALY_LANGUAGE_IDS)
    if(pair MATCHES "^${abbr}=([0-9]+)$")
      set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "tessaly_add_resource_bundle: unknown language abbreviation '${abbr}'")
endfunction()

# Appends "--language <id> <sources>" for one language to ${args_var}.
# framework_dir may be a list of shared folders.
function(_tessaly_language_sources abbr program_dir framework_dir args_var files_var)
  _tessaly_language_id(${abbr} id)
  set(files "")
  foreach(dir IN ITEMS "${program_dir}" ${framework_dir})
    if(dir AND EXISTS "${dir}/${abbr}.xml")
      list(APPEND files "${dir}/${abbr}.xml")
    endif()
  endforeach()
  if(NOT files)
    message(FATAL_ERROR "tessaly_add_resource_bundle: no ${abbr}.xml in ${program_dir} or ${framework_dir}")
  endif()
  set(${args_var} ${${args_var}} --language ${id} ${files} PARENT_SCOPE)
  set(${files_var} ${${files_var}} ${files} PARENT_SCOPE)
endfunction()

function(tessaly_add_resource_bundle target)
  cmake_parse_arguments(ARG "NO_FRAMEWORK" "PROGRAM;SOURCE_DIR;FRAMEWORK_DIR;OUTPUT_DIR"
                        "LANGUAGES;EXTRA_LANGUAGES;NEUTRAL;DEPENDS" ${ARGN})
  if(NOT ARG_PROGRAM OR NOT ARG_LANGUAGES)
    message(FATAL_ERROR "tessaly_add_resource_bundle(${target}) needs PROGRAM and LANGUAGES")
  endif()
  string(TOLOWER "${ARG_PROGRAM}" folder)
  if(NOT ARG_SOURCE_DIR)
    set(ARG_SOURCE_DIR "${CMAKE_SOURCE_DIR}/resources/${folder}")
  endif()
  if(ARG_NO_FRAMEWORK)
    set(ARG_FRAMEWORK_DIR "")
  elseif(NOT ARG_FRAMEWORK_DIR)
    # The shared libraries' texts: the model's (formatter messages and the
    # like) and the framework's. Where two folders define one id, the first wins.
    set(ARG_FRAMEWORK_DIR "${CMAKE_SOURCE_DIR}/resources/model" "${CMAKE_SOURCE_DIR}/resources/framework")
  endif()
  if(NOT ARG_OUTPUT_DIR)
    get_target_property(type ${target} TYPE)
    get_target_property(ARG_OUTPUT_DIR ${target} RUNTIME_OUTPUT_DIRECTORY)
    if(NOT type STREQUAL "EXECUTABLE")
      set(ARG_OUTPUT_DIR "${CMAKE_BINARY_DIR}/bin")
    elseif(NOT ARG_OUTPUT_DIR)
      set(ARG_OUTPUT_DIR "${CMAKE_CURRENT_BINARY_DIR}")
    endif()
  endif()
  if(NOT DEFINED ARG_EXTRA_LANGUAGES)
    set(ARG_EXTRA_LANGUAGES "")
    foreach(dir IN ITEMS "${ARG_SOURCE_DIR}" ${ARG_FRAMEWORK_DIR})
      if(NOT dir OR NOT IS_DIRECTORY "${dir}")
        continue()
      endif()
      file(GLOB found CONFIGURE_DEPENDS RELATIVE "${dir}" "${dir}/*.xml")
      foreach(file IN LISTS found)
        string(REGEX REPLACE "\\.xml$" "" abbr "${file}")
        if(NOT abbr IN_LIST ARG_LANGUAGES AND NOT abbr IN_LIST ARG_EXTRA_LANGUAGES)
          list(APPEND ARG_EXTRA_LANGUAGES ${abbr})
        endif()
      endforeach()
    endforeach()
  endif()

  set(work "${CMAKE_CURRENT_BINARY_DIR}/${target}_bundle")
  set(rescomp $<TARGET_FILE:tessaly_rescomp>)
  set(rcc $<TARGET_FILE:Qt6::rcc>)

  # The program's own bundle, compiled in.
  set(args "")
  set(files "")
  foreach(abbr IN LISTS ARG_LANGUAGES)
    _tessaly_language_sources(${abbr} "${ARG_SOURCE_DIR}" "${ARG_FRAMEWORK_DIR}" args files)
  endforeach()
  if(ARG_NEUTRAL)
    list(APPEND args --language 0 ${ARG_NEUTRAL})
    list(APPEND files ${ARG_NEUTRAL})
  endif()
  set(cpp "${work}/program_bundle.cpp")
  add_custom_command(
    OUTPUT "${cpp}"
    COMMAND ${rescomp} compile --out-dir "${work}/program" --qrc "${work}/program.qrc"
            --prefix "/tessaly/${ARG_PROGRAM}" --depfile "${work}/program.d" --dep-target "${cpp}" ${args}
    COMMAND ${rcc} --name "${target}_bundle" -o "${cpp}" "${work}/program.qrc"
    DEPENDS tessaly_rescomp ${files} ${ARG_DEPENDS}
    DEPFILE "${work}/program.d"
    COMMENT "Resource bundle of ${ARG_PROGRAM} (${ARG_LANGUAGES})"
    VERBATIM)
  set(reg "${work}/program_bundle_registration.cpp")
  file(CONFIGURE OUTPUT "${reg}" CONTENT
"// Generated by tessaly_add_resource_bundle.
#include \"platform/resources/resource_module.h\"

namespace {
const bool registered = Resources::ResourceModule::registerProgramBundle(
    QStringLiteral(\"${ARG_PROGRAM}\"), QStringLiteral(\":/tessaly/${ARG_PROGRAM}\"));
}
")
  # An object library, so that the static initialisers of both files reach
  # the executable even when <target> is a static library.
  add_library(${target}_bundle OBJECT "${cpp}" "${reg}")
  target_link_libraries(${target}_bundle PRIVATE platform_resources)
  target_compile_definitions(${target}_bundle PRIVATE ${TESSALY_QT_DEFINES})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    target_link_libraries(${target} INTERFACE "$<TARGET_OBJECTS:${target}_bundle>")
    target_link_libraries(${target} PUBLIC platform_resources)
  else()
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${target}_bundle>)
    target_link_libraries(${target} PRIVATE platform_resources)
  endif()

  # Every further language: a bundle file beside the executable.
  set(outputs "")
  foreach(abbr IN LISTS ARG_EXTRA_LANGUAGES)
    _tessaly_language_id(${abbr} id)
    set(args "")
    set(files "")
    _tessaly_language_sources(${abbr} "${ARG_SOURCE_DIR}" "${ARG_FRAMEWORK_DIR}" args files)
    set(out "${ARG_OUTPUT_DIR}/${id}/${ARG_PROGRAM}.rcc")
    add_custom_command(
      OUTPUT "${out}"
      COMMAND ${rescomp} compile --out-dir "${work}/${abbr}" --qrc "${work}/${abbr}.qrc"
              --prefix "/" --depfile "${work}/${abbr}.d" --dep-target "${out}" ${args}
      COMMAND ${CMAKE_COMMAND} -E make_directory "${ARG_OUTPUT_DIR}/${id}"
      COMMAND ${rcc} --binary -o "${out}" "${work}/${abbr}.qrc"
      DEPENDS tessaly_rescomp ${files}
      DEPFILE "${work}/${abbr}.d"
      COMMENT "Language bundle ${id}/${ARG_PROGRAM}.rcc"
      VERBATIM)
    list(APPEND outputs "${out}")
  endforeach()
  if(outputs)
    add_custom_target(${target}_language_bundles DEPENDS ${outputs})
    add_dependencies(${target} ${target}_language_bundles)
  endif()
endfunction()
