#!/usr/bin/env python3
"""Measures how the source folders stack into layers, from the includes.

Usage:
    tools/capas.py [--raiz DIR] [--orden a,b+c,d] [--separar p/q,...] [--tests]
                   [--detalle] [--breve] [--solo-includes] [--cmake BUILD_DIR]
                   [--estricto]

Reads every .h/.cpp under the top-level code folders (not build*/, tests/,
bench/ or tools/ unless --tests), resolves each include of a project file the
way the build does (a quoted name beside the including file first, then along
the include folders the CMakeLists name) and prints:
  - the files per folder, and every include that runs from a lower folder to
    a higher one in the layer order (--orden: floors from the bottom up,
    separated by commas; folders joined by '+' share a floor; a folder not
    named counts as the top), per folder pair and in total;
  - the largest circle of units (X.h with its X.cpp) where a unit includes
    another's header or calls a function its source defines for a header it
    includes (--solo-includes: includes only), with its members per folder
    (--detalle: the edges inside it);
  - the folder graph's floors (longest path, after taking out the arrows
    with the fewest includes that break every circle) and those arrows;
  - with --cmake, the edges between the project's own libraries in the
    graph `cmake --graphviz` writes for BUILD_DIR (BUILD_DIR/capas.dot, made
    there when missing; or a graph file given directly), each marked UP when
    it points to a library of a higher folder.
--separar makes sub-folders (e.g. platform/qt) folders of their own.
--estricto makes the exit status 1 when an include (or, with --cmake, a
library link) runs up, so a test can hold the layers.
"""

import argparse
import collections
import os
import re
import subprocess
import sys

# The tree's floors, as README.md's folder table lists them.
ORDEN_POR_DEFECTO = ("platform,model,storage,checks,hosting,generator+printing,dialogs,"
                     "dataentry,solutions,exchange,shell,app")
EXTENSIONES = (".h", ".hpp", ".cpp", ".cc")
CABECERAS = (".h", ".hpp")
FUERA_POR_DEFECTO = {"tests", "bench", "tools"}
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


def sin_comentarios(texto):
    """The text with // and /* */ comments blanked, lines kept, so a
    commented-out include is not counted."""
    salida = []
    i, n = 0, len(texto)
    en_bloque = False
    while i < n:
        c = texto[i]
        if en_bloque:
            if texto.startswith("*/", i):
                en_bloque = False
                i += 2
                continue
            salida.append("\n" if c == "\n" else " ")
            i += 1
            continue
        if texto.startswith("/*", i):
            en_bloque = True
            i += 2
            continue
        if texto.startswith("//", i):
            fin = texto.find("\n", i)
            i = n if fin < 0 else fin
            continue
        if c == '"':
            # A string literal may hold "//"; copy it whole.
            j = i + 1
            while j < n and texto[j] != '"' and texto[j] != "\n":
                j += 2 if texto[j] == "\\" else 1
            salida.append(texto[i:j + 1])
            i = j + 1
            continue
        salida.append(c)
        i += 1
    return "".join(salida)


def carpetas_de_codigo(raiz, con_tests):
    fuera = set() if con_tests else FUERA_POR_DEFECTO
    for nombre in sorted(os.listdir(raiz)):
        ruta = os.path.join(raiz, nombre)
        if (not os.path.isdir(ruta) or nombre.startswith(".")
                or nombre.startswith("build") or nombre in fuera):
            continue
        yield nombre


def leer_fuentes(raiz, con_tests):
    archivos = []
    for carpeta in carpetas_de_codigo(raiz, con_tests):
        for dirpath, dirnames, filenames in os.walk(os.path.join(raiz, carpeta)):
            dirnames[:] = sorted(d for d in dirnames
                                 if not d.startswith(".") and not d.startswith("build"))
            for f in sorted(filenames):
                if f.endswith(EXTENSIONES):
                    archivos.append(os.path.relpath(os.path.join(dirpath, f), raiz))
    return archivos


