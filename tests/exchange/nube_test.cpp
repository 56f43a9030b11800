// The cloud store: the list answer, the names, and saving, opening and
// deleting against loopback servers.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "exchange/Nube.h"
#include "platform/files/Archivos.h"
#include "platform/ini/Ini.h"
#include "platform/text/Texto.h"
#include "platform/net/Zip.h"
#include "storage/AjusteSemana.h"
#include "storage/Archivo.h"
#include "tests/Servidores.h"
#include "tests/exchange/Escuela.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_nube {

namespace {

using prueba::ProgramaConEscuela;
using prueba::Leer;
namespace fs = std::filesystem;

std::string Entrada(const std::string& fecha, const std::string& ruta) {
  return fecha + " --- " + ruta + "<br />";
}

std::vector<std::string> Nombres(const std::vector<TArchivoNube>& l) {
  std::vector<std::string> r;
  for (const auto& a : l) r.push_back(a.nombre);
  return r;
}

TEST(NubeLista, RespuestasDeTodosLosTamanos) {
  EXPECT_TRUE(AnalizarListaNube("").empty());
  EXPECT_TRUE(AnalizarListaNube("LISTA_NUBE").empty());  // shorter than 11 characters
  const std::vector<TArchivoNube> una =
      AnalizarListaNube("LISTA_NUBE" + Entrada("2024-01-31 10:20:30", "/nube/41/horario_a.zip"));
  ASSERT_EQ(una.size(), 1u);
  EXPECT_EQ(una[0].nombre, "horario_a");
  EXPECT_EQ(una[0].fecha, "2024-01-31 10:20:30");
  // A character below "0" ends the list.
  EXPECT_EQ(AnalizarListaNube("LISTA_NUBE" + Entrada("2024-01-31 10:20:30", "a.zip") + "\n" +
                              Entrada("2024-01-31 10:20:30", "b.zip"))
                .size(),
            1u);
  // Full: 20 entries and no more.
  std::string llena = "LISTA_NUBE";
  for (int i = 0; i < 21; ++i) llena += Entrada("2024-01-31 10:20:30", "h" + std::to_string(i) + ".zip");
  const auto l20 = AnalizarListaNube(llena);
  ASSERT_EQ(l20.size(), 20u);
  EXPECT_EQ(l20[19].nombre, "h19");
  // An entry without "<br", or cut short by the end of the answer, ends it.
  EXPECT_EQ(Nombres(AnalizarListaNube("LISTA_NUBE" + Entrada("2024-01-31 10:20:30", "a.zip") +
                                      "2024-01-31 10:20:30 --- b.zip")),
            std::vector<std::string>{"a"});
  EXPECT_EQ(Nombres(AnalizarListaNube("LISTA_NUBE" + Entrada("2024-01-31 10:20:30", "a.zip") + "2024-01")),
            std::vector<std::string>{"a"});
  // Over 10,240 bytes: long paths, each cut to 259 characters, the list
  // read from its start to its end and not beyond.
  std::string larga = "LISTA_NUBE";
  for (int i = 0; i < 20; ++i)
    larga += Entrada("2024-01-31 10:20:30", "/" + std::string(600, 'c') + "/x" + std::to_string(i) + ".zip");
  ASSERT_GT(larga.size(), 10240u);
  const auto ll = AnalizarListaNube(larga);
  ASSERT_EQ(ll.size(), 20u);
  EXPECT_EQ(ll[0].nombre, std::string(258, 'c'));  // the path's first 259 characters
  const std::string exacta = larga.substr(0, larga.size() - 3);  // the last "<br />" cut
  EXPECT_EQ(AnalizarListaNube(exacta).size(), 20u);
}

TEST(NubeLista, NombresYPeticiones) {
  const std::pair<std::string, std::string> casos[] = {
      {"Horario Final \xD1", "horario_final_n"},
      {"Horario Final \xD1.dat", "horario_final_n"},
      {"a\\b\\Centro", "centro"},
      {"..", ""},
      {"", ""},
  };
  for (const auto& [e, s] : casos) EXPECT_EQ(NombreNube(e), s) << e;
  // A typed path never leads out of the store's folder.
  for (const char* e : {"../../etc/passwd", "..", "/x/../..", "a/../../b"}) {
    const std::string n = NombreNube(e);
    EXPECT_EQ(n.find_first_of("/\\"), std::string::npos) << e;
    EXPECT_TRUE(n != ".." && n != ".") << e;
  }
  EXPECT_EQ(PeticionNube("lista_nube.php", ""), "/vqt19/nube/lista_nube.php?cod_centro=");
  EXPECT_EQ(PeticionNube("sube.php", "41", "h a.zip"), "/vqt19/nube/sube.php?cod_centro=41&fichero=h%20a.zip");
}

class NubeServidores : public ProgramaConEscuela {
 protected:
  servidores::TServidor ftp{"ftp", tmp.ruta() / "srv-ftp", "nube_user01", "nube_clave_0001"};
  servidores::TServidor web{"http", tmp.ruta() / "srv-web", "servicio_user1", "servicio_clave",
                            {"--ftp", (tmp.ruta() / "srv-ftp").string()}};
  fs::path prog;
  void SetUp() override {
    ProgramaConEscuela::SetUp();
    prog = dir / "programa";
    fs::create_directories(prog);
    escuela::Asig("MAT");
    escuela::Prof("P1");
    escuela::Grupo("1A");
  }
  TDestinoNube Destino() {
    return {"41", {web.Url("http"), "servicio_user1", "servicio_clave", ""},
            {ftp.Url("ftp"), "nube_user01", "nube_clave_0001", ""}};
  }
  std::string Peticiones() { return Leer(tmp.ruta() / "srv-web" / "peticiones.txt"); }
};

TEST_F(NubeServidores, SalvarListarAbrirYBorrar) {
  ASSERT_TRUE(ftp.Listo() && web.Listo());
  ArchivoDatos = (dir / "mio.dat").string();
  DatosModificados = 1;
  const std::string n = NombreNube("Horario Final \xD1");
  TResultadoNube r = SalvarEnNube(prog, Destino(), n);
  ASSERT_TRUE(r.ok) << r.mensaje;
  const fs::path zip = tmp.ruta() / "srv-ftp" / "horario_final_n.zip";
  ASSERT_TRUE(fs::exists(zip));
  std::vector<std::string> entradas;
  ASSERT_TRUE(plat::zip::ListarZip(zip, entradas));
  EXPECT_EQ(entradas, (std::vector<std::string>{"horario_final_n.dat", "horario_final_n.cfg"}));
  // unzip -l agrees.
  const std::string orden = "unzip -l '" + zip.string() + "' | grep -c 'horario_final_n\\.\\(dat\\|cfg\\)$'";
  FILE* f = ::popen(orden.c_str(), "r");
  char b[16] = {};
  ASSERT_TRUE(f && std::fgets(b, sizeof b, f));
  ::pclose(f);
  EXPECT_EQ(std::string(b), "2\n");
  // The user's own file is untouched and still to be saved.
  EXPECT_EQ(ArchivoDatos, (dir / "mio.dat").string());
  EXPECT_EQ(DatosModificados, 1);
  EXPECT_FALSE(fs::exists(dir / "mio.dat"));
  EXPECT_NE(Peticiones().find("/vqt19/nube/sube.php\tcod_centro=41&fichero=horario_final_n.zip\tAgente"),
            std::string::npos);

  std::vector<TArchivoNube> lista;
  ASSERT_TRUE(ListarNube(Destino(), lista).ok);
  EXPECT_EQ(Nombres(lista), std::vector<std::string>{"horario_final_n"});
  EXPECT_EQ(NumArchivosNube, 1);

  // Open: a reader that refuses keeps the server's copy.
  fs::path abierto;
  r = AbrirDeNube(prog, Destino(), n, [&](const fs::path& p) {
    abierto = p;
    return false;
  });
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(abierto, prog / "nube" / "horario_final_n.dat");
  EXPECT_TRUE(fs::exists(zip));
  EXPECT_TRUE(fs::exists(prog / "nube" / "horario_final_n.cfg"));
  // A reader that read it: the copy leaves the store.
  r = AbrirDeNube(prog, Destino(), n, [&](const fs::path& p) { return CargarArchivoDatos(p).fallo == FalloArchivo::Ninguno; });
  ASSERT_TRUE(r.ok) << r.mensaje;
  EXPECT_FALSE(fs::exists(zip));
  EXPECT_NE(Peticiones().find("/vqt19/nube/baja.php\tcod_centro=41&fichero=horario_final_n.zip"),
            std::string::npos);

  // Delete through the service.
  ASSERT_TRUE(SalvarEnNube(prog, Destino(), "otro").ok);
  ASSERT_TRUE(fs::exists(tmp.ruta() / "srv-ftp" / "otro.zip"));
  ASSERT_TRUE(BorrarDeNube(prog, Destino(), NombreNube("Otro")).ok);
  EXPECT_FALSE(fs::exists(tmp.ruta() / "srv-ftp" / "otro.zip"));
}

TEST_F(NubeServidores, ArchivosHostilesYFallos) {
  ASSERT_TRUE(ftp.Listo() && web.Listo());
  // An archive on the server with an entry leading out of the folder.
  const std::string hacer = servidores::Python() + " -c \"import zipfile; z=zipfile.ZipFile('" +
                            (tmp.ruta() / "srv-ftp" / "malo.zip").string() +
                            "','w'); z.writestr('malo.dat','d'); z.writestr('malo.cfg','c'); "
                            "z.writestr('../../fuera.txt','x'); z.close()\"";
  ASSERT_EQ(std::system(hacer.c_str()), 0);
  bool llamado = false;
  TResultadoNube r = AbrirDeNube(prog, Destino(), "malo", [&](const fs::path&) { return llamado = true; });
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.mensaje.empty());
  EXPECT_FALSE(llamado);
  EXPECT_TRUE(fs::exists(tmp.ruta() / "srv-ftp" / "malo.zip"));
  EXPECT_FALSE(fs::exists(prog / "nube" / "malo.dat"));
  EXPECT_FALSE(fs::exists(prog / "fuera.txt"));
  // A file the store does not have.
  r = AbrirDeNube(prog, Destino(), "nada", [&](const fs::path&) { return llamado = true; });
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(llamado);
  // A failed upload is reported and the service is not told.
  TDestinoNube d = Destino();
  d.ftp.clave = "mala";
  r = SalvarEnNube(prog, d, "h");
  EXPECT_FALSE(r.ok);
  // What failed, and what the store holds: nothing of it.
  EXPECT_EQ(r.mensaje,
            "No se ha podido subir el horario a la nube.\n"
            "El servidor 127.0.0.1 no acepta el usuario o la contrase\xF1" "a.\n"
            "Respuesta del servidor: 530 Authentication failed.\n"
            "La nube no ha recibido nada; el horario h que ten\xED" "a antes, si lo ten\xED" "a, sigue como estaba.");
  EXPECT_EQ(Peticiones().find("sube.php"), std::string::npos);
  EXPECT_FALSE(fs::exists(tmp.ruta() / "srv-ftp" / "h.zip"));
  // A service that refuses: the list fails and says so.
  d = Destino();
  d.web.clave = "mala";
  std::vector<TArchivoNube> lista;
  NumArchivosNube = 7;
  r = ListarNube(d, lista);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.mensaje.find("No se puede conectar con la nube"), std::string::npos);
  EXPECT_EQ(NumArchivosNube, 7);  // the last list read still counts
  // The centre code goes out even when empty.
  d = Destino();
  d.centro = "";
  ASSERT_TRUE(ListarNube(d, lista).ok);
  EXPECT_NE(Peticiones().find("/vqt19/nube/lista_nube.php\tcod_centro=\t"), std::string::npos);
}

