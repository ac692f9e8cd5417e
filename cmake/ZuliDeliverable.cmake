# zuli_ligar_localmente(target): a library the program loads calls its own
# functions without asking the loader for them: each start resolved some
# twenty thousand such references by name against every library already
# loaded. Its data (vtables, typeinfo, statics) still bind as before.
function(zuli_ligar_localmente name)
  target_link_options(${name} PRIVATE LINKER:-Bsymbolic-functions)
endfunction()

# zuli_deliverable(NAME ENTRY entry.cpp [HEADERS folder])
# A deliverable is a shared library: its entry point plus the OBJECT libraries
# of its folders, which attach themselves with zuli_part. OBJECT (not STATIC)
# keeps every self-registering unit in the library. HEADERS names a folder of
# headers that every part of this library alone includes (its menu paths).
function(zuli_deliverable name)
  cmake_parse_arguments(D "" "ENTRY;HEADERS" "" ${ARGN})
  add_library(${name} SHARED ${D_ENTRY})
  target_link_libraries(${name} PRIVATE platform Qt6::Core Qt6::Sql)
  set_target_properties(${name} PROPERTIES PREFIX "lib")
  zuli_ligar_localmente(${name})
  if(D_HEADERS)
    set_target_properties(${name} PROPERTIES ZULI_HEADERS ${CMAKE_CURRENT_SOURCE_DIR}/${D_HEADERS})
  endif()
endfunction()

# zuli_part(objlib DELIVERABLE name SOURCES ... [WIDGETS | PAINTS])
# One folder's code as an OBJECT library on QtCore, QtSql and platform. Tests
# name the part in their LIBS and get it as objlib_compartilhada, whose units
# register when the test binary loads it.
# platform keeps QtGui private, so a core that paints a report says PAINTS
# (QtGui, no widgets); forms say WIDGETS.
function(zuli_part name)
  cmake_parse_arguments(P "WIDGETS;PAINTS" "DELIVERABLE" "SOURCES" ${ARGN})
  add_library(${name} OBJECT ${P_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  get_target_property(headers ${P_DELIVERABLE} ZULI_HEADERS)
  if(headers)
    target_include_directories(${name} PUBLIC ${headers})
  endif()
  target_link_libraries(${name} PUBLIC platform Qt6::Core Qt6::Sql)
  if(P_PAINTS)
    target_link_libraries(${name} PUBLIC Qt6::Gui)
  endif()
  if(P_WIDGETS)
    target_link_libraries(${name} PUBLIC platform_gui Qt6::Widgets)
    target_precompile_headers(${name} REUSE_FROM zuli_pch_parte_telas)
  else()
    target_precompile_headers(${name} REUSE_FROM zuli_pch_parte)
  endif()
  zuli_pch_fora_do_moc(${name})
  target_link_libraries(${P_DELIVERABLE} PRIVATE ${name})
  set_property(GLOBAL APPEND PROPERTY ZULI_TODAS_PARTES ${name})
  # Tests link the part through a shared library of its own objects: three
  # hundred test binaries, each with its copy of every part it uses, took
  # twenty gigabytes in the sanitizer build. Kept apart from bin/, where the
  # program looks for its deliverables.
  if(ZULI_TESTS)
    add_library(${name}_compartilhada SHARED)
    target_link_libraries(${name}_compartilhada PUBLIC ${name})
    set_target_properties(${name}_compartilhada PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/partes)
    # Kept even where no symbol is used: the load itself registers the units.
    target_link_options(${name}_compartilhada PRIVATE LINKER:--no-as-needed)
    set_property(GLOBAL APPEND PROPERTY ZULI_PARTES ${name})
  endif()
endfunction()

# Once every folder has been read: each part names (itself or through the
# public parts of those it names) every part whose headers its code includes.
# A part that takes another's symbols without naming it links only where the
# other happens to be loaded; this says so at configuration, naming both.
# A header is matched by its file name to the part that compiles its source;
# only quoted includes are read.
function(zuli_conferir_partes)
  get_property(partes GLOBAL PROPERTY ZULI_TODAS_PARTES)
  # Each header's part: the one that compiles the source of its name beside it
  # (a header without one, menu paths or constants, brings no symbol to link).
  foreach(parte IN LISTS partes)
    get_target_property(pasta ${parte} SOURCE_DIR)
    get_target_property(fontes ${parte} SOURCES)
    foreach(f IN LISTS fontes)
      if(NOT f MATCHES "\\.cpp$")
        continue()
      endif()
      if(NOT IS_ABSOLUTE "${f}")
        set(f "${pasta}/${f}")
      endif()
      string(REGEX REPLACE "\\.cpp$" ".h" h "${f}")
      if(NOT EXISTS "${h}")
        continue()
      endif()
      get_filename_component(nome "${h}" NAME)
      # One name in two parts' folders says nothing of either.
      if(DEFINED "caminho_${nome}" AND NOT "${caminho_${nome}}" STREQUAL "${h}")
        set("dono_${nome}" "")
      else()
        set("caminho_${nome}" "${h}")
        set("dono_${nome}" ${parte})
      endif()
    endforeach()
  endforeach()
  set(faltas)
  foreach(parte IN LISTS partes)
    # The parts this one reaches through what it names.
    set(alcancadas ${parte})
    set(pendentes ${parte})
    while(pendentes)
      list(POP_FRONT pendentes atual)
      get_target_property(usadas ${atual} INTERFACE_LINK_LIBRARIES)
      foreach(usada IN LISTS usadas)
        if(usada IN_LIST partes AND NOT usada IN_LIST alcancadas)
          list(APPEND alcancadas ${usada})
          list(APPEND pendentes ${usada})
        endif()
      endforeach()
    endwhile()
    get_target_property(pasta ${parte} SOURCE_DIR)
    get_target_property(fontes ${parte} SOURCES)
    set(arquivos)
    foreach(f IN LISTS fontes)
      if(NOT IS_ABSOLUTE "${f}")
        set(f "${pasta}/${f}")
      endif()
      list(APPEND arquivos "${f}")
    endforeach()
    file(GLOB proprios "${pasta}/*.h")
    list(APPEND arquivos ${proprios})
    set(vistas)
    foreach(f IN LISTS arquivos)
      if(NOT f MATCHES "\\.(cpp|h)$" OR NOT EXISTS "${f}")
        continue()
      endif()
      file(STRINGS "${f}" linhas REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(linha IN LISTS linhas)
        string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" incluido "${linha}")
        get_filename_component(nome "${incluido}" NAME)
        set(dono "${dono_${nome}}")
        if(dono AND NOT dono IN_LIST alcancadas AND NOT dono IN_LIST vistas)
          list(APPEND vistas ${dono})
          file(RELATIVE_PATH onde "${CMAKE_SOURCE_DIR}" "${f}")
          list(APPEND faltas "  ${parte} usa ${dono} (${onde}: \"${incluido}\") sem nomeá-la")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(faltas)
    list(JOIN faltas "\n" texto)
    message(FATAL_ERROR "Partes que usam outras sem nomeá-las em target_link_libraries:\n${texto}")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zuli_conferir_partes)