def listas_cmake(raiz):
    for dirpath, dirnames, filenames in os.walk(raiz):
        dirnames[:] = sorted(d for d in dirnames
                             if not d.startswith(".") and not d.startswith("build"))
        for f in sorted(filenames):
            if f == "CMakeLists.txt" or f.endswith(".cmake"):
                ruta = os.path.join(dirpath, f)
                with open(ruta, encoding="utf-8", errors="replace") as h:
                    texto = re.sub(r"#[^\n]*", "", h.read())
                yield os.path.relpath(dirpath, raiz), texto


def carpetas_de_inclusion(raiz):
    """The source folders the CMakeLists add to the include path (generated
    and system folders are left out: no project header lives there)."""
    carpetas = set()
    for rel, texto in listas_cmake(raiz):
        actual = os.path.normpath(os.path.join(raiz, rel))
        for m in re.finditer(r"\b(?:target_)?include_directories\s*\(([^)]*)\)", texto):
            for palabra in m.group(1).split():
                p = (palabra.replace("${PROJECT_SOURCE_DIR}", raiz)
                     .replace("${CMAKE_SOURCE_DIR}", raiz)
                     .replace("${CMAKE_CURRENT_SOURCE_DIR}", actual))
                if "$" in p:
                    continue
                if not os.path.isabs(p):
                    p = os.path.join(actual, p)
                p = os.path.normpath(p)
                if os.path.isdir(p) and (p == raiz or p.startswith(raiz + os.sep)):
                    carpetas.add(p)
    return sorted(carpetas)


def carpeta_de(ruta, separadas):
    partes = ruta.split("/")
    for n in range(len(partes) - 1, 1, -1):
        prefijo = "/".join(partes[:n])
        if prefijo in separadas:
            return prefijo
    return partes[0]


def unidad_de(ruta):
    return os.path.splitext(ruta)[0]


def leer_includes(raiz, archivos, inclusion):
    """(file, line, written name, resolved file or None) for every include of
    a project file (a quoted name that resolves nowhere is kept as None)."""
    conocidos = set(archivos)
    resultado = []
    for f in archivos:
        with open(os.path.join(raiz, f), encoding="utf-8", errors="replace") as h:
            texto = sin_comentarios(h.read())
        for num, linea in enumerate(texto.split("\n"), 1):
            m = INCLUDE_RE.match(linea)
            if not m:
                continue
            # A quoted name is looked for beside the including file first; an
            # angled one only along the include path, and is a system header
            # when it is not found there.
            escrito = m.group(1) or m.group(2)
            bases = ([os.path.join(raiz, os.path.dirname(f))] if m.group(1) else []) + inclusion
            destino = None
            for base in bases:
                candidato = os.path.normpath(os.path.join(base, escrito))
                if os.path.isfile(candidato):
                    destino = os.path.relpath(candidato, raiz)
                    break
            if m.group(2) and destino is None:
                continue
            if destino is not None and destino not in conocidos:
                destino = "(fuera) " + destino
            resultado.append((f, num, escrito, destino))
    return resultado


def leer_orden(texto):
    pisos = [[c.strip().strip("/") for c in piso.split("+") if c.strip()]
             for piso in texto.split(",") if piso.strip()]
    rango = {}
    for i, piso in enumerate(pisos):
        for c in piso:
            rango[c] = i
    return pisos, rango