TEST_F(NubeServidores, UnArchivoQueSeExpandeDemasiadoNoSeAbre) {
  ASSERT_TRUE(ftp.Listo() && web.Listo());
  // The largest timetable file the program can write, and an entry of 1 GiB
  // of zeros in about 1 MB that goes far beyond it.
  EXPECT_GT(TamanoMaximoHorario(), std::uint64_t{12} << 20);
  EXPECT_LT(TamanoMaximoHorario(), std::uint64_t{1} << 30);
  const std::string hacer = servidores::Python() + " '" + MORBELAN_ZIPS_HOSTILES + "' bomba '" +
                            (tmp.ruta() / "srv-ftp" / "n.zip").string() + "' 1024";
  ASSERT_EQ(std::system(hacer.c_str()), 0);
  bool llamado = false;
  const TResultadoNube r = AbrirDeNube(prog, Destino(), "n", [&](const fs::path&) { return llamado = true; });
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.mensaje.rfind("El archivo de la nube no es v", 0), 0u) << r.mensaje;
  EXPECT_NE(r.mensaje.find("mayor que el mayor archivo de horario"), std::string::npos) << r.mensaje;
  EXPECT_FALSE(llamado);
  EXPECT_FALSE(fs::exists(prog / "nube" / "n.dat"));
  EXPECT_FALSE(fs::exists(prog / "nube" / "n.cfg"));
  // The refused download is not left behind.
  EXPECT_FALSE(fs::exists(prog / "nube" / "n.zip"));
  // The store keeps its copy.
  EXPECT_TRUE(fs::exists(tmp.ruta() / "srv-ftp" / "n.zip"));
}

