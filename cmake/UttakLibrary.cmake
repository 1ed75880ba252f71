# One static library per subsystem folder; every source file in the folder
# (and its sub-folders) belongs to it.
# FLAT: only the folder itself, for a folder whose sub-folders are libraries of their own.
function(uttak_library name)
  cmake_parse_arguments(ARG "FLAT" "" "LINK;EXCLUDE" ${ARGN})
  if(ARG_FLAT)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX ${ex})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
endfunction()

# One test program per folder of tests/, run test by test through CTest with
# the offscreen platform and the Norwegian locale.
# PROGRAM: the tests start the real program, which is built first.
function(uttak_tests name)
  cmake_parse_arguments(ARG "PROGRAM" "" "LINK" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} uttak_testsupport GTest::gtest GTest::gmock)
  if(ARG_PROGRAM)
    target_compile_definitions(${name} PRIVATE UTTAK_BINARY="$<TARGET_FILE:uttak>")
    add_dependencies(${name} uttak)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=nb_NO.UTF-8"
               TIMEOUT 120)
endfunction()

# The tests of a test program that the filter names, once more under locales
# other than the Norwegian one of every run: the dates the program reads and
# prints must be the same under each.
function(uttak_locale_tests name filter)
  foreach(locale C.UTF-8 en_US.UTF-8)
    add_test(NAME ${name}.${locale} COMMAND ${name} --gtest_filter=${filter})
    set_tests_properties(${name}.${locale} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=${locale}" TIMEOUT 120)
  endforeach()
endfunction()