def tarjan(nodos, aristas):
    """Strongly connected components, iteratively (deep chains overflow recursion)."""
    indice, bajo, en_pila, pila, componentes = {}, {}, set(), [], []
    contador = 0
    for inicio in nodos:
        if inicio in indice:
            continue
        trabajo = [(inicio, iter(sorted(aristas.get(inicio, ()))))]
        indice[inicio] = bajo[inicio] = contador
        contador += 1
        pila.append(inicio)
        en_pila.add(inicio)
        while trabajo:
            v, hijos = trabajo[-1]
            avanzado = False
            for w in hijos:
                if w not in indice:
                    indice[w] = bajo[w] = contador
                    contador += 1
                    pila.append(w)
                    en_pila.add(w)
                    trabajo.append((w, iter(sorted(aristas.get(w, ())))))
                    avanzado = True
                    break
                if w in en_pila:
                    bajo[v] = min(bajo[v], indice[w])
            if avanzado:
                continue
            trabajo.pop()
            if trabajo:
                bajo[trabajo[-1][0]] = min(bajo[trabajo[-1][0]], bajo[v])
            if bajo[v] == indice[v]:
                comp = []
                while True:
                    w = pila.pop()
                    en_pila.discard(w)
                    comp.append(w)
                    if w == v:
                        break
                componentes.append(sorted(comp))
    return componentes


def orden_minimo(nodos, peso):
    """The bottom-up order of the folders with the fewest includes running up
    (then the fewest arrows): exact over subsets up to 18 folders, else a
    greedy pass that keeps taking the folder with the least upward weight."""
    n = len(nodos)
    pos = {v: i for i, v in enumerate(nodos)}
    # entra[i]: (bitmask of folders j that include i, weights) - placing i
    # above j makes j -> i an upward arrow.
    entra = [[(pos[a], w) for (a, b), w in peso.items() if b == v and a != v] for v in nodos]
    if n <= 18:
        INF = (1 << 60, 1 << 60)
        mejor = [INF] * (1 << n)
        previo = [-1] * (1 << n)
        mejor[0] = (0, 0)
        for S in range(1 << n):
            if mejor[S] == INF:
                continue
            base = mejor[S]
            for i in range(n):
                if S >> i & 1:
                    continue
                inc, fl = base
                for j, w in entra[i]:
                    if S >> j & 1:
                        inc += w
                        fl += 1
                T = S | (1 << i)
                if (inc, fl) < mejor[T]:
                    mejor[T] = (inc, fl)
                    previo[T] = i
        orden, S = [], (1 << n) - 1
        while S:
            i = previo[S]
            orden.append(nodos[i])
            S &= ~(1 << i)
        return list(reversed(orden))
    restantes, orden = list(nodos), []
    while restantes:
        # The next floor up: the folder the remaining ones include least
        # while it includes them most.
        def coste(v):
            hacia_arriba = sum(w for (a, b), w in peso.items() if b == v and a in orden)
            hacia_abajo = sum(w for (a, b), w in peso.items() if a == v and b in restantes and b != v)
            return (hacia_abajo - hacia_arriba, v)
        v = min(restantes, key=coste)
        orden.append(v)
        restantes.remove(v)
    return orden


def pisos_por_camino(orden, peso):
    """Longest-path floors over the arrows that point down in `orden`."""
    pos = {v: i for i, v in enumerate(orden)}
    piso = {}
    for v in orden:
        debajo = [piso[b] for (a, b) in peso if a == v and b != v and pos[b] < pos[v]]
        piso[v] = 1 + max(debajo) if debajo else 0
    return piso


def seccion(titulo):
    print()
    print("== " + titulo)