// <nube>/n.dat is overwritten only while it is what the store holds (the
// archive last uploaded); once opened from the store it is the only copy,
// and whatever comes under its name keeps it as "n (copia).dat".
TEST_F(NubeServidores, LaUnicaCopiaDeLaCarpetaNoSePisa) {
  ASSERT_TRUE(ftp.Listo() && web.Listo());
  const fs::path nube = prog / "nube", copia = nube / "h (copia).dat";
  ArchivoDatos = (dir / "mio.dat").string();
  ASSERT_TRUE(SalvarEnNube(prog, Destino(), "h").ok);
  // Saved again: the folder held what the store holds, and is replaced.
  escuela::Prof("P2");
  TResultadoNube r = SalvarEnNube(prog, Destino(), "h");
  ASSERT_TRUE(r.ok) << r.mensaje;
  EXPECT_TRUE(r.apartado.empty());
  EXPECT_TRUE(r.aviso.empty()) << r.aviso;
  // Opened from the store: the folder now holds the only copy.
  r = AbrirDeNube(prog, Destino(), "h", [](const fs::path&) { return true; });
  ASSERT_TRUE(r.ok) << r.mensaje;
  EXPECT_FALSE(fs::exists(nube / "h.zip"));
  const std::string unica = Leer(nube / "h.dat");
  escuela::Prof("P3");
  r = SalvarEnNube(prog, Destino(), "h");
  ASSERT_TRUE(r.ok) << r.mensaje;
  EXPECT_EQ(r.apartado, copia);
  EXPECT_NE(r.aviso.find("h (copia).dat"), std::string::npos) << r.aviso;
  EXPECT_EQ(Leer(copia), unica);
  EXPECT_NE(Leer(nube / "h.dat"), unica);
  // A download the reader refuses puts the user's copy back under its name.
  fs::remove(nube / "h.zip");
  fs::rename(copia, nube / "h.dat");
  fs::rename(nube / "h (copia).cfg", nube / "h.cfg");
  r = AbrirDeNube(prog, Destino(), "h", [&](const fs::path& p) {
    EXPECT_TRUE(fs::exists(copia));
    return Leer(p) == unica;
  });
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(Leer(nube / "h.dat"), unica);
  EXPECT_FALSE(fs::exists(copia));
  EXPECT_FALSE(fs::exists(nube / "h.zip"));
  EXPECT_TRUE(fs::exists(tmp.ruta() / "srv-ftp" / "h.zip"));  // the store keeps it
}

