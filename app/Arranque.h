#pragma once
// The start-up's steps around the main window: the program folder prepared
// and taken for this copy before the window is made, and what was missing
// or damaged in it told once the window speaks the user's language. The
// program runs them (app/main.cpp) and so do the tests of its start.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/Mensajes.h"
#include "platform/files/Archivos.h"
#include "platform/files/Bloqueo.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/CarpetaPrograma.h"
#include "storage/Configuracion.h"

struct TArranque {
  bool nueva = false;  // the folder was empty or missing: a first start
  TRepuestos repuestos;
  std::unique_ptr<plat::TBloqueoCarpeta> bloqueo;
};

// The language the folder's settings name, for a message shown before the
// main window opens it. The settings file is only read: another copy may
// own the folder.
inline void AbrirIdiomaDeCarpeta(const std::filesystem::path& dir) {
  std::string datos;
  if (!plat::LeerArchivo(RutaConfiguracion(CONFIG_GLOBAL, dir, {}), datos)) return;
  if (!LeerImagenConfiguracion(CONFIG_GLOBAL, datos)) return;
  AbrirIdioma(plat::BuscarArchivo(dir, std::string(plat::TextoCampo(NombreIdioma)) + ".IDI"));
  CargarTitulosMensaje();
}

// Makes the program folder `dir` when missing, takes it for this copy and
// puts back what it lacks: the installation's files, the reference tables
// and templates, a sound Morbelan.ini; what the writes of a copy that
// ended half-way left, and noted, is finished or taken away. False, the
// user told why, when the program cannot go on: the folder cannot be made
// or filled (it is left as it was), or another copy of the program is
// using it (that copy's folder is left as it is).
inline bool PrepararArranque(const std::filesystem::path& dir, TArranque& a) {
  a.nueva = CarpetaVacia(dir);
  plat::TFalloPreparar fallo;
  if (!plat::PrepararDirPrograma(dir, nullptr, &a.repuestos.copiados, &fallo)) {
    // In the user's language when the folder had one.
    AbrirIdiomaDeCarpeta(dir);
    Mensaje(TextoCarpetaNoPreparada(dir, fallo), "Morbelan", plat::MB_OK | plat::MB_ICONSTOP);
    CerrarIdioma();
    return false;
  }
  a.bloqueo = std::make_unique<plat::TBloqueoCarpeta>(dir);
  if (a.bloqueo->estado() == plat::TBloqueoCarpeta::Estado::Ocupado) {
    AbrirIdiomaDeCarpeta(dir);
    Mensaje(TextoCarpetaOcupada(dir, a.bloqueo->Titular()), "Morbelan", plat::MB_OK | plat::MB_ICONSTOP);
    CerrarIdioma();
    a.bloqueo.reset();
    return false;
  }
  // What writes of a copy that ended half-way left, wherever they were,
  // as the record of writes in the folder (this copy's now) names them;
  // then this copy notes its own there.
  const std::filesystem::path registro = plat::BuscarArchivo(dir, "Morbelan.escrituras");
  plat::RecuperarEscrituras(registro);
  plat::AnotarEscriturasEn(registro);
  // What cannot be made now is said with the working tables, in the window.
  CompletarCarpetaPrograma(dir, a.repuestos);
  RevisarIniPrograma(dir, a.repuestos);
  return true;
}

// Once the main window speaks the user's language: what was missing or
// damaged in the folder and has been put back, in one message. A first
// start makes everything and says nothing.
inline void AvisarRepuestos(const std::filesystem::path& dir, const TArranque& a) {
  if (a.nueva) return;
  const std::string texto = TextoRepuestos(dir, a.repuestos);
  if (!texto.empty()) Mensaje(texto, TitulosMensaje[2], plat::MB_OK | plat::MB_ICONINFORMATION);
}
