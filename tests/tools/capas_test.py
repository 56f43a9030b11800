#!/usr/bin/env python3
"""tools/capas.py on small trees written here: what it counts as running up,
which circles it finds, how it stacks the folders and how it reads the
library graph."""

import contextlib
import io
import os
import sys
import tempfile
import textwrap
import unittest

# No __pycache__ left in the source tree's tools/.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import capas  # noqa: E402

RAIZ_CMAKE = "target_include_directories(x PUBLIC ${PROJECT_SOURCE_DIR})\n"


def escribir(raiz, archivos):
    for ruta, texto in archivos.items():
        destino = os.path.join(raiz, ruta)
        os.makedirs(os.path.dirname(destino), exist_ok=True)
        with open(destino, "w", encoding="utf-8") as h:
            h.write(textwrap.dedent(texto))


def ejecutar(raiz, *args, codigo_esperado=0):
    salida = io.StringIO()
    with contextlib.redirect_stdout(salida):
        codigo = capas.main(["--raiz", raiz] + list(args))
    if codigo != codigo_esperado:
        raise AssertionError("capas.py gave %d:\n%s" % (codigo, salida.getvalue()))
    return salida.getvalue()


def correr(archivos, *args, codigo_esperado=0):
    with tempfile.TemporaryDirectory() as raiz:
        escribir(raiz, archivos)
        return ejecutar(raiz, *args, codigo_esperado=codigo_esperado)


def resumen(salida):
    return salida.strip().splitlines()[-1].strip()


class Includes(unittest.TestCase):
    def test_cuenta_por_pareja_con_el_orden_dado(self):
        archivos = {
            "CMakeLists.txt": RAIZ_CMAKE,
            "base/A.h": "#pragma once\n",
            "base/A.cpp": '#include "base/A.h"\n#include "alto/C.h"\n',
            "medio/B.h": '#include "base/A.h"\n#include "alto/C.h"\n',
            "alto/C.h": '#include "base/A.h"\n',
        }
        casos = [
            # order, upward includes, pairs that must be listed
            ("base,medio,alto", 2, ["base -> alto: 1", "medio -> alto: 1"]),
            ("alto,medio,base", 2, ["alto -> base: 1", "medio -> base: 1"]),
            # Folders on one floor include each other sideways, not up.
            ("base,medio+alto", 1, ["base -> alto: 1"]),
        ]
        for orden, total, parejas in casos:
            with self.subTest(orden=orden):
                salida = correr(archivos, "--orden", orden, "--breve")
                self.assertIn("upward includes %d;" % total, resumen(salida))
                for p in parejas:
                    self.assertIn("  " + p, salida)
        lateral = correr(archivos, "--orden", "base,medio+alto", "--breve")
        self.assertIn("Includes between folders of one floor: 1", lateral)

    def test_estricto_falla_solo_con_un_include_hacia_arriba(self):
        arriba = {
            "CMakeLists.txt": RAIZ_CMAKE,
            "base/A.h": '#include "alto/C.h"\n',
            "alto/C.h": "#pragma once\n",
        }
        correr(arriba, "--orden", "base,alto", "--breve", "--estricto", codigo_esperado=1)
        # Without --estricto the count is only reported.
        correr(arriba, "--orden", "base,alto", "--breve")
        abajo = dict(arriba, **{"base/A.h": "#pragma once\n", "alto/C.h": '#include "base/A.h"\n'})
        correr(abajo, "--orden", "base,alto", "--breve", "--estricto")

    def test_resuelve_como_el_compilador_y_salta_comentarios(self):
        salida = correr({
            "CMakeLists.txt": RAIZ_CMAKE,
            "base/A.h": "#pragma once\n",
            # Beside the including file first, then from the root.
            "alto/C.cpp": """\
                #include "Vecino.h"
                #include <base/A.h>
                #include <vector>
                // #include "base/Comentado.h"
                /* #include "base/Comentado.h"
                   #include "base/Comentado.h" */
                #include "no/Existe.h"
                """,
            "alto/Vecino.h": '#include "base/A.h"\n',
            "base/Comentado.h": "#pragma once\n",
        }, "--orden", "base,alto")
        self.assertIn("upward includes 0;", resumen(salida))
        self.assertIn("3 includes of the tree's files", salida)
        self.assertIn("Includes that name no file of the tree: 1", salida)
        self.assertRegex(salida, r"alto/C.cpp:7 +\"no/Existe.h\"")

    def test_sin_tests_salvo_que_se_pidan(self):
        archivos = {
            "CMakeLists.txt": RAIZ_CMAKE,
            "base/A.h": "#pragma once\n",
            "tests/base/a_test.cpp": '#include "base/A.h"\n',
            "build/base/Generado.h": '#include "base/A.h"\n',
        }
        self.assertIn("(1 files)", correr(archivos))
        con_tests = correr(archivos, "--tests")
        self.assertIn("(2 files)", con_tests)
        self.assertNotIn("Generado", con_tests)

    def test_separar_subcarpetas(self):
        archivos = {
            "CMakeLists.txt": RAIZ_CMAKE,
            "base/A.h": "#pragma once\n",
            "base/qt/V.cpp": '#include "modelo/M.h"\n',
            "modelo/M.h": '#include "base/A.h"\n',
        }
        junta = correr(archivos, "--orden", "base,modelo")
        self.assertIn("base -> modelo: 1", junta)
        aparte = correr(archivos, "--orden", "base,modelo,base/qt", "--separar", "base/qt")
        self.assertIn("upward includes 0;", resumen(aparte))
        self.assertIn("base/qt", aparte)