// Opened from the store, the timetable's file is <nube>/h.dat: stored again,
// changed, it is written there as a save writes it. No copy is kept, and
// the program knows the file as its own write: nothing else wrote it,
// nothing is left to save. Another program writing it in between makes it
// the user's again, and it is kept.
TEST_F(NubeServidores, ElArchivoDelHorarioAbiertoSeGuardaComoAlSalvar) {
  ASSERT_TRUE(ftp.Listo() && web.Listo());
  const fs::path nube = prog / "nube";
  ArchivoDatos = (dir / "mio.dat").string();
  ASSERT_TRUE(SalvarEnNube(prog, Destino(), "h").ok);
  const auto abrir = [](const fs::path& p) { return LeerArchivoDatos(p.string()) == 1; };
  for (int vuelta = 1; vuelta <= 2; ++vuelta) {
    SCOPED_TRACE(vuelta);
    ASSERT_TRUE(AbrirDeNube(prog, Destino(), "h", abrir).ok);
    ASSERT_EQ(fs::path(ArchivoDatos), nube / "h.dat");
    escuela::Prof(("V" + std::to_string(vuelta)).c_str());
    DatosModificados = 1;
    const TResultadoNube r = SalvarEnNube(prog, Destino(), "h");
    ASSERT_TRUE(r.ok) << r.mensaje;
    EXPECT_TRUE(r.apartado.empty());
    EXPECT_TRUE(r.aviso.empty()) << r.aviso;
    EXPECT_FALSE(fs::exists(nube / "h (copia).dat"));
    EXPECT_TRUE(plat::zip::MismoContenido(tmp.ruta() / "srv-ftp" / "h.zip",
                                          {{"h.dat", nube / "h.dat"}, {"h.cfg", nube / "h.cfg"}}));
    EXPECT_FALSE(CambiadoEnDisco(ArchivoDatos));
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_EQ(ArchivoSalvado, ArchivoDatos);
  }
  // Opened, then written by another program: that file is kept aside.
  ASSERT_TRUE(AbrirDeNube(prog, Destino(), "h", abrir).ok);
  const std::string ajeno = Leer(nube / "h.dat") + "otro";
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  {
    std::ofstream f(nube / "h.dat", std::ios::binary | std::ios::trunc);
    f << ajeno;
  }
  const TResultadoNube r = SalvarEnNube(prog, Destino(), "h");
  ASSERT_TRUE(r.ok) << r.mensaje;
  EXPECT_EQ(r.apartado, nube / "h (copia).dat");
  EXPECT_EQ(Leer(nube / "h (copia).dat"), ajeno);
}

