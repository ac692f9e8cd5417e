# Finds Firebird's client library and the installed engine the embedded
# connection runs on.
#   Firebird::fbclient    the client library with its include folder
#   Firebird_ENGINE_ROOT  the engine's root (its plugins/libEngine12.so), or ""
find_path(Firebird_INCLUDE_DIR ibase.h PATH_SUFFIXES firebird)
find_library(Firebird_LIBRARY fbclient)
find_path(Firebird_ENGINE_ROOT NAMES plugins/libEngine12.so
  PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/firebird/3.0 /usr/lib/firebird/3.0 /opt/firebird NO_DEFAULT_PATH)
if(NOT Firebird_ENGINE_ROOT)
  set(Firebird_ENGINE_ROOT "")
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Firebird REQUIRED_VARS Firebird_LIBRARY Firebird_INCLUDE_DIR)

if(Firebird_FOUND AND NOT TARGET Firebird::fbclient)
  add_library(Firebird::fbclient UNKNOWN IMPORTED)
  set(dirs ${Firebird_INCLUDE_DIR})
  if(EXISTS ${Firebird_INCLUDE_DIR}/firebird)
    list(APPEND dirs ${Firebird_INCLUDE_DIR}/firebird)
  endif()
  set_target_properties(Firebird::fbclient PROPERTIES IMPORTED_LOCATION ${Firebird_LIBRARY}
                        INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${dirs}" INTERFACE_INCLUDE_DIRECTORIES "${dirs}")
endif()
mark_as_advanced(Firebird_INCLUDE_DIR Firebird_LIBRARY Firebird_ENGINE_ROOT)