class Circulos(unittest.TestCase):
    def test_circulo_por_includes(self):
        salida = correr({
            "CMakeLists.txt": RAIZ_CMAKE,
            "a/X.h": "#pragma once\n",
            "a/X.cpp": '#include "a/X.h"\n#include "b/Y.h"\n',
            "b/Y.h": "#pragma once\n",
            "b/Y.cpp": '#include "b/Y.h"\n#include "c/Z.h"\n',
            "c/Z.h": "#pragma once\n",
            "c/Z.cpp": '#include "c/Z.h"\n#include "a/X.h"\n',
            "c/Suelto.h": '#include "a/X.h"\n',
        }, "--detalle")
        self.assertIn("Largest circle: 3 units, 6 files", salida)
        self.assertIn("  a (1 units, 2 files):", salida)
        self.assertIn("  c/Z -> a/X  (c/Z.cpp:2)", salida)
        self.assertNotIn("Suelto ", salida.split("Largest circle")[1])

    def test_llamada_a_una_fuente_que_implementa_otra_cabecera(self):
        # Alto.cpp calls Contar, which base/Datos.h declares and base/Eventos.cpp
        # (a source without a header of its own) defines; Eventos.cpp calls up.
        archivos = {
            "CMakeLists.txt": RAIZ_CMAKE,
            "base/Datos.h": "#pragma once\nint Contar(int n);\nclass TDatos {\n public:\n  void Leer();\n};\n",
            "base/Datos.cpp": '#include "base/Datos.h"\n',
            "base/Eventos.cpp": """\
                #include "base/Datos.h"
                #include "alto/Alto.h"
                namespace {
                int Ayuda(int n) { return n; }
                }  // namespace
                int Contar(int n) { return Ayuda(n) + Subir(); }
                void TDatos::Leer() {}
                """,
            "alto/Alto.h": "#pragma once\nint Subir();\n",
            "alto/Alto.cpp": '#include "alto/Alto.h"\n#include "base/Datos.h"\nint Subir() { return Contar(1); }\n',
        }
        con_llamadas = correr(archivos, "--detalle")
        self.assertIn("Largest circle: 2 units, 3 files", con_llamadas)
        self.assertIn("alto/Alto.cpp calls Contar (base/Datos.h, defined in base/Eventos.cpp)",
                      con_llamadas)
        solo = correr(archivos, "--solo-includes")
        self.assertIn("Circles of units that include each other: 0", solo)

    def test_lo_local_de_un_archivo_no_es_llamada(self):
        # Leer here is a file-local helper and a member of another class: no
        # call runs from Alto into Otro.
        salida = correr({
            "CMakeLists.txt": RAIZ_CMAKE,
            "base/Datos.h": "#pragma once\nint Leer();\n",
            "base/Otro.cpp": """\
                #include "base/Datos.h"
                #include "alto/Alto.h"
                namespace {
                int Leer() { return Subir(); }
                }
                static int Mas() { return 1; }
                """,
            "alto/Alto.h": "#pragma once\nint Subir();\n",
            "alto/Alto.cpp": '#include "alto/Alto.h"\n#include "base/Datos.h"\nint Subir() { return Leer(); }\n',
        })
        self.assertIn("Circles of units that include or call each other: 0", salida)


    def test_una_definicion_es_de_la_cabecera_propia(self):
        # Mensaje is declared by the platform's Ui.h and, with other
        # arguments, by Mensajes.h; Mensajes.cpp defines its own, so the
        # platform's caller does not call into the model.
        salida = correr({
            "CMakeLists.txt": RAIZ_CMAKE,
            "base/Ui.h": "#pragma once\nint Mensaje(int flags);\n",
            "base/UiSin.h": "#pragma once\n",
            "base/UiSin.cpp": '#include "base/UiSin.h"\n#include "base/Ui.h"\nint f() { return Mensaje(1); }\n',
            "modelo/Mensajes.h": "#pragma once\nint Mensaje(const char* texto, int flags);\n",
            "modelo/Mensajes.cpp": """\
                #include "modelo/Mensajes.h"
                #include "base/Ui.h"
                #include "base/UiSin.h"
                int Mensaje(const char* texto, int flags) { return flags; }
                """,
        })
        self.assertIn("Circles of units that include or call each other: 0", salida)