// The archive in <nube> says what the store holds. An upload that fails
// (the server gone, or cancelled) leaves the store's copy as it was, and
// so the archive: the next upload of another timetable under the name
// replaces both and keeps no copy.
TEST_F(NubeServidores, UnaSubidaFallidaDejaLoQueDiceQueGuardaLaNube) {
  ASSERT_TRUE(ftp.Listo() && web.Listo());
  const fs::path nube = prog / "nube", srv = tmp.ruta() / "srv-ftp";
  ArchivoDatos = (dir / "mio.dat").string();
  for (const bool cancelada : {false, true}) {
    SCOPED_TRACE(cancelada ? "cancelled" : "no server");
    escuela::Prof(cancelada ? "C1" : "S1");
    ASSERT_TRUE(SalvarEnNube(prog, Destino(), "h").ok);
    const std::string guardado = Leer(srv / "h.zip");
    ASSERT_EQ(Leer(nube / "h.zip"), guardado);
    escuela::Prof(cancelada ? "C2" : "S2");
    ASSERT_TRUE(PrepararSalvarNube(prog, "h").ok);
    TDestinoNube d = Destino();
    std::atomic<bool> cancelar{true};
    if (cancelada)
      d.ftp.cancelar = &cancelar;
    else
      d.ftp.url = "ftp://127.0.0.1:1";
    const TResultadoNube r = SubirANube(prog, d, "h");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.cancelado, cancelada);
    EXPECT_EQ(Leer(srv / "h.zip"), guardado);
    EXPECT_EQ(Leer(nube / "h.zip"), guardado);
    EXPECT_FALSE(fs::exists(nube / ".saliente" / "h.zip.nube"));
    // Another timetable stored under the name: nothing kept aside.
    escuela::Prof(cancelada ? "C3" : "S3");
    const TResultadoNube otro = SalvarEnNube(prog, Destino(), "h");
    ASSERT_TRUE(otro.ok) << otro.mensaje;
    EXPECT_TRUE(otro.apartado.empty());
    EXPECT_TRUE(otro.aviso.empty()) << otro.aviso;
    EXPECT_FALSE(fs::exists(nube / "h (copia).dat"));
  }
}

TEST_F(NubeServidores, UnaSubidaSinAvisoEsUnExitoConAviso) {
  ASSERT_TRUE(ftp.Listo());
  servidores::TServidor falla{"http", tmp.ruta() / "srv-falla", "servicio_user1", "servicio_clave",
                              {"--fallar", "sube.php"}};
  ASSERT_TRUE(falla.Listo());
  TDestinoNube d = Destino();
  d.web.url = falla.Url("http");
  const TResultadoNube r = SalvarEnNube(prog, d, "h");
  EXPECT_TRUE(r.ok) << r.mensaje;
  EXPECT_TRUE(r.mensaje.empty());
  EXPECT_NE(r.aviso.find("no ha respondido"), std::string::npos) << r.aviso;
  EXPECT_EQ(r.aviso.find("No se puede conectar"), std::string::npos) << r.aviso;
  EXPECT_TRUE(fs::exists(tmp.ruta() / "srv-ftp" / "h.zip"));
}

// The files a folder holds (not its folders), by name.
std::map<std::string, std::string> ArchivosEn(const fs::path& carpeta) {
  std::map<std::string, std::string> r;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(carpeta, ec))
    if (e.is_regular_file()) r[e.path().filename().string()] = Leer(e.path());
  return r;
}

