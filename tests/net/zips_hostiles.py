#!/usr/bin/python3
"""Hostile zip archives for the unpacking tests, written byte by byte so that
their headers can lie.

  zips_hostiles.py declarado ARCHIVO  n.dat and n.cfg of a few bytes whose
                                      headers declare 2 GiB each
  zips_hostiles.py bomba ARCHIVO MiB  n.dat of MiB mebibytes of zeros (its
                                      true size declared), n.cfg small
  zips_hostiles.py mentira ARCHIVO MiB  as bomba, but n.dat declares 100 bytes
  zips_hostiles.py mayusculas ARCHIVO n.dat, N.DAT and n.cfg
  zips_hostiles.py muchas ARCHIVO N   n.dat, n.cfg, N empty entries and, last,
                                      N.DAT (ZIP64 end records past 65,535)
"""
import struct
import sys
import zlib


def deflate(datos):
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    return c.compress(datos) + c.flush()


def ceros(mib):
    """Raw deflate of `mib` MiB of zeros, made of one fully flushed MiB
    repeated (a full flush makes each piece independent of the one before)."""
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    mega = bytes(1 << 20)
    pieza = c.compress(mega) + c.flush(zlib.Z_FULL_FLUSH)
    crc = 0
    for _ in range(mib):
        crc = zlib.crc32(mega, crc)
    return pieza * mib + b"\x03\x00", crc, mib << 20


def escribir(archivo, entradas):
    """entradas: (name, compressed data, crc, declared size)."""
    cuerpo = []
    central = []
    largo = 0
    cabecera = struct.Struct("<IHHHHHIIIHH")
    directorio = struct.Struct("<IHHHHHHIIIHHHHHII")
    for nombre, datos, crc, tam in entradas:
        n = nombre.encode()
        local = cabecera.pack(0x04034B50, 20, 0, 8, 0, 0, crc, len(datos), tam, len(n), 0) + n + datos
        central.append(directorio.pack(0x02014B50, 20, 20, 0, 8, 0, 0, crc, len(datos), tam, len(n),
                                       0, 0, 0, 0, 0, largo) + n)
        cuerpo.append(local)
        largo += len(local)
    central = b"".join(central)
    cuenta = len(entradas)
    fin = b""
    if cuenta > 0xFFFF:
        # ZIP64: the counts in a record of their own, found through its locator.
        fin = struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, cuenta, cuenta, len(central),
                          largo)
        fin += struct.pack("<IIQI", 0x07064B50, 0, largo + len(central), 1)
        cuenta = 0xFFFF
    fin += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, cuenta, cuenta, len(central), largo, 0)
    with open(archivo, "wb") as f:
        f.write(b"".join(cuerpo) + central + fin)


def pequena(nombre, texto, declarado=None):
    d = texto.encode()
    return (nombre, deflate(d), zlib.crc32(d), len(d) if declarado is None else declarado)


def main():
    modo, archivo = sys.argv[1], sys.argv[2]
    if modo == "declarado":
        escribir(archivo, [pequena("n.dat", "horario", 1 << 31), pequena("n.cfg", "cfg", 1 << 31)])
    elif modo in ("bomba", "mentira"):
        datos, crc, tam = ceros(int(sys.argv[3]))
        escribir(archivo, [("n.dat", datos, crc, tam if modo == "bomba" else 100),
                           pequena("n.cfg", "cfg")])
    elif modo == "muchas":
        vacia = pequena("", "")
        relleno = [("relleno/%07d" % i, vacia[1], vacia[2], vacia[3]) for i in range(int(sys.argv[3]))]
        escribir(archivo, [pequena("n.dat", "uno"), pequena("n.cfg", "cfg")] + relleno +
                 [pequena("N.DAT", "otro")])
    elif modo == "mayusculas":
        escribir(archivo, [pequena("n.dat", "uno"), pequena("N.DAT", "otro"), pequena("n.cfg", "cfg")])


if __name__ == "__main__":
    main()