class Pisos(unittest.TestCase):
    def test_quita_la_flecha_mas_ligera(self):
        # base <- medio <- alto with two includes down each, and one include
        # from base up to alto: that one arrow is the one running up.
        salida = correr({
            "CMakeLists.txt": RAIZ_CMAKE,
            "base/A.h": '#include "alto/C.h"\n',
            "base/A2.h": "#pragma once\n",
            "medio/B.h": '#include "base/A.h"\n#include "base/A2.h"\n',
            "alto/C.h": '#include "medio/B.h"\n',
            "alto/C2.h": '#include "medio/B.h"\n',
        })
        self.assertIn("3 folders stack on 3 floors with 1 arrows (1 includes) running up", salida)
        self.assertIn("  floor 2: alto", salida)
        self.assertIn("  floor 0: base", salida)
        self.assertIn("base (floor 0) -> alto (floor 2): 1", salida)

    def test_sin_circulos_no_hay_flechas_arriba(self):
        salida = correr({
            "CMakeLists.txt": RAIZ_CMAKE,
            "a/A.h": "#pragma once\n",
            "b/B.h": '#include "a/A.h"\n',
            "c/C.h": '#include "a/A.h"\n',
        })
        self.assertIn("3 folders stack on 2 floors with 0 arrows (0 includes)", salida)
        self.assertIn("  floor 1: b, c", salida)


class Cmake(unittest.TestCase):
    def test_aristas_entre_bibliotecas_propias(self):
        dot = """\
            digraph "P" {
                "node0" [ label = "modelo", shape = octagon ];
                "node1" [ label = "base", shape = octagon ];
                "node0" -> "node1"  // modelo -> base
                "node2" [ label = "base_qt", shape = octagon ];
                "node3" [ label = "Qt6::Widgets", shape = octagon ];
                "node2" -> "node3"  // base_qt -> Qt6::Widgets
                "node2" -> "node0"  // base_qt -> modelo
                "node4" [ label = "morbelan_pch_std", shape = hexagon ];
                "node1" -> "node4"  // base -> morbelan_pch_std
            }
            """
        archivos = {
            "CMakeLists.txt": RAIZ_CMAKE,
            "cmake/Construccion.cmake": "add_library(morbelan_pch_std OBJECT x.cpp)\n",
            "base/CMakeLists.txt": "add_library(base STATIC A.cpp)\n",
            "base/qt/CMakeLists.txt": "add_library(base_qt STATIC V.cpp)  # add_library(falsa)\n",
            "modelo/CMakeLists.txt": "add_library(\n  modelo STATIC M.cpp)\n",
            "base/A.h": "#pragma once\n",
            "grafo.dot": dot,
        }
        with tempfile.TemporaryDirectory() as raiz:
            escribir(raiz, archivos)
            salida = ejecutar(raiz, "--orden", "base,modelo",
                              "--cmake", os.path.join(raiz, "grafo.dot"))
        self.assertIn("2 edges between own libraries, 1 point up", salida)
        self.assertRegex(salida, r"\n  UP  base_qt \(base\) -> modelo \(modelo\)\n")
        self.assertRegex(salida, r"\n      modelo \(modelo\) -> base \(base\)\n")
        self.assertNotIn("Qt6::Widgets", salida)
        self.assertNotIn("falsa", salida)
        self.assertTrue(resumen(salida).endswith("cmake edges up 1"))


if __name__ == "__main__":
    unittest.main()
