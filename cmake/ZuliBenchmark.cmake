# zuli_add_benchmark(name SOURCES a.cpp ... [LIBS lib ...] [PROGRAMA])
# PROGRAMA: the work runs in the program's own libraries, loaded from bin/ as
# the program loads them (bench::CarregarPrograma), not linked in.
# Builds bench_<name> into bin/ when ZULI_BENCHMARKS is on (scripts/bench
# turns it on); scripts/bench runs every bench_* executable it finds there.
# Benchmarks are not tests: CTest never runs them. Each one may include
# bench_support.h and bench_cliente_api.h (platform/testsupport/bench/).
option(ZULI_BENCHMARKS "Build the benchmarks (bench_* executables)" OFF)
if(ZULI_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

function(zuli_add_benchmark name)
  if(NOT ZULI_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(B "PROGRAMA" "" "SOURCES;LIBS" ${ARGN})
  add_executable(bench_${name} ${B_SOURCES} ${PROJECT_SOURCE_DIR}/platform/testsupport/bench/bench_cliente_api.cpp)
  target_link_libraries(bench_${name} PRIVATE ${B_LIBS} benchmark::benchmark Firebird::fbclient)
  # platform/testsupport/bench: what the benchmarks share (bench_support.h).
  target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR}/platform/testsupport/bench)
  # Every line runs the program itself (bench::MedirPrograma): it and its libraries first.
  add_dependencies(bench_${name} Zuli ${ZULI_BIBLIOTECAS})
  if(B_PROGRAMA)
    target_link_libraries(bench_${name} PRIVATE platform Qt6::Core Qt6::Sql)
    add_dependencies(bench_${name} ${ZULI_BIBLIOTECAS})
  endif()
endfunction()
