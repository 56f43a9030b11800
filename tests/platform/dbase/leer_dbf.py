"""Independent reader for the engine's tests: prints a table as dbfread sees it.

One line per field (F|name|type|length|decimals), then one line per value
(R|row|name|value as JSON), in file order.
"""
import json
import sys

import dbfread

tabla = dbfread.DBF(sys.argv[1], load=True)
for f in tabla.fields:
    print("F|%s|%s|%d|%d" % (f.name, f.type, f.length, f.decimal_count))
for i, registro in enumerate(tabla.records):
    for nombre, valor in registro.items():
        if isinstance(valor, bytes):
            valor = valor.decode("cp1252")
        elif valor is not None and not isinstance(valor, (str, int, float, bool)):
            valor = str(valor)
        print("R|%d|%s|%s" % (i, nombre, json.dumps(valor, ensure_ascii=False)))
