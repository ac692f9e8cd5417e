# zuli_add_test(name SOURCES a.cpp ... [FAMILIA family] [LIBS lib ...] [GUI] [LONGO]
#               [PROGRAMA] [PACOTES] [FALSO] [ESQUEMAS] [INCLUI dir ...] [CARREGA MACRO=target ...])
# FAMILIA: the libraries a family of tests shares (zuli_familia_testes), after LIBS.
# PACOTES: the test loads the program's packages from their folder (LIBS_DIR),
# built before it. PROGRAMA: the test starts the program (ZULI_EXE) over
# those packages, or its twin ZULI_EXE_TESTE beside test libraries.
# FALSO: the test starts loopback peers (cpp-httplib over OpenSSL, gzip).
# ESQUEMAS: the published NFS-e schemas' folder (ZULI_XSD_DIR).
# INCLUI: folders of other parts whose headers the test reads.
# CARREGA: a test library the program loads, its path in MACRO.
# One executable per call. Each test process gets its own folder for its
# Firebird file (ZULI_TEST_DIR) and finds its data through SRCDIR; GUI
# tests leave their pictures in ZULI_TELAS_DIR (testsupport/screenshot.h).
# LONGO: the binary holds tests of many seconds (the program run headless,
# walks over every form); CTest starts them first, so that a run in parallel
# does not end waiting on them.
function(zuli_add_test name)
  cmake_parse_arguments(T "GUI;LONGO;PROGRAMA;PACOTES;FALSO;ESQUEMAS" "FAMILIA" "SOURCES;LIBS;INCLUI;CARREGA" ${ARGN})
  if(T_FAMILIA)
    get_property(familia GLOBAL PROPERTY ZULI_FAMILIA_${T_FAMILIA})
    if(NOT familia)
      message(FATAL_ERROR "${name}: família de testes desconhecida: ${T_FAMILIA}")
    endif()
    list(APPEND T_LIBS ${familia})
  endif()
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
  # A part is linked as its shared twin (zuli_part). A library of a
  # folder read later is linked once every folder has been read.
  set(adiadas)
  get_property(partes GLOBAL PROPERTY ZULI_PARTES)
  foreach(lib IN LISTS T_LIBS)
    if(lib IN_LIST partes)
      target_link_libraries(${name} PRIVATE ${lib}_compartilhada)
    elseif(TARGET ${lib})
      target_link_libraries(${name} PRIVATE ${lib})
    else()
      list(APPEND adiadas ${lib})
    endif()
  endforeach()
  if(adiadas)
    set_property(TARGET ${name} PROPERTY ZULI_LIBS_ADIADAS ${adiadas})
    set_property(GLOBAL APPEND PROPERTY ZULI_TESTES_ADIADOS ${name})
  endif()
  target_link_libraries(${name} PRIVATE platform_testsupport ${main} GTest::gtest GTest::gmock)
  # A part whose symbols the test never names is still loaded, for its units.
  target_link_options(${name} PRIVATE LINKER:--no-as-needed)
  target_compile_definitions(${name} PRIVATE SRCDIR="${CMAKE_CURRENT_SOURCE_DIR}" ZULI_TELAS_DIR="${CMAKE_BINARY_DIR}/telas")
  if(T_PROGRAMA)
    # ZULI_EXE_TESTE: its twin that also loads test libraries planted beside it.
    target_compile_definitions(${name} PRIVATE ZULI_EXE="$<TARGET_FILE:Zuli>" ZULI_EXE_TESTE="$<TARGET_FILE:ZuliDeTeste>")
    add_dependencies(${name} Zuli ZuliDeTeste)
    set(T_PACOTES ON)
  endif()
  if(T_PACOTES)
    target_compile_definitions(${name} PRIVATE LIBS_DIR="$<TARGET_FILE_DIR:ZuliPk>")
    add_dependencies(${name} ${ZULI_BIBLIOTECAS})
  endif()
  if(T_FALSO)
    target_link_libraries(${name} PRIVATE PkgConfig::ZULI_HTTPLIB OpenSSL::SSL OpenSSL::Crypto ZLIB::ZLIB)
  endif()
  if(T_ESQUEMAS)
    target_compile_definitions(${name} PRIVATE ZULI_XSD_DIR="${ZULI_XSD_DIR}")
  endif()
  if(T_INCLUI)
    target_include_directories(${name} PRIVATE ${T_INCLUI})
  endif()
  foreach(carga IN LISTS T_CARREGA)
    string(REPLACE "=" ";" par "${carga}")
    list(GET par 0 macro)
    list(GET par 1 alvo)
    target_compile_definitions(${name} PRIVATE ${macro}="$<TARGET_FILE:${alvo}>")
    add_dependencies(${name} ${alvo})
  endforeach()
  set(custo 0)
  if(T_LONGO)
    set(custo 100)
  endif()
  # The list that scripts/test runs each binary of whole: "cost path".
  set_property(GLOBAL APPEND PROPERTY ZULI_BINARIOS_TESTE "${custo} $<TARGET_FILE:${name}>")
  set(dir ${CMAKE_BINARY_DIR}/testdata/${name})
  file(MAKE_DIRECTORY ${dir})
  # One variable only: CMake 3.25's test discovery splits a list of them
  # apart. The test mains derive the rest (settings, offscreen platform).
  # A suite whose set-up failed shows as failed, not skipped: see the test
  # mains' printer (testsupport/main/isolamento.h). A parameterised test is
  # named by its case, not by its value printed: a value holding a pointer
  # prints another name at every discovery, which --rerun-failed and the
  # time history behind the longest-first order cannot follow.
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    WORKING_DIRECTORY ${dir}
    PROPERTIES ENVIRONMENT "ZULI_TEST_DIR=${dir}" COST ${custo} TIMEOUT 300
    DISCOVERY_TIMEOUT 60)
