#!/usr/bin/python3
"""Writes resources/eureka.wav: the short chime the generator plays when a
run ends. Two rising notes with a soft attack and decay, 22050 Hz mono."""
import math
import os
import struct
import wave

TASA = 22050


def nota(frecuencia, segundos, volumen=0.35):
    n = int(TASA * segundos)
    muestras = []
    for i in range(n):
        t = i / TASA
        envolvente = min(1.0, t / 0.01) * math.exp(-5.0 * t / segundos)
        valor = math.sin(2 * math.pi * frecuencia * t) + 0.3 * math.sin(4 * math.pi * frecuencia * t)
        muestras.append(volumen * envolvente * valor / 1.3)
    return muestras


def main():
    muestras = nota(784.0, 0.12) + nota(1175.0, 0.25)
    destino = os.path.join(os.path.dirname(__file__), "..", "resources", "eureka.wav")
    with wave.open(destino, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(TASA)
        w.writeframes(b"".join(struct.pack("<h", int(m * 32767)) for m in muestras))


if __name__ == "__main__":
    main()