def informe_includes(archivos, includes, carpeta, rango, pisos, breve):
    por_carpeta = collections.Counter(carpeta[f] for f in archivos)
    seccion("Files per folder (%d files)" % len(archivos))
    for c in sorted(por_carpeta):
        piso = rango.get(c)
        print("  %-16s %4d files   %s" % (c, por_carpeta[c],
                                         "floor %d" % piso if piso is not None else
                                         "not in the order: taken as the top"))
    tope = len(pisos)
    ausentes = [c for p in pisos for c in p if c not in por_carpeta]
    if ausentes:
        print("  (in the order, no files yet: %s)" % ", ".join(ausentes))

    def r(c):
        return rango.get(c, tope)

    arriba = collections.defaultdict(list)
    lado = collections.Counter()
    sin_resolver = []
    for f, num, escrito, destino in includes:
        if destino is None:
            sin_resolver.append((f, num, escrito))
            continue
        if destino.startswith("(fuera) "):
            continue
        a, b = carpeta[f], carpeta[destino]
        if a == b:
            continue
        if r(a) < r(b):
            arriba[(a, b)].append((f, num, destino))
        elif r(a) == r(b):
            lado[(a, b)] += 1
    total = sum(len(v) for v in arriba.values())
    seccion("Includes from a lower folder to a higher one, order %s: %d" % (
        ",".join("+".join(p) for p in pisos), total))
    for (a, b) in sorted(arriba, key=lambda k: (-len(arriba[k]), k)):
        lista = arriba[(a, b)]
        print("  %s -> %s: %d" % (a, b, len(lista)))
        if not breve:
            for f, num, destino in lista:
                print("      %s:%d  %s" % (f, num, destino))
    if lado:
        seccion("Includes between folders of one floor: %d" % sum(lado.values()))
        for (a, b), n in sorted(lado.items()):
            print("  %s -> %s: %d" % (a, b, n))
    if sin_resolver:
        seccion("Includes that name no file of the tree: %d" % len(sin_resolver))
        for f, num, escrito in sin_resolver:
            print("  %s:%d  \"%s\"" % (f, num, escrito))
    return total


DEFINICION_RE = re.compile(r"((?:\w+::)*~?\w+)\s*\(")
IDENT_LLAMADA_RE = re.compile(r"(~?\w+)\s*\(")
CLASE_RE = re.compile(r"\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?[:{]")
NO_DEFINICION = ("static ", "#", "return", "if ", "else", "for ", "while ", "switch",
                 "using ", "typedef ", "namespace", "template", "}", "{")


def lineas_de_espacio(texto):
    """(namespace path, line) for every line that starts at namespace scope:
    outside classes, functions and anonymous namespaces."""
    pila = []
    for linea in texto.split("\n"):
        if all(k[0] == "ns" for k in pila):
            yield "::".join(k[1] for k in pila), linea
        m = re.match(r"\s*(?:inline\s+)?namespace\s*([\w:]*)\s*\{", linea)
        llaves = re.sub(r"'(?:\\.|[^'\\])'|\"(?:\\.|[^\"\\])*\"", "", linea)
        primera = True
        for ch in llaves:
            if ch == "{":
                if primera and m:
                    pila.append(("ns", m.group(1)) if m.group(1) else ("anon", ""))
                else:
                    pila.append(("otro", ""))
                primera = False
            elif ch == "}" and pila:
                pila.pop()


def calificado(espacio, nombre):
    return espacio + "::" + nombre if espacio else nombre


def definiciones(texto):
    """Names a source defines at the start of a line (free functions and
    Class::member, with their namespace), which is how this tree lays out
    its definitions; file-local ones are left out."""
    nombres = set()
    for espacio, linea in lineas_de_espacio(texto):
        if not linea or linea[0] in " \t" or linea.startswith(NO_DEFINICION):
            continue
        limpia = linea.rstrip()
        if limpia.endswith(";") and "{" not in limpia:
            continue
        m = DEFINICION_RE.search(limpia)
        if m and "=" not in limpia[:m.start()] and "<" not in limpia[m.start() - 1:m.start()]:
            nombres.add(calificado(espacio, m.group(1)))
    return nombres


def declaraciones(texto):
    """Functions and classes a header declares at namespace scope."""
    funciones, clases = set(), set()
    for espacio, linea in lineas_de_espacio(texto):
        m = CLASE_RE.search(linea)
        if m:
            clases.add(calificado(espacio, m.group(1)))
            continue
        if linea.lstrip().startswith(("#", "using ", "typedef ", "return")):
            continue
        m = DEFINICION_RE.search(linea)
        if m and "=" not in linea[:m.start()] and m.group(1) not in PALABRAS:
            funciones.add(calificado(espacio, m.group(1)))
    return funciones, clases


PALABRAS = {"void", "if", "for", "while", "switch", "return", "sizeof", "alignof", "decltype",
            "static_assert", "noexcept", "operator", "explicit", "template", "typename"}


