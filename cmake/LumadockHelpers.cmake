include(GenerateExportHeader)

# lumadock_add_library(<target> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...]
#                      [INNER_INCLUDES folder...])
# A shared library whose public headers live in include/ and the rest in src/ beside the
# calling CMakeLists.txt; INNER_INCLUDES names the folders its own sources include from
# (default src).
#
# Symbols are hidden unless marked. The generated header <target>_export.h, on the
# public include path, defines <TARGET>_EXPORT for the classes and functions of include/
# and <TARGET>_AUTOTEST_EXPORT for inner classes the test suites use, which is exported
# only in a tree that builds the tests. There the library also gets the interface target
# <target>_private for the suites: the library, what its own sources link, and its inner
# include folders.
function(lumadock_add_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS;INNER_INCLUDES" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES C_VISIBILITY_PRESET hidden
                                             CXX_VISIBILITY_PRESET hidden
                                             VISIBILITY_INLINES_HIDDEN ON)

  string(TOUPPER ${target} base)
  string(TOLOWER ${target} file)
  set(export_dir ${CMAKE_CURRENT_BINARY_DIR}/export)
  if(LUMADOCK_BUILD_TESTS)
    set(autotest "#define ${base}_AUTOTEST_EXPORT ${base}_EXPORT")
  else()
    set(autotest "#define ${base}_AUTOTEST_EXPORT")
  endif()
  set(content "\n/* Inner classes and functions that the test suites use. */\n${autotest}")
  generate_export_header(${target} EXPORT_FILE_NAME ${export_dir}/${file}_export.h
                         CUSTOM_CONTENT_FROM_VARIABLE content)

  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include ${export_dir})
  if(NOT ARG_INNER_INCLUDES)
    set(ARG_INNER_INCLUDES src)
  endif()
  list(TRANSFORM ARG_INNER_INCLUDES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  target_include_directories(${target} PRIVATE ${ARG_INNER_INCLUDES})
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})

  if(LUMADOCK_BUILD_TESTS)
    add_library(${target}_private INTERFACE)
    target_include_directories(${target}_private INTERFACE ${ARG_INNER_INCLUDES})
    target_link_libraries(${target}_private INTERFACE ${target} ${ARG_PRIVATE_LIBS})
  endif()
endfunction()

set(LUMADOCK_TEST_RUNNER ${CMAKE_CURRENT_LIST_DIR}/run_test.sh)

# lumadock_add_qtest(<name> SOURCES ... [LIBS ...] [LABELS ...] [TIMEOUT s]
#                   [DESKTOPS desktop...])
# A QtTest executable registered with CTest. Each run gets its own temporary HOME and
# XDG folders. Widget tests use the offscreen platform. Tests labelled x11 run once on each
# of their DESKTOPS (default: openbox composited), the desktops of scripts/lib/xvfb.sh:
# bare is the X server in DISPLAY, shared by the tests that take turns on it, under the
# test's own name; each other desktop is a server of the test's own, as <name>_<desktop>
# with the desktop's name as a label, and two minutes more for starting it. The runs after
# the first are labelled desktop-repeat, so that a pass that runs each test once (the
# thread sanitizer's) leaves them out. A benchmark labelled x11 runs once, on the X server in
# DISPLAY.
function(lumadock_add_qtest name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS;DESKTOPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test ${ARG_LIBS})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(desktops offscreen)
  if("x11" IN_LIST ARG_LABELS)
    if("bench" IN_LIST ARG_LABELS)
      set(desktops bare)
    elseif(ARG_DESKTOPS)
      set(desktops ${ARG_DESKTOPS})
    else()
      set(desktops openbox composited)
    endif()
  elseif(ARG_DESKTOPS)
    message(FATAL_ERROR "${name}: DESKTOPS are for tests labelled x11")
  endif()
  set(first TRUE)
  foreach(desktop IN LISTS desktops)
    set(labels ${ARG_LABELS})
    set(timeout ${ARG_TIMEOUT})
    if(desktop STREQUAL "offscreen")
      set(test ${name})
      set(platform offscreen)
    elseif(desktop STREQUAL "bare")
      set(test ${name})
      set(platform xcb)
    else()
      set(test ${name}_${desktop})
      set(platform xcb-${desktop})
      list(APPEND labels ${desktop})
      # The desktop of the test's own starts within the test's time: its servers and
      # managers may take a while on a loaded machine.
      math(EXPR timeout "${ARG_TIMEOUT} + 120")
    endif()
    if(NOT first)
      list(APPEND labels desktop-repeat)
    endif()
    set(first FALSE)
    add_test(NAME ${test} COMMAND ${LUMADOCK_TEST_RUNNER} ${platform} $<TARGET_FILE:${name}>)
    # The test library's own watchdog ends a test function that runs past its time-out (5
    # minutes by default). On a loaded machine it was seen to end a function 0.4 s after
    # it began, 5 minutes after the test did: its clock had run on over the functions
    # before. It is given the test's whole time, less a moment in which it still prints
    # where a test that hangs stands.
    math(EXPR watchdog "(${timeout} - 5) * 1000")
    set_tests_properties(${test} PROPERTIES TIMEOUT ${timeout}
                                            ENVIRONMENT QTEST_FUNCTION_TIMEOUT=${watchdog})
    if(labels)
      set_tests_properties(${test} PROPERTIES LABELS "${labels}")
    endif()
    # Tests on the shared X server take turns, so no test sees another's windows.
    if(platform STREQUAL "xcb")
      set_tests_properties(${test} PROPERTIES RESOURCE_LOCK x11-display)
    endif()
  endforeach()
endfunction()

# lumadock_add_benchmark(<name> SOURCES ... [LIBS ...] [LABELS ...])
# A Google Benchmark program, labelled bench: never part of the default run.
function(lumadock_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT TARGET benchmark::benchmark)
    message(STATUS "Google Benchmark not found: ${name} is not built")
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
  set(platform offscreen)
  if("x11" IN_LIST ARG_LABELS)
    set(platform xcb)
  endif()
  add_test(NAME ${name} COMMAND ${LUMADOCK_TEST_RUNNER} ${platform} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES LABELS "bench;${ARG_LABELS}" TIMEOUT 900)
endfunction()