// Every local step of the cloud store on a disk that fails as a full, a
// read-only or an unwritable one does, met at each point of each road:
// what fails says why, neither the program's nube folder nor the store
// loses anything, and the service hears of nothing that did not happen.
// What a full disk still allows (renaming, removing) goes through.
TEST_F(NubeServidores, UnDiscoQueFallaDiceQuePasaYNoPierdeNada) {
  ASSERT_TRUE(ftp.Listo() && web.Listo());
  const fs::path nube = prog / "nube", srv = tmp.ruta() / "srv-ftp";
  ArchivoDatos = (dir / "mio.dat").string();
  enum class Paso {
    Salvar,             // the whole save on the failing disk
    Subir,              // prepared first, then the upload on it
    SubirPropio,        // the same, n.dat of the folder being the user's own
    Abrir,              // the whole open
    AbrirOtraVez,       // the same, after an open that went well
    Colocar,            // downloaded first, then put into the folder on it
    Borrar,             // the deletion
  };
  const struct {
    const char* caso;
    Paso paso;
    int err;
    bool ok;
  } casos[] = {
      {"save, full", Paso::Salvar, ENOSPC, false},
      {"save, read-only", Paso::Salvar, EROFS, false},
      {"save, no permission", Paso::Salvar, EACCES, false},
      {"upload, full", Paso::Subir, ENOSPC, true},
      {"upload, read-only", Paso::Subir, EROFS, false},
      {"upload, no permission", Paso::Subir, EACCES, false},
      {"upload of the user's own copy, read-only", Paso::SubirPropio, EROFS, true},
      {"open, full", Paso::Abrir, ENOSPC, false},
      {"open, read-only", Paso::Abrir, EROFS, false},
      {"open, no permission", Paso::Abrir, EACCES, false},
      {"open after an earlier one, full", Paso::AbrirOtraVez, ENOSPC, false},
      {"open after an earlier one, read-only", Paso::AbrirOtraVez, EROFS, false},
      {"open after an earlier one, no permission", Paso::AbrirOtraVez, EACCES, false},
      {"placing a download, full", Paso::Colocar, ENOSPC, true},
      {"placing a download, read-only", Paso::Colocar, EROFS, false},
      {"placing a download, no permission", Paso::Colocar, EACCES, false},
      {"delete, full", Paso::Borrar, ENOSPC, true},
      {"delete, read-only", Paso::Borrar, EROFS, false},
      {"delete, no permission", Paso::Borrar, EACCES, false},
  };
  int profes = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    fs::remove_all(nube);
    for (const auto& e : fs::directory_iterator(srv)) fs::remove_all(e.path());
    // The store holds "h", the folder its copy and the archive saying so.
    escuela::Prof(("Q" + std::to_string(++profes)).c_str());
    ASSERT_TRUE(SalvarEnNube(prog, Destino(), "h").ok);
    if (c.paso == Paso::SubirPropio) fs::remove(nube / "h.zip");
    if (c.paso == Paso::AbrirOtraVez) {
      // Opened and stored again: what the open used is still there.
      ASSERT_TRUE(AbrirDeNube(prog, Destino(), "h", [](const fs::path&) { return true; }).ok);
      ASSERT_TRUE(SalvarEnNube(prog, Destino(), "h").ok);
    }
    // What the folder, the store and the service hold before the road.
    escuela::Prof(("Q" + std::to_string(++profes)).c_str());
    TResultadoNube r{true, {}};
    if (c.paso == Paso::Subir || c.paso == Paso::SubirPropio) r = PrepararSalvarNube(prog, "h");
    if (c.paso == Paso::Colocar) r = BajarDeNube(prog, Destino(), "h");
    ASSERT_TRUE(r.ok) << r.mensaje;
    const auto nubeAntes = ArchivosEn(nube), srvAntes = ArchivosEn(srv);
    const std::string peticiones = Peticiones();
    {
      const plat::DiscoFallido disco(nube, c.err);
      switch (c.paso) {
        case Paso::Salvar: r = SalvarEnNube(prog, Destino(), "h"); break;
        case Paso::Subir:
        case Paso::SubirPropio: r = SubirANube(prog, Destino(), "h"); break;
        case Paso::Abrir:
        case Paso::AbrirOtraVez: r = AbrirDeNube(prog, Destino(), "h", [](const fs::path&) { return true; }); break;
        case Paso::Colocar: r = ColocarBajada(prog, "h"); break;
        case Paso::Borrar: r = BorrarDeNube(prog, Destino(), "h"); break;
      }
    }
    const std::string causa = plat::Utf8AWin1252(plat::CausaSistema(c.err));
    EXPECT_EQ(r.ok, c.ok) << r.mensaje;
    if (c.paso == Paso::SubirPropio) {
      // In the store, said; the folder kept as it was, nothing in it
      // saying the store holds its copy.
      EXPECT_NE(r.aviso.find("no se ha podido dejar su copia"), std::string::npos) << r.aviso;
      EXPECT_NE(r.aviso.find(causa), std::string::npos) << r.aviso;
      EXPECT_EQ(ArchivosEn(nube), nubeAntes);
      EXPECT_NE(Leer(srv / "h.zip"), srvAntes.at("h.zip"));
    } else if (!c.ok) {
      EXPECT_NE(r.mensaje.find(causa), std::string::npos) << r.mensaje;
      EXPECT_EQ(ArchivosEn(nube), nubeAntes);
      EXPECT_EQ(ArchivosEn(srv), srvAntes);
      // Nothing was asked that a failure here could make untrue.
      const std::string despues = Peticiones().substr(peticiones.size());
      for (const char* script : {"sube.php", "baja.php", "borra.php"})
        EXPECT_EQ(despues.find(script), std::string::npos) << script;
    } else if (c.paso == Paso::Borrar) {
      EXPECT_FALSE(fs::exists(srv / "h.zip"));
      EXPECT_FALSE(fs::exists(nube / "h.zip"));
    } else {
      // What a full disk allows was done: the folder holds what the store
      // sent or holds.
      EXPECT_TRUE(r.aviso.empty()) << r.aviso;
      EXPECT_TRUE(plat::zip::MismoContenido(srv / "h.zip", {{"h.dat", nube / "h.dat"}, {"h.cfg", nube / "h.cfg"}}));
    }
  }
}

