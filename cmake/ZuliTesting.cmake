# zuli_add_test(name SOURCES a.cpp ... [LIBS lib ...] [GUI] [LONGO])
# One executable per call. Each test process gets its own folder for its
# Firebird file (ZULI_TEST_DIR) and finds its data through SRCDIR; GUI
# tests leave their pictures in ZULI_TELAS_DIR (testsupport/screenshot.h).
# LONGO: the binary holds tests of many seconds (the program run headless,
# walks over every form); CTest starts them first, so that a run in parallel
# does not end waiting on them.
function(zuli_add_test name)
  cmake_parse_arguments(T "GUI;LONGO" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_GUI)
    set(main platform_testmain_gui)
    set(pch zuli_pch_teste_telas)
  else()
    set(main platform_testmain)
    set(pch zuli_pch_teste)
  endif()
  target_compile_options(${name} PRIVATE ${ZULI_TESTE_OPCOES})
  target_precompile_headers(${name} REUSE_FROM ${pch})
  zuli_pch_fora_do_moc(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} platform_testsupport ${main} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE SRCDIR="${CMAKE_CURRENT_SOURCE_DIR}" ZULI_TELAS_DIR="${CMAKE_BINARY_DIR}/telas")
  set(custo 0)
  if(T_LONGO)
    set(custo 100)
  endif()
  set(dir ${CMAKE_BINARY_DIR}/testdata/${name})
  file(MAKE_DIRECTORY ${dir})
  # One variable only: CMake 3.25's test discovery splits a list of them
  # apart. The test mains derive the rest (settings, offscreen platform).
  # Skipped only by the mark the test mains print when the run passed: a
  # suite whose set-up failed must show as failed (testsupport/main).
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${dir}
    PROPERTIES ENVIRONMENT "ZULI_TEST_DIR=${dir}" COST ${custo} TIMEOUT 300 SKIP_REGULAR_EXPRESSION "ZULI-TESTE-PULADO"
    DISCOVERY_TIMEOUT 60)
endfunction()

# Adds the folder's tests/ when the tests are built (ZULI_TESTS).
macro(zuli_pasta_testes)
  if(ZULI_TESTS)
    add_subdirectory(tests)
  endif()
endmacro()
