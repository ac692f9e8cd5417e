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
