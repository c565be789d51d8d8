# Helpers that give every subsystem folder the same shape:
#   <folder>/*.cpp          the library quorvel_<folder>
#   <folder>/tests/*.cpp    the test program <folder>_tests, one ctest entry
#
# quorvel_library(NAME folder DEPS ... [LIBS ...])
function(quorvel_library)
  cmake_parse_arguments(Q "" "NAME" "DEPS;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c
                                      ${CMAKE_CURRENT_SOURCE_DIR}/*.rc)
  if(NOT sources)
    return()
  endif()
  add_library(quorvel_${Q_NAME} STATIC ${sources})
  target_include_directories(quorvel_${Q_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(quorvel_${Q_NAME} PUBLIC ${Q_DEPS} ${Q_LIBS})
endfunction()

# quorvel_tests(NAME folder DEPS ... [DISPLAY] [OWN_MAIN])
# DISPLAY marks a test program that opens windows or a GPU device: it runs with the script's X display.
# OWN_MAIN: the tests folder brings its own main() instead of GoogleTest's.
function(quorvel_tests)
  if(NOT QUORVEL_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(Q "DISPLAY;OWN_MAIN" "NAME" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources OR NOT TARGET quorvel_${Q_NAME})
    return()
  endif()
  add_executable(${Q_NAME}_tests ${sources})
  target_link_libraries(${Q_NAME}_tests PRIVATE ${Q_DEPS} GTest::gmock GTest::gtest)
  if(NOT Q_OWN_MAIN)
    target_link_libraries(${Q_NAME}_tests PRIVATE GTest::gtest_main)
  endif()
  target_include_directories(${Q_NAME}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_options(${Q_NAME}_tests PRIVATE -mconsole)
  add_test(NAME ${Q_NAME} COMMAND ${Q_NAME}_tests --gtest_color=no)
  set_tests_properties(${Q_NAME} PROPERTIES TIMEOUT 900
                       ENVIRONMENT "QUORVEL_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  if(Q_DISPLAY)
    set_property(TEST ${Q_NAME} PROPERTY LABELS display)
  endif()
endfunction()
