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
# link the part itself (its units register in the test binary) and platform.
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
endfunction()
