# Small functions shared by the subsystem, test, benchmark and fuzz folders.

# lanxu_test(<name> SOURCES ... LIBS ... [GUI])
# One GoogleTest binary registered with CTest. GUI tests get a QApplication on the
# offscreen platform; the others a QCoreApplication.
function(lanxu_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${name} PRIVATE lanxu_test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE lanxu_test_main_core)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# lanxu_fuzz(<name> SOURCES ... LIBS ... CORPUS <dir>)
# A libFuzzer target. With the normal compiler it is built with a replay driver and
# its saved corpus is run as a test; with LANXU_FUZZ=ON (clang) it is a real fuzzer.
function(lanxu_fuzz name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(LANXU_FUZZ)
    add_executable(fuzz_${name} ${F_SOURCES})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS})
  elseif(LANXU_TESTS)
    add_executable(replay_${name} ${F_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_compile_definitions(replay_${name} PRIVATE LANXU_FUZZ_REPLAY)
    target_link_libraries(replay_${name} PRIVATE ${F_LIBS})
    add_test(NAME fuzz_replay_${name} COMMAND replay_${name} ${F_CORPUS})
  endif()
endfunction()
