# hr_library(NAME SOURCES ... DEPS ...): a static library rooted at src/ for includes.
function(hr_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# hr_batched(OUT NAME SOURCES...): the sources as generated files that include eight of them
# each, so the headers they share are read and instantiated once a batch.
function(hr_batched out name)
  set(batches "")
  set(content "")
  set(count 0)
  foreach(src ${ARGN})
    get_filename_component(path ${src} ABSOLUTE)
    string(APPEND content "#include \"${path}\"\n")
    math(EXPR count "${count} + 1")
    list(LENGTH batches index)
    if(count EQUAL 8)
      file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}-batch${index}.cpp CONTENT "${content}")
      list(APPEND batches ${CMAKE_CURRENT_BINARY_DIR}/${name}-batch${index}.cpp)
      set(content "")
      set(count 0)
    endif()
  endforeach()
  if(count GREATER 0)
    list(LENGTH batches index)
    file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}-batch${index}.cpp CONTENT "${content}")
    list(APPEND batches ${CMAKE_CURRENT_BINARY_DIR}/${name}-batch${index}.cpp)
  endif()
  set(${out} ${batches} PARENT_SCOPE)
endfunction()

# hr_test(NAME SOURCES ... DEPS ...): one folder's GoogleTest sources, compiled once as an object
# library; hr_test_program links the folders of one layer into one program. Test code is
# compiled at -O1 in an optimised build: what it runs is the libraries', which keep theirs.
function(hr_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  # A folder's test files share their headers: compiled a few to a unit, those are read once.
  hr_batched(batches ${name} ${ARG_SOURCES})
  add_library(${name} OBJECT ${batches})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE HR_SOURCE_DIR="${PROJECT_SOURCE_DIR}" HR_BUILT_DIR="${HR_BUILT_DIR}")
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(${name} PRIVATE -O1)
  endif()
  set_property(GLOBAL APPEND PROPERTY hr_test_folders ${name})
endfunction()

# hr_test_program(NAME FOLDERS ...): one test program of the folders' tests, each test
# registered with ctest.
function(hr_test_program name)
  add_executable(${name})
  foreach(folder ${ARGN})
    target_link_libraries(${name} PRIVATE ${folder})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY hr_test_programs_of ${ARGN})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "HR_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# hr_bench(NAME SOURCES ... DEPS ...): a Google Benchmark executable, built but never run as a test.
function(hr_bench name)
  if(NOT HR_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