def aristas_de_llamada(raiz, archivos, includes):
    """unit A -> unit B when A includes a header H and calls by name a
    function that H declares and a source of B (not H's own) defines: the
    headers that several sources implement hide those calls from the
    include graph."""
    textos = {}
    for f in archivos:
        with open(os.path.join(raiz, f), encoding="utf-8", errors="replace") as h:
            textos[f] = sin_comentarios(h.read())
    declara, clases = {}, {}
    for f in archivos:
        if f.endswith(CABECERAS):
            declara[f], clases[f] = declaraciones(textos[f])
    define = {f: definiciones(textos[f]) for f in archivos if not f.endswith(CABECERAS)}
    usa = {f: set(re.findall(r"\w+", textos[f])) for f in archivos}
    incluye = collections.defaultdict(set)
    for f, num, escrito, destino in includes:
        if destino and not destino.startswith("(fuera) ") and destino.endswith(CABECERAS):
            incluye[f].add(destino)
    # header -> [(source, name the caller must use)]; a definition belongs to
    # the source's own header when that one declares it.
    implementa = collections.defaultdict(list)
    for c, nombres in define.items():
        propia = [h for h in incluye[c] if unidad_de(h) == unidad_de(c)]
        for n in nombres:
            if n.split("::")[-1] in PALABRAS:
                continue
            duenos = []
            for h in incluye[c]:
                partes = n.split("::")
                # Class::member (maybe inside a namespace): the class's header.
                for corte in range(len(partes) - 1, 0, -1):
                    clase = "::".join(partes[:corte])
                    if clase in clases[h] or clase.split("::")[-1] in clases[h]:
                        miembro = partes[corte].lstrip("~")
                        duenos.append((h, partes[corte - 1] if miembro == partes[corte - 1]
                                       else miembro))
                        break
                else:
                    if n in declara[h]:
                        duenos.append((h, partes[-1]))
            suyos = [d for d in duenos if d[0] in propia]
            for h, nombre in suyos or duenos:
                implementa[h].append((c, nombre))
    aristas = set()
    via = {}
    for f in archivos:
        a = unidad_de(f)
        for h in incluye[f]:
            for c, nombre in implementa.get(h, ()):
                b = unidad_de(c)
                if b in (a, unidad_de(h)) or nombre not in usa[f]:
                    continue
                if (a, b) not in aristas:
                    aristas.add((a, b))
                    via[(a, b)] = "%s calls %s (%s, defined in %s)" % (f, nombre, h, c)
    return aristas, via


def informe_circulo(raiz, archivos, includes, carpeta, detalle, llamadas):
    unidades = collections.defaultdict(list)
    for f in archivos:
        unidades[unidad_de(f)].append(f)
    aristas = collections.defaultdict(set)
    via = collections.defaultdict(list)
    for f, num, escrito, destino in includes:
        if destino is None or destino.startswith("(fuera) "):
            continue
        a, b = unidad_de(f), unidad_de(destino)
        if a != b:
            aristas[a].add(b)
            via[(a, b)].append("%s:%d" % (f, num))
    if llamadas:
        pares, por_que = aristas_de_llamada(raiz, archivos, includes)
        for a, b in pares:
            if b not in aristas[a]:
                aristas[a].add(b)
                via[(a, b)].append(por_que[(a, b)])
    componentes = tarjan(sorted(unidades), aristas)
    grandes = sorted((c for c in componentes if len(c) > 1), key=lambda c: (-len(c), c))
    seccion("Circles of units that include %seach other: %d" % (
        "or call " if llamadas else "", len(grandes)))
    if not grandes:
        print("  none")
        return 0, 0
    print("  sizes (units): %s" % ", ".join(str(len(c)) for c in grandes))
    mayor = grandes[0]
    n_archivos = sum(len(unidades[u]) for u in mayor)
    seccion("Largest circle: %d units, %d files" % (len(mayor), n_archivos))
    por_carpeta = collections.defaultdict(list)
    for u in mayor:
        por_carpeta[carpeta[unidades[u][0]]].append(u)
    for c in sorted(por_carpeta):
        miembros = por_carpeta[c]
        print("  %s (%d units, %d files):" % (c, len(miembros),
                                                sum(len(unidades[u]) for u in miembros)))
        print("      " + " ".join(sorted(os.path.basename(u) if u.count("/") == 1 else
                                         u.split("/", 1)[1] for u in miembros)))
    if detalle:
        dentro = set(mayor)
        seccion("Includes inside the largest circle")
        for a in mayor:
            for b in sorted(aristas[a]):
                if b in dentro:
                    print("  %s -> %s  (%s)" % (a, b, ", ".join(via[(a, b)])))
    return len(mayor), n_archivos


