# Helpers that give every subsystem folder the same shape:
#   <folder>/*.cpp, <folder>/<concern>/*.cpp            the library quorvel_<folder>
#   <folder>/tests/*.cpp, <folder>/<concern>/tests/*.cpp the test program <folder>_tests, one ctest entry
#   (with the .rc resource scripts of the same folders)
# A tests folder with a CMakeLists.txt of its own is a separate test program and is left out here.
# Every test program links quorvel_testsupport (testsupport/), the helpers that tests share.

# Resource scripts (.rc) of libraries and tests are compiled with the toolchain's resource compiler.
enable_language(RC)

# Precompiled headers: the Windows and standard headers are parsed once for all libraries (made by
# quorvel_foundation, reused by the others), and once more with GoogleTest's for all test programs (made
# by quorvel_testsupport), instead of once per unit or unity batch. Units whose flags differ from the
# maker's parse the header as usual.
option(QUORVEL_PCH "Precompile the common Windows, standard and GoogleTest headers" ON)
function(quorvel_precompile target maker header)
  if(NOT QUORVEL_PCH)
    return()
  endif()
  if(target STREQUAL maker)
    target_precompile_headers(${target} PRIVATE
                              "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/pch/${header}>")
  else()
    target_precompile_headers(${target} REUSE_FROM ${maker})
  endif()
endfunction()

# Called once at the end of the root CMakeLists: every test program reuses the test helpers' header.
function(quorvel_reuse_test_headers)
  get_property(programs GLOBAL PROPERTY QUORVEL_TEST_PROGRAMS)
  foreach(program ${programs})
    quorvel_precompile(${program} quorvel_testsupport Tests.h)
  endforeach()
endfunction()

# The sources of a folder and of its concern sub-folders, without tests, data and shader sources.
function(quorvel_collect_sources out)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c
                                      ${CMAKE_CURRENT_SOURCE_DIR}/*.rc)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    get_filename_component(name ${child} NAME)
    if(IS_DIRECTORY ${child} AND NOT name MATCHES "^(tests|shaders|data)$")
      file(GLOB more CONFIGURE_DEPENDS ${child}/*.cpp ${child}/*.c ${child}/*.rc)
      list(APPEND sources ${more})
    endif()
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# quorvel_library(NAME folder DEPS ... [LIBS ...])
function(quorvel_library)
  cmake_parse_arguments(Q "" "NAME" "DEPS;LIBS" ${ARGN})
  quorvel_collect_sources(sources)
  if(NOT sources)
    return()
  endif()
  add_library(quorvel_${Q_NAME} STATIC ${sources})
  quorvel_precompile(quorvel_${Q_NAME} quorvel_foundation Common.h)
  target_include_directories(quorvel_${Q_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(quorvel_${Q_NAME} PUBLIC ${Q_DEPS} ${Q_LIBS})
endfunction()

# Test programs, their helpers and GoogleTest are compiled with -O1: the code under test is the libraries'
# -O2 code, and test bodies full of GoogleTest's macros compile about a third sooner than at -O2.
set(QUORVEL_TEST_OPTIMIZE -O1)

# quorvel_test_program(NAME target SOURCES ... DEPS ... [OWN_MAIN]): one test executable.
function(quorvel_test_program)
  cmake_parse_arguments(Q "OWN_MAIN" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${Q_NAME} ${Q_SOURCES})
  # Batches of 16 test units: each batch pays about two seconds to load the precompiled header, and file-level
  # names are unique across a whole test program anyway (scripts/check-test-names.py).
  set_target_properties(${Q_NAME} PROPERTIES UNITY_BUILD_BATCH_SIZE 16)
  # Test units are compiled in unity batches like the libraries (a test unit alone spends most of its time
  # on the headers): file-local helpers therefore carry names of their own within one test program.
  # GCC 12 reports -Warray-bounds and -Wstringop-overread/-overflow inside libstdc++'s own string copies
  # when a test body builds a short std::string or std::wstring (a known false positive of that release);
  # tests only, the libraries keep these warnings.
  # In a unity batch a test file is an included file, so GCC warns that a TEST_F class derives from a fixture
  # in an unnamed namespace (-Wsubobject-linkage), which only matters for headers shared between units.
  target_compile_options(${Q_NAME} PRIVATE -Wno-array-bounds -Wno-stringop-overread -Wno-stringop-overflow
                                           -Wno-subobject-linkage ${QUORVEL_TEST_OPTIMIZE})
  # The header is reused from quorvel_testsupport once every target exists (quorvel_reuse_test_headers).
  set_property(GLOBAL APPEND PROPERTY QUORVEL_TEST_PROGRAMS ${Q_NAME})
  target_link_libraries(${Q_NAME} PRIVATE ${Q_DEPS} quorvel_testsupport GTest::gmock GTest::gtest)
  if(NOT Q_OWN_MAIN)
    target_link_libraries(${Q_NAME} PRIVATE quorvel_test_main)
  endif()
  target_link_options(${Q_NAME} PRIVATE -mconsole)
endfunction()

# quorvel_tests(NAME folder DEPS ... [DISPLAY] [OWN_MAIN])
# DISPLAY marks a test program that opens windows or a GPU device: it runs with the script's X display.
# OWN_MAIN: the tests folder brings its own main() instead of the shared one (testsupport/main).
function(quorvel_tests)
  if(NOT QUORVEL_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(Q "DISPLAY;OWN_MAIN" "NAME" "DEPS" ${ARGN})
  # Resource scripts go into the program itself, where the tests find their resources.
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.rc)
  file(GLOB test_folders LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/tests)
  foreach(folder ${test_folders})
    if(IS_DIRECTORY ${folder} AND NOT EXISTS ${folder}/CMakeLists.txt)
      file(GLOB more CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.rc)
      list(APPEND sources ${more})
    endif()
  endforeach()
  if(NOT sources OR NOT TARGET quorvel_${Q_NAME})
    return()
  endif()
  set(own_main)
  if(Q_OWN_MAIN)
    set(own_main OWN_MAIN)
  endif()
  quorvel_test_program(NAME ${Q_NAME}_tests SOURCES ${sources} DEPS ${Q_DEPS} ${own_main})
  add_test(NAME ${Q_NAME} COMMAND ${Q_NAME}_tests --gtest_color=no)
  set_tests_properties(${Q_NAME} PROPERTIES TIMEOUT 900
                       ENVIRONMENT "QUORVEL_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  if(Q_DISPLAY)
    set_property(TEST ${Q_NAME} PROPERTY LABELS display)
    # Programs on one display share the one foreground window and pointer: run side by side, one
    # would take the activation, focus or screen pixels another is checking. They take turns.
    set_property(TEST ${Q_NAME} APPEND PROPERTY RESOURCE_LOCK x_display)
  endif()
endfunction()