// A timetable of the nube folder with a settings file under each case of
// its extension (n.CFG written by a save, n.cfg by an earlier fetch): the
// fetch, the reader and the save to the store all take the one settings
// file the reader takes, and leave one. A colleague's timetable fetched
// showed the user's old periods, and a fetch of the same bytes kept a
// "(copia).dat" without its settings file.
TEST_F(NubeServidores, UnHorarioTieneUnSoloArchivoDeConfiguracion) {
  ASSERT_TRUE(ftp.Listo() && web.Listo());
  const fs::path nube = prog / "nube";
  ArchivoDatos = (dir / "mio.dat").string();
  auto comienzo = [](const char* hora) {
    PeriodosPorDefecto();
    Franja(0, 0, "1", hora, "55");
  };
  auto viejo = [](const fs::path& p, int horas) {
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(horas));
  };
  // The user's own h: its timetable, the settings it was saved with (h.CFG,
  // the newest) and older ones beside them (h.cfg).
  auto propio = [&] {
    escuela::Prof("MIO");
    std::string error;
    ASSERT_TRUE(EscribirArchivoDatos(nube / "h.dat", &error)) << error;
    comienzo("06:50");
    ASSERT_TRUE(plat::EscribirArchivo(nube / "h.cfg", ImagenConfiguracion(CONFIG_DATOS)));
    comienzo("07:30");
    ASSERT_TRUE(plat::EscribirArchivo(nube / "h.CFG", ImagenConfiguracion(CONFIG_DATOS)));
    viejo(nube / "h.cfg", 2);
    viejo(nube / "h.CFG", 1);
    fs::remove(nube / "h.zip");
  };
  // The colleague's h in the store, its day from 09:10.
  comienzo("09:10");
  ASSERT_TRUE(SalvarEnNube(prog, Destino(), "h").ok);
  const std::string colega = Leer(nube / "h.dat"), colegaCfg = Leer(nube / "h.cfg");
  ASSERT_NO_FATAL_FAILURE(propio());
  const std::string mio = Leer(nube / "h.dat"), mioCfg = Leer(nube / "h.CFG");

  // A fetch on a disk that fails keeps both settings files as they were.
  for (int err : {EROFS, EACCES}) {
    SCOPED_TRACE(err);
    ASSERT_TRUE(BajarDeNube(prog, Destino(), "h").ok);
    const auto antes = ArchivosEn(nube);
    {
      const plat::DiscoFallido disco(nube, err);
      EXPECT_FALSE(ColocarBajada(prog, "h").ok);
    }
    EXPECT_EQ(ArchivosEn(nube), antes);
  }

  // Fetched and opened: the colleague's timetable with its own periods; the
  // user's kept as "h (copia)" with the settings it was read with.
  comienzo("10:00");
  TResultadoNube r = AbrirDeNube(prog, Destino(), "h", [](const fs::path& p) {
    const int32_t horas = LeerConfiguracionDeHorario(p.string());
    return CargarArchivoDatos(p).fallo == FalloArchivo::Ninguno && horas > 0;
  });
  ASSERT_TRUE(r.ok) << r.mensaje;
  EXPECT_STREQ(FranjasMarco[0][0].Inicio, "09:10");
  EXPECT_EQ(r.apartado, nube / "h (copia).dat");
  EXPECT_EQ(Leer(nube / "h (copia).dat"), mio);
  EXPECT_EQ(Leer(nube / "h (copia).cfg"), mioCfg);
  EXPECT_EQ(Leer(nube / "h.dat"), colega);
  EXPECT_EQ(plat::BuscarArchivos(nube, "h.cfg"), std::vector<fs::path>{nube / "h.cfg"});
  EXPECT_EQ(Leer(nube / "h.cfg"), colegaCfg);

  // The same bytes fetched again, their settings file named h.CFG here: the
  // same timetable, kept as it is, no copy made.
  ASSERT_TRUE(SalvarEnNube(prog, Destino(), "h").ok);
  fs::remove(nube / "h.zip");
  fs::rename(nube / "h.cfg", nube / "h.CFG");
  auto esperado = ArchivosEn(nube);
  ASSERT_EQ(esperado.count("h.CFG"), 1u);
  esperado["h.cfg"] = esperado["h.CFG"];
  esperado.erase("h.CFG");
  r = AbrirDeNube(prog, Destino(), "h", [](const fs::path&) { return true; });
  ASSERT_TRUE(r.ok) << r.mensaje;
  EXPECT_TRUE(r.apartado.empty());
  EXPECT_TRUE(r.aviso.empty()) << r.aviso;
  EXPECT_EQ(ArchivosEn(nube), esperado);

  // Saved to the store with an older settings file under the other case:
  // one settings file is left, the one stored.
  ASSERT_TRUE(plat::EscribirArchivo(nube / "h.CFG", mioCfg));
  viejo(nube / "h.CFG", 3);
  ASSERT_TRUE(SalvarEnNube(prog, Destino(), "h").ok);
  EXPECT_EQ(plat::BuscarArchivos(nube, "h.cfg"), std::vector<fs::path>{nube / "h.cfg"});
  EXPECT_TRUE(plat::zip::MismoContenido(tmp.ruta() / "srv-ftp" / "h.zip",
                                        {{"h.dat", nube / "h.dat"}, {"h.cfg", nube / "h.cfg"}}));
}

