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

# Unity builds: each library's sources compiled in batches, so the headers,
# the inline functions and the templates they share are parsed and compiled
# once per batch instead of once per source (a third of the CPU time). A
# program's sources (a test program's above all: GoogleTest, the standard
# library and Qt instantiated in each of them) compile in one batch, so
# those are compiled once per program. MORBELAN_UNITY=OFF compiles every
# source alone (to check that each includes what it uses).
option(MORBELAN_UNITY "Compile each library's sources in batches" ON)
set(MORBELAN_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
if(MORBELAN_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${MORBELAN_UNITY_BATCH})
endif()
# Sources compiled alone: their file-local names (helpers in an anonymous
# namespace, a using directive, a type a header's class holds) clash with
# another source of their library or program, or (Archivos.cpp) they alone
# carry a path of the tree. A source with its own compile definitions is
# compiled alone by CMake itself. A test source needs no place here: each
# keeps its names in a namespace of its own.
set(MORBELAN_UNITY_SUELTAS
  dataentry/AsigProf.cpp dataentry/ConexDepart.cpp dataentry/Entidades.cpp dataentry/Lineas.cpp
  dataentry/NomAsig.cpp
  dialogs/FotoModelo.cpp dialogs/ModifEstructHorario.cpp
  dialogs/AnadirBloquesQt.cpp dialogs/AnadirGrupoQt.cpp dialogs/ConfGenAv2Qt.cpp
  dialogs/ModifEstructHorarioQt.cpp dialogs/PrefAsistQt.cpp dialogs/PrefQt.cpp dialogs/BuscarQt.cpp
  exchange/qt/EnviarEmailQt.cpp exchange/qt/NubeQt.cpp
  generator/Hueco.cpp generator/VistaCambios.cpp generator/qt/VerCamb.cpp
  checks/ErrorTotal.cpp model/CacheBusqueda.cpp model/Claves.cpp model/Condiciones.cpp
  model/Probar.cpp model/Soluc2.cpp model/Regenerar.cpp
  platform/dbase/Mascara.cpp platform/dbase/Tabla.cpp platform/files/Archivos.cpp
  storage/ComandosArchivo.cpp
  printing/Horarios.cpp printing/Portapapeles.cpp printing/ListasSesiones.cpp printing/ConexEstruct.cpp
  printing/qt/ConfCelda.cpp printing/qt/SelecClip.cpp
  solutions/DistribucionSesiones.cpp solutions/Edicion.cpp solutions/EditorSesion.cpp
  solutions/PanelSesion.cpp solutions/Reasignar.cpp solutions/TextosPanel.cpp
  solutions/Permutar.cpp solutions/Informes.cpp
  solutions/DistriConexQt.cpp solutions/EditarSesion.cpp solutions/InfoSesion.cpp
  solutions/InformesQt.cpp solutions/PermutarQt.cpp
  bench/fundir_cmd.cpp bench/generar_cmd.cpp bench/horarios_cmd.cpp bench/regenerar_cmd.cpp)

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
    target_include_directories(${origen} PRIVATE "${PROJECT_SOURCE_DIR}/cmake")
    list(APPEND cabeceras <gtest/gtest.h> <RutasArbol.h>)
  endif()
  if(tipo MATCHES "gtest|programa")
    # The programs' flags (MORBELAN_OPT_PRUEBAS).
    target_compile_options(${origen} PRIVATE ${MORBELAN_OPT_PRUEBAS})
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
    elseif(clase STREQUAL "EXECUTABLE" AND MORBELAN_OPT_PRUEBAS)
      set(tipo ${tipo}_programa)
    endif()
    if(NOT TARGET morbelan_pch_${tipo})
      morbelan_pch_holder(${tipo})
    endif()
    target_precompile_headers(${d} REUSE_FROM morbelan_pch_${tipo})
    set_target_properties(${d} PROPERTIES PCH_WARN_INVALID "${MORBELAN_PCH_WARN}")
  endforeach()
endfunction()

# The programs that are not tests (the program, the benchmarks, the tools,
# the fuzz targets and the tests' helpers) compile their own sources like the
# test programs (MORBELAN_OPT_PRUEBAS): the libraries they link do the work,
# checked as in the tests.
function(morbelan_programas_all)
  if(NOT MORBELAN_OPT_PRUEBAS)
    return()
  endif()
  morbelan_pch_targets("${PROJECT_SOURCE_DIR}" destinos)
  foreach(d IN LISTS destinos)
    get_target_property(clase ${d} TYPE)
    get_target_property(enlaces ${d} LINK_LIBRARIES)
    if(clase STREQUAL "EXECUTABLE" AND NOT enlaces MATCHES "(^|;)GTest::")
      target_compile_options(${d} PRIVATE ${MORBELAN_OPT_PRUEBAS})
    endif()
  endforeach()
endfunction()

# Unity batches for the libraries and the programs of several sources (see
# MORBELAN_UNITY); the sources that clash with their neighbours compiled
# alone.
function(morbelan_unity_all)
  if(NOT MORBELAN_UNITY)
    return()
  endif()
  set(sueltas "")
  foreach(f IN LISTS MORBELAN_UNITY_SUELTAS)
    list(APPEND sueltas "${PROJECT_SOURCE_DIR}/${f}")
  endforeach()
  morbelan_pch_targets("${PROJECT_SOURCE_DIR}" destinos)
  foreach(d IN LISTS destinos)
    get_target_property(clase ${d} TYPE)
    get_target_property(fuentes ${d} SOURCES)
    list(FILTER fuentes INCLUDE REGEX "\\.cpp$")
    list(LENGTH fuentes n_fuentes)
    if(clase STREQUAL "EXECUTABLE" AND n_fuentes GREATER 1)
      # A group of tests (morbelan_test GRUPO) in batches of its own size.
      get_target_property(lote ${d} MORBELAN_LOTE)
      if(NOT lote)
        set(lote 0)
      endif()
      set_target_properties(${d} PROPERTIES UNITY_BUILD_BATCH_SIZE ${lote})
      # GCC takes a source included into the batch for a header, and warns
      # when a test's fixture in an anonymous namespace is a base there.
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${d} PRIVATE -Wno-subobject-linkage)
      endif()
    elseif(NOT clase MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$")
      set_target_properties(${d} PROPERTIES UNITY_BUILD OFF)
      continue()
    endif()
    get_target_property(fuentes ${d} SOURCES)
    get_target_property(base ${d} SOURCE_DIR)
    foreach(f IN LISTS fuentes)
      get_filename_component(ruta "${f}" ABSOLUTE BASE_DIR "${base}")
      if(ruta IN_LIST sueltas)
        set_source_files_properties("${ruta}" TARGET_DIRECTORY ${d}
          PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()

# The program a test's sources are compiled in: its own, or its group's
# (morbelan_test GRUPO, tests/CMakeLists.txt).
function(morbelan_destino resultado nombre)
  get_property(grupo GLOBAL PROPERTY MORBELAN_GRUPO_${nombre})
  if(grupo)
    set(${resultado} ${grupo} PARENT_SCOPE)
  else()
    set(${resultado} ${nombre} PARENT_SCOPE)
  endif()
endfunction()
# Compile definitions and build order for a test, wherever its sources are.
function(morbelan_definiciones nombre)
  morbelan_destino(destino ${nombre})
  target_compile_definitions(${destino} PRIVATE ${ARGN})
endfunction()
function(morbelan_dependencias nombre)
  morbelan_destino(destino ${nombre})
  add_dependencies(${destino} ${ARGN})
endfunction()

# Paths of the tree for a test program: morbelan_rutas(target NAME="path" ...)
# defines each NAME as morbelan_arbol::Ruta("NAME") (cmake/RutasArbol.h) and
# keeps the paths for one small source that morbelan_rutas_all writes. A path
# on the compile command would make every source of the program miss the
# compiler cache in a clone made in another folder. The values may hold
# generator expressions.
function(morbelan_rutas destino)
  morbelan_destino(destino ${destino})
  target_include_directories(${destino} PRIVATE "${PROJECT_SOURCE_DIR}/cmake")
  if(NOT MORBELAN_PCH OR NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    # With the precompiled headers the declaration comes in them.
    target_compile_options(${destino} PRIVATE -include RutasArbol.h)
  endif()
  foreach(par IN LISTS ARGN)
    if(NOT par MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=(.*)$")
      message(FATAL_ERROR "morbelan_rutas(${destino}): '${par}' is not NAME=value")
    endif()
    set(nombre "${CMAKE_MATCH_1}")
    set(valor "${CMAKE_MATCH_2}")
    if(valor MATCHES "^\"(.*)\"$")
      set(valor "${CMAKE_MATCH_1}")
    endif()
    string(REPLACE "\\" "\\\\" valor "${valor}")
    string(REPLACE "\"" "\\\"" valor "${valor}")
    # The tests of a group share one table: a name means one path.
    get_target_property(antes ${destino} MORBELAN_RUTA_${nombre})
    if(antes AND NOT antes STREQUAL valor)
      message(FATAL_ERROR "morbelan_rutas(${destino}): ${nombre} is both '${antes}' and '${valor}'")
    endif()
    if(NOT antes)
      target_compile_definitions(${destino} PRIVATE "${nombre}=::morbelan_arbol::Ruta(\"${nombre}\")")
    endif()
    set_property(TARGET ${destino} APPEND PROPERTY MORBELAN_RUTAS ${nombre})
    set_property(TARGET ${destino} PROPERTY MORBELAN_RUTA_${nombre} "${valor}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY MORBELAN_CON_RUTAS ${destino})
endfunction()

# Writes each program's table of paths and adds it to the program.
function(morbelan_rutas_all)
  get_property(destinos GLOBAL PROPERTY MORBELAN_CON_RUTAS)
  list(REMOVE_DUPLICATES destinos)
  foreach(d IN LISTS destinos)
    get_target_property(nombres ${d} MORBELAN_RUTAS)
    list(REMOVE_DUPLICATES nombres)
    set(cuerpo "")
    foreach(nombre IN LISTS nombres)
      get_target_property(valor ${d} MORBELAN_RUTA_${nombre})
      string(APPEND cuerpo "  if (std::strcmp(nombre, \"${nombre}\") == 0) return \"${valor}\";\n")
    endforeach()
    get_target_property(carpeta ${d} BINARY_DIR)
    set(fuente "${carpeta}/${d}_rutas.cpp")
    file(GENERATE OUTPUT "${fuente}" CONTENT
"// Written by CMake: the paths of the tree this program reads.
#include <cstring>
#include \"RutasArbol.h\"
const char* morbelan_arbol::Ruta(const char* nombre) {
${cuerpo}  return \"\";
}
")
    target_sources(${d} PRIVATE "${fuente}")
    set_source_files_properties("${fuente}" TARGET_DIRECTORY ${d} PROPERTIES
      GENERATED ON SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()
