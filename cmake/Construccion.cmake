# How the trees build quickly: the linker, the static libraries and the
# debug information. Included after project().
include(CheckLinkerFlag)

# lld links the large sanitized test programs several times faster than
# the system's default linker, and with less memory.
option(MORBELAN_LLD "Link with lld when the compiler can use it" ON)
if(MORBELAN_LLD)
  check_linker_flag(CXX "-fuse-ld=lld" MORBELAN_ENLAZA_LLD)
  if(MORBELAN_ENLAZA_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Thin archives: a static library lists its objects instead of copying
# them, which saves the copy's time and disk in every tree.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")

# Debug and fuzz trees keep the line tables and the functions (what the
# sanitizers' reports and a back trace show) but not the variables, which
# makes compiling and linking much cheaper; MORBELAN_DEBUG_FULL keeps
# everything for a debugging session.
option(MORBELAN_DEBUG_FULL "Full debug information in Debug builds" OFF)
if(NOT MORBELAN_DEBUG_FULL)
  add_compile_options($<$<CONFIG:Debug>:-g1>)
  if(MORBELAN_FUZZ)
    add_compile_options(-g1)
  endif()
endif()

# Precompiled headers: the standard library, the Qt widget headers and
# GoogleTest parsed once per kind of target instead of once per source.
# Each kind is compiled by a small holder target and reused by every target
# of that kind (morbelan_pch_all, at the end of the top-level list); all of
# them share the tree's flags, so the compiler accepts one file for all.
# GCC only: clang refuses a header built with other macros.
option(MORBELAN_PCH "Precompile the common headers" ON)
# A target whose flags differ from its holder's (a Qt target is position
# independent) cannot use the file and parses the headers as written,
# slower but the same; MORBELAN_PCH_WARN makes that an error, to check.
option(MORBELAN_PCH_WARN "Fail where a target cannot use its precompiled headers" OFF)
set(MORBELAN_PCH_STD <algorithm> <cstdint> <cstring> <filesystem> <fstream> <functional> <map>
  <memory> <set> <string> <string_view> <vector>)
set(MORBELAN_PCH_QT <QAction> <QApplication> <QBoxLayout> <QCheckBox> <QComboBox> <QDialog>
  <QGridLayout> <QGroupBox> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QMenu>
  <QPainter> <QPlainTextEdit> <QPushButton> <QRadioButton> <QScrollArea> <QSpinBox> <QSplitter>
  <QStyle> <QTabWidget> <QTableWidget> <QTimer> <QToolButton> <QWidget>)

function(morbelan_pch_holder tipo)
  set(fuente "${CMAKE_BINARY_DIR}/morbelan_pch.cpp")
  if(NOT EXISTS "${fuente}")
    file(WRITE "${fuente}" "// Compiles the shared precompiled headers.\n")
  endif()
  set(origen morbelan_pch_${tipo})
  add_library(${origen} OBJECT "${fuente}")
  set(cabeceras ${MORBELAN_PCH_STD})
  if(tipo MATCHES "qt")
    target_link_libraries(${origen} PRIVATE Qt6::Widgets Qt6::PrintSupport)
    list(APPEND cabeceras ${MORBELAN_PCH_QT})
  endif()
  if(tipo MATCHES "gtest")
    target_link_libraries(${origen} PRIVATE GTest::gtest)
    list(APPEND cabeceras <gtest/gtest.h>)
  endif()
  target_precompile_headers(${origen} PRIVATE ${cabeceras})
endfunction()

function(morbelan_pch_targets dir resultado)
  get_property(lista DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    morbelan_pch_targets("${sub}" mas)
    list(APPEND lista ${mas})
  endforeach()
  set(${resultado} ${lista} PARENT_SCOPE)
endfunction()

# Gives every library and program of the tree the holder of its kind:
# Qt or not (by what it links directly), with GoogleTest or not.
function(morbelan_pch_all)
  if(NOT MORBELAN_PCH OR NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    return()
  endif()
  morbelan_pch_targets("${PROJECT_SOURCE_DIR}" destinos)
  foreach(d IN LISTS destinos)
    get_target_property(clase ${d} TYPE)
    if(NOT clase MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       OR d MATCHES "^morbelan_pch_")
      continue()
    endif()
    get_target_property(propias ${d} PRECOMPILE_HEADERS)
    get_target_property(ajena ${d} PRECOMPILE_HEADERS_REUSE_FROM)
    if(propias OR ajena)
      continue()
    endif()
    get_target_property(enlaces ${d} LINK_LIBRARIES)
    set(tipo std)
    if(enlaces MATCHES "(^|;)(Qt6::[^;]*|[^;]*_qt|servicios_programa)(;|$)")
      set(tipo qt)
    endif()
    if(enlaces MATCHES "(^|;)GTest::")
      if(tipo STREQUAL "qt")
        set(tipo qt_gtest)
      else()
        set(tipo gtest)
      endif()
    endif()
    if(NOT TARGET morbelan_pch_${tipo})
      morbelan_pch_holder(${tipo})
    endif()
    target_precompile_headers(${d} REUSE_FROM morbelan_pch_${tipo})
    set_target_properties(${d} PROPERTIES PCH_WARN_INVALID "${MORBELAN_PCH_WARN}")
  endforeach()
endfunction()