def informe_carpetas(includes, carpeta):
    peso = collections.Counter()
    for f, num, escrito, destino in includes:
        if destino is None or destino.startswith("(fuera) "):
            continue
        a, b = carpeta[f], carpeta[destino]
        if a != b:
            peso[(a, b)] += 1
    nodos = sorted(set(carpeta.values()))
    orden = orden_minimo(nodos, peso)
    pos = {v: i for i, v in enumerate(orden)}
    piso = pisos_por_camino(orden, peso)
    flechas = sorted(((a, b) for (a, b) in peso if pos[a] < pos[b]),
                     key=lambda k: (-peso[k], k))
    n_pisos = max(piso.values()) + 1 if piso else 0
    seccion("Folder graph: %d folders stack on %d floors with %d arrows (%d includes) "
            "running up" % (len(nodos), n_pisos, len(flechas), sum(peso[k] for k in flechas)))
    for p in range(n_pisos - 1, -1, -1):
        print("  floor %d: %s" % (p, ", ".join(v for v in orden if piso[v] == p)))
    if flechas:
        print("  arrows running up (includes):")
        for a, b in flechas:
            print("      %s (floor %d) -> %s (floor %d): %d" % (a, piso[a], b, piso[b], peso[(a, b)]))
    return len(nodos), n_pisos, len(flechas)


def bibliotecas_propias(raiz, separadas, con_tests):
    """Library name -> folder of the CMakeLists that defines it."""
    fuera = set() if con_tests else FUERA_POR_DEFECTO
    propias = {}
    for rel, texto in listas_cmake(raiz):
        if rel == "." or rel.split("/")[0] in fuera or rel.split("/")[0] == "cmake":
            continue
        for m in re.finditer(r"\badd_library\s*\(\s*([A-Za-z0-9_.+-]+)", texto):
            propias[m.group(1)] = carpeta_de(rel.replace(os.sep, "/") + "/x", separadas)
    return propias