// The cloud's and the e-mail's own texts in every language the program
// ships: the delete question names the file, the port hint gives 587, and
// the accounts of a send that stopped have their words.
TEST(TextosRed, EnLosSeisIdiomas) {
  for (const char* idioma : {"catala", "euskera", "frances", "galego", "ingles", "valencia"}) {
    for (const char* extension : {".IDI", ".INI"}) {
      const fs::path ruta = fs::path(MORBELAN_RECURSOS) / (std::string(idioma) + extension);
      SCOPED_TRACE(ruta.string());
      ASSERT_TRUE(fs::exists(ruta));
      const plat::TIniFile ini(ruta, false);
      const std::string borrar = ini.ReadString("Otros", "SNubeBorrar", "");
      EXPECT_NE(borrar.find("%s"), std::string::npos) << borrar;
      EXPECT_EQ(borrar.find("%s"), borrar.rfind("%s")) << borrar;
      EXPECT_EQ(ini.ReadString("Otros", "SEstaSeguro", "-"), "-");
      const std::string puerto = ini.ReadString("EnviarEmail", "LTextoPuertoSMTP", "");
      EXPECT_NE(puerto.find("587"), std::string::npos) << puerto;
      EXPECT_EQ(puerto.find("110"), std::string::npos) << puerto;
      for (const char* clave : {"SCorreoGrupoEnviados", "SCorreoGrupoRechazados", "SCorreoGrupoSinConfirmar",
                                "SCorreoGrupoSinEnviar", "SVigilarmentoAvisoSinRespuesta"})
        EXPECT_FALSE(ini.ReadString("Otros", clave, "").empty()) << clave;
    }
  }
}

}  // namespace

}  // namespace prueba_nube
