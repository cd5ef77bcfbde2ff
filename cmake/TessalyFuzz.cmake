# Fuzz targets. Each reader of outside bytes has a libFuzzer entry point
# (LLVMFuzzerTestOneInput) in a "<folder>/fuzz/<name>_fuzz.cpp" and a seed
# corpus: "tests/data/fuzz/<name>/", where crash inputs are kept too, and
# the test fixtures named with CORPUS (files or folders below tests/data).
#
# Every build makes "<name>_replay", which runs the entry point over the
# corpus, and registers it with ctest as "fuzz_<name>", so the corpora run
# in every build without Clang. With -DTESSALY_FUZZ=ON and Clang, the whole
# build is instrumented (-fsanitize=fuzzer-no-link,address,undefined) and "<name>"
# is the libFuzzer program, so the fuzzer sees and checks the library code.

option(TESSALY_FUZZ "Build the libFuzzer programs (Clang) and instrument everything for them" OFF)
if(TESSALY_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TESSALY_FUZZ needs Clang: -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# tessaly_add_fuzz_target(name SOURCES ... LIBS ... LABELS ... [CORPUS extra paths under tests/data ...])
function(tessaly_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;CORPUS" ${ARGN})
  set(corpus "")
  if(EXISTS "${CMAKE_SOURCE_DIR}/tests/data/fuzz/${name}")
    list(APPEND corpus "${CMAKE_SOURCE_DIR}/tests/data/fuzz/${name}")
  endif()
  foreach(extra IN LISTS ARG_CORPUS)
    list(APPEND corpus "${CMAKE_SOURCE_DIR}/tests/data/${extra}")
  endforeach()

  add_executable(${name}_replay ${ARG_SOURCES})
  _tessaly_common(${name}_replay)
  target_include_directories(${name}_replay PRIVATE "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name}_replay PRIVATE ${ARG_LIBS} tessaly_fuzz_replay_main)
  set_target_properties(${name}_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  add_test(NAME fuzz_${name} COMMAND ${name}_replay ${corpus})
  set_tests_properties(fuzz_${name} PROPERTIES
    LABELS "${ARG_LABELS};fuzz"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSALY_REGISTRY_DIR=${CMAKE_BINARY_DIR}/fuzz-registry/${name}"
    TIMEOUT 600)

  if(TESSALY_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    _tessaly_common(${name})
    target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
  endif()
endfunction()