def grafo_cmake(raiz, directorio):
    """The graph file `cmake --graphviz` wrote: DIR itself when it is a file,
    DIR/capas.dot when present, else made there now."""
    if os.path.isfile(directorio):
        return directorio
    dot = os.path.join(directorio, "capas.dot")
    if os.path.isfile(dot):
        return dot
    if os.path.isfile(os.path.join(directorio, "CMakeCache.txt")):
        orden = ["cmake", "--graphviz=" + dot, directorio]
    else:
        orden = ["cmake", "-S", raiz, "-B", directorio, "--graphviz=" + dot]
    print("running: " + " ".join(orden), file=sys.stderr)
    r = subprocess.run(orden, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0 or not os.path.isfile(dot):
        sys.exit("cmake --graphviz failed:\n" + r.stderr)
    return dot


def informe_cmake(raiz, directorio, rango, tope, separadas, con_tests):
    dot = grafo_cmake(raiz, directorio)
    etiqueta = {}
    aristas = set()
    with open(dot, encoding="utf-8", errors="replace") as h:
        for linea in h:
            m = re.match(r'\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]*)"', linea)
            if m:
                etiqueta[m.group(1)] = m.group(2)
                continue
            m = re.match(r'\s*"(node\d+)"\s*->\s*"(node\d+)"', linea)
            if m:
                aristas.add((m.group(1), m.group(2)))
    propias = bibliotecas_propias(raiz, separadas, con_tests)

    def r(c):
        return rango.get(c, tope)

    filas = []
    for a, b in aristas:
        la, lb = etiqueta.get(a), etiqueta.get(b)
        if la in propias and lb in propias:
            filas.append((la, lb))
    filas.sort(key=lambda e: (r(propias[e[0]]), e))
    hacia_arriba = [e for e in filas if r(propias[e[0]]) < r(propias[e[1]])]
    seccion("CMake library graph (%s): %d edges between own libraries, %d point up" % (
        os.path.relpath(dot), len(filas), len(hacia_arriba)))
    for la, lb in filas:
        fa, fb = propias[la], propias[lb]
        marca = "UP  " if r(fa) < r(fb) else "    "
        print("  %s%s (%s) -> %s (%s)" % (marca, la, fa, lb, fb))
    return len(hacia_arriba)


def main(argv=None):
    p = argparse.ArgumentParser(description="Layers of the source folders, measured from the includes.")
    p.add_argument("--raiz", default=os.path.normpath(os.path.join(os.path.dirname(
        os.path.abspath(__file__)), "..")), help="the source tree (default: this script's tree)")
    p.add_argument("--orden", default=ORDEN_POR_DEFECTO,
                   help="floors from the bottom up, comma-separated; '+' joins folders of one floor")
    p.add_argument("--separar", default="",
                   help="sub-folders that count as folders of their own, comma-separated")
    p.add_argument("--tests", action="store_true", help="also read tests/, bench/ and tools/")
    p.add_argument("--detalle", action="store_true", help="list the includes inside the largest circle")
    p.add_argument("--solo-includes", action="store_true",
                   help="circles from the includes alone, without the calls into other sources")
    p.add_argument("--breve", action="store_true", help="count the upward includes without listing them")
    p.add_argument("--cmake", metavar="DIR", help="build folder (or graph file) of cmake --graphviz")
    p.add_argument("--estricto", action="store_true",
                   help="exit with status 1 when an include (or a library link) runs up")
    a = p.parse_args(argv)

    raiz = os.path.abspath(a.raiz)
    separadas = {s.strip().strip("/") for s in a.separar.split(",") if s.strip()}
    pisos, rango = leer_orden(a.orden)
    archivos = leer_fuentes(raiz, a.tests)
    if not archivos:
        sys.exit("no .h/.cpp files under " + raiz)
    carpeta = {f: carpeta_de(f, separadas) for f in archivos}
    inclusion = carpetas_de_inclusion(raiz)
    includes = leer_includes(raiz, archivos, inclusion)

    print("tree %s: %d files, %d includes of the tree's files; include folders: %s" % (
        raiz, len(archivos),
        sum(1 for i in includes if i[3] and not i[3].startswith("(fuera) ")),
        ", ".join(os.path.relpath(d, raiz) for d in inclusion) or "(none)"))
    arriba = informe_includes(archivos, includes, carpeta, rango, pisos, a.breve)
    unidades, n_archivos = informe_circulo(raiz, archivos, includes, carpeta, a.detalle,
                                           not a.solo_includes)
    n_carpetas, n_pisos, n_flechas = informe_carpetas(includes, carpeta)
    resumen = ("upward includes %d; largest circle %d units (%d files); "
               "%d folders on %d floors, %d arrows up" % (
                   arriba, unidades, n_archivos, n_carpetas, n_pisos, n_flechas))
    enlaces_arriba = 0
    if a.cmake:
        enlaces_arriba = informe_cmake(raiz, a.cmake, rango, len(pisos), separadas, a.tests)
        resumen += "; cmake edges up %d" % enlaces_arriba
    seccion("Summary")
    print("  " + resumen)
    return 1 if a.estricto and (arriba or enlaces_arriba) else 0


if __name__ == "__main__":
    sys.exit(main())
