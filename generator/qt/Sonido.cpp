/*
 * Plays the closing sound by handing the WAV file to an external player process and blocking until
 * it ends or runs out of time. The play goes through a replaceable function object, and a missing
 * file or player is passed over silently.
 */
#include "generator/qt/Sonido.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include "platform/files/Archivos.h"
#include "storage/Principal.h"
#include "storage/modulo.h"

namespace {

void Reproducir(const std::filesystem::path& wav) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(wav, ec)) return;
  for (const char* programa : {"pw-play", "paplay", "aplay"}) {
    const QString ruta = QStandardPaths::findExecutable(QString::fromLatin1(programa));
    if (ruta.isEmpty()) continue;
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QStringList args;
    if (QString::fromLatin1(programa) == QStringLiteral("aplay")) args << QStringLiteral("-q");
    args << QString::fromStdString(wav.string());
    p.start(ruta, args);
    // A player that cannot start or finds no device just ends; a hung one
    // is not waited for past a few seconds.
    if (!p.waitForStarted(2000)) continue;
    // Five seconds is the limit for one play; after a kill the second wait lets the process end
    // before its QProcess is destroyed. A player that started ends the search, even if it failed.
    if (!p.waitForFinished(5000)) p.kill();
    p.waitForFinished(1000);
    return;
  }
}

}  // namespace

std::function<void(const std::filesystem::path&)> ReproducirSonido = Reproducir;

void SonidoFin() {
  if (!ReproducirSonido) return;
  const std::filesystem::path dir = DataMod ? DataMod->DirPrograma() : DirPrograma;
  const std::filesystem::path wav = plat::BuscarArchivo(dir, "eureka.wav");
  ReproducirSonido(wav);
  ReproducirSonido(wav);
}
