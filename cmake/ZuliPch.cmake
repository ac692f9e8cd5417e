# Precompiled headers. The Qt, standard and framework headers that nearly
# every unit includes took more of a unit's compile than its own code: they
# are parsed once per kind of target. A host target compiles each set with
# the flags of its kind (parts, forms, tests, form tests) and the targets of
# that kind reuse it; a set built with other flags would be refused by the
# compiler (-Winvalid-pch says so) and the unit parsed as before.
set(ZULI_PCH_NUCLEO
  <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QRegularExpression>
  <QSqlQuery> <QString> <QStringList> <QVariant>
  <algorithm> <functional> <map> <memory> <optional> <set> <vector>
  <platform/db.h> <platform/dialogs.h> <platform/error.h> <platform/messages.h>
  <platform/modules.h> <platform/registry.h>)
set(ZULI_PCH_TELAS <QApplication> <QLabel> <QLineEdit> <QPushButton> <QTableView> <QVBoxLayout> <QWidget>)
set(ZULI_PCH_TESTE <gtest/gtest.h>)

# The test sources: the code under test is built as shipped, the tests'
# own code needs no optimisation and compiles in about half the time. The
# test macros, read from a precompiled header, no longer count as a system
# header's, and their if/else would warn in every unbraced if.
set(ZULI_TESTE_OPCOES -O0 -Wno-dangling-else)

# The unit moc writes for a target is empty unless the target declares Q_OBJECT
# classes, and an empty unit that reads a precompiled header took over a
# second. Moc reads a target's sources and the headers of the same name
# beside them; where none declares a class for it, the unit is compiled plain.
function(zuli_pch_fora_do_moc target)
  get_target_property(fontes ${target} SOURCES)
  get_target_property(pasta ${target} SOURCE_DIR)
  foreach(fonte IN LISTS fontes)
    get_filename_component(caminho ${fonte} ABSOLUTE BASE_DIR ${pasta})
    get_filename_component(dir ${caminho} DIRECTORY)
    get_filename_component(nome ${caminho} NAME_WE)
    foreach(arquivo ${caminho} ${dir}/${nome}.h)
      if(EXISTS ${arquivo})
        file(STRINGS ${arquivo} classes REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
        if(classes)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

add_library(zuli_pch_parte OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch/vazio.cpp)
target_link_libraries(zuli_pch_parte PUBLIC platform Qt6::Core Qt6::Sql)
set_target_properties(zuli_pch_parte PROPERTIES AUTOMOC OFF)
target_precompile_headers(zuli_pch_parte PRIVATE ${ZULI_PCH_NUCLEO})

add_library(zuli_pch_parte_telas OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch/vazio.cpp)
target_link_libraries(zuli_pch_parte_telas PUBLIC platform platform_gui Qt6::Core Qt6::Sql Qt6::Widgets)
set_target_properties(zuli_pch_parte_telas PROPERTIES AUTOMOC OFF)
target_precompile_headers(zuli_pch_parte_telas PRIVATE ${ZULI_PCH_NUCLEO} ${ZULI_PCH_TELAS})

if(ZULI_TESTS)
  add_executable(zuli_pch_teste ${CMAKE_SOURCE_DIR}/cmake/pch/vazio_main.cpp)
  target_link_libraries(zuli_pch_teste PRIVATE platform_testsupport platform_testmain GTest::gtest GTest::gmock)
  target_compile_options(zuli_pch_teste PRIVATE ${ZULI_TESTE_OPCOES})
  set_target_properties(zuli_pch_teste PROPERTIES AUTOMOC OFF)
  target_precompile_headers(zuli_pch_teste PRIVATE ${ZULI_PCH_NUCLEO} ${ZULI_PCH_TESTE})

  add_executable(zuli_pch_teste_telas ${CMAKE_SOURCE_DIR}/cmake/pch/vazio_main.cpp)
  target_link_libraries(zuli_pch_teste_telas PRIVATE platform_testsupport platform_testmain_gui GTest::gtest GTest::gmock
                        Qt6::Widgets)
  target_compile_options(zuli_pch_teste_telas PRIVATE ${ZULI_TESTE_OPCOES})
  set_target_properties(zuli_pch_teste_telas PROPERTIES AUTOMOC OFF)
  target_precompile_headers(zuli_pch_teste_telas PRIVATE ${ZULI_PCH_NUCLEO} ${ZULI_PCH_TELAS} ${ZULI_PCH_TESTE})
endif()