endfunction()

# zuli_familia_testes(family LIBS lib ...): the libraries a family of test
# binaries links, named once (the parts its registered classes come from).
function(zuli_familia_testes familia)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  set_property(GLOBAL PROPERTY ZULI_FAMILIA_${familia} ${F_LIBS})
endfunction()

# The parts an invoice, its taxes and its accounting need: what most finance
# tests load beside their own part.
zuli_familia_testes(financeiro LIBS zuli_billing_taxes zuli_invoices zuli_config zuli_registers zuli_base kux_entries
                    kux_accounts suite_core platform)

# The parts an NFS-e test loads beside the NFS-e parts it names: an office,
# its invoices and their taxes.
zuli_familia_testes(nfse LIBS zuli_config zuli_invoices zuli_receivables zuli_billing_taxes zuli_registers zuli_base
                    kux_accounts suite_core platform)

# Collection: an office's receivables, their billing and the banking part.
get_property(financeiro GLOBAL PROPERTY ZULI_FAMILIA_financeiro)
zuli_familia_testes(cobranca LIBS zuli_banking zuli_banking_cnab240 zuli_receivables zuli_billing_preparation ${financeiro})

# zuli_biblioteca_teste(name SOURCES a.cpp ... [INCLUI dir ...] [SO_PLATAFORMA]):
# a library of test classes the program loads beside its own (a prepared
# office, a fake call object), kept in the folder's testlib/, out of the
# program's folder. SO_PLATAFORMA: it needs none of the program's parts.
function(zuli_biblioteca_teste name)
  cmake_parse_arguments(B "SO_PLATAFORMA" "" "SOURCES;INCLUI" ${ARGN})
  add_library(${name} SHARED ${B_SOURCES})
  if(B_INCLUI)
    target_include_directories(${name} PRIVATE ${B_INCLUI})
  endif()
  if(NOT B_SO_PLATAFORMA)
    target_link_libraries(${name} PRIVATE ZuliPk)
  endif()
  target_link_libraries(${name} PRIVATE platform Qt6::Core Qt6::Sql)
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/testlib)
endfunction()

# The loopback peers' library, for every test that starts one (FALSO).
if(ZULI_TESTS)
  find_package(OpenSSL REQUIRED)
  find_package(ZLIB REQUIRED)
  pkg_check_modules(ZULI_HTTPLIB REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)
endif()

# Adds the folder's tests/ when the tests are built (ZULI_TESTS).
macro(zuli_pasta_testes)
  if(ZULI_TESTS)
    add_subdirectory(tests)
  endif()
endmacro()

# Once every folder has been read: the list of test binaries; each part's
# twin needs the twins of the parts it names, so that the loader starts and
# ends them in that order (a part that registers in another's table at start
# unregisters at the end); then the tests' libraries of folders read late.
function(zuli_ligar_testes_adiados)
  get_property(partes GLOBAL PROPERTY ZULI_PARTES)
  # Each twin links the twins of every part it reaches, not only of those it
  # names: a symbol of a part named two steps away is not found otherwise.
  foreach(parte IN LISTS partes)
    set(alcancadas)
    set(pendentes ${parte})
    while(pendentes)
      list(POP_FRONT pendentes atual)
      get_target_property(usadas ${atual} INTERFACE_LINK_LIBRARIES)
      foreach(usada IN LISTS usadas)
        if(usada IN_LIST partes AND NOT usada IN_LIST alcancadas AND NOT usada STREQUAL parte)
          list(APPEND alcancadas ${usada})
          list(APPEND pendentes ${usada})
        endif()
      endforeach()
    endwhile()
    foreach(usada IN LISTS alcancadas)
      target_link_libraries(${parte}_compartilhada PRIVATE ${usada}_compartilhada)
    endforeach()
  endforeach()
  get_property(binarios GLOBAL PROPERTY ZULI_BINARIOS_TESTE)
  list(JOIN binarios "\n" linhas)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/binarios_teste.txt CONTENT "${linhas}\n")
  get_property(testes GLOBAL PROPERTY ZULI_TESTES_ADIADOS)
  foreach(teste IN LISTS testes)
    get_target_property(libs ${teste} ZULI_LIBS_ADIADAS)
    foreach(lib IN LISTS libs)
      if(lib IN_LIST partes)
        target_link_libraries(${teste} PRIVATE ${lib}_compartilhada)
      elseif(NOT TARGET ${lib} AND NOT lib MATCHES "^(-|/)")
        # A name that is no part nor library would fail only at the link, as a missing -l.
        message(FATAL_ERROR "${teste}: \"${lib}\" em LIBS não é parte nem biblioteca do projeto.")
      else()
        target_link_libraries(${teste} PRIVATE ${lib})
      endif()
    endforeach()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zuli_ligar_testes_adiados)
