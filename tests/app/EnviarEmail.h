#pragma once
// The e-mail form as the journeys fill it in against a loopback SMTP
// server: the teachers' addresses, the centre's account, the rows marked,
// and what the server stored.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "exchange/qt/EnviarEmailQt.h"
#include "platform/dbase/Tabla.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "tests/Esperas.h"
#include "tests/app/Teclado.h"

// The first `n` teachers with an address each, profeI@instituto.es, or
// `segundo` for the second when given, typed into the teachers' table of the
// program folder `prog`, which the form reads (opening the file again
// resets it from the timetable); their abbreviations, in UTF-8.
inline std::vector<std::string> ConDireccion(const std::filesystem::path& prog, int n,
                                             const std::string& segundo = {}) {
  plat::dbase::TTable t;
  t.DatabaseName = prog.string();
  t.TableName = "prof.dbf";
  t.Open();
  std::vector<std::string> abrevs;
  int i = 0;
  for (t.First(); !t.Eof() && i < n; t.Next(), ++i) {
    t.Edit();
    const std::string propia = "profe" + std::to_string(i) + "@instituto.es";
    t.FieldByName("EMAIL").SetAsString(i == 1 && !segundo.empty() ? segundo : propia);
    t.Post();
    abrevs.push_back(plat::Win1252AUtf8(t.FieldByName("ABREV").AsString()));
  }
  t.Close();
  return abrevs;
}

// The centre's account on the server at `puerto`, its password `clave`,
// typed into its tab.
inline void Cuenta(TFormEnviarEmail* f, int puerto, const QString& clave) {
  f->PageControl->setCurrentWidget(f->TSConfigEmail);
  Escribe(f->EdDireccionEmailCentro, QStringLiteral("jefatura@instituto.es"));
  Escribe(f->EdSMTPEmailCentro, QStringLiteral("127.0.0.1"));
  Escribe(f->EdPuertoSMTPEmailCentro, QString::number(puerto));
  Escribe(f->EdUsuarioEmailCentro, QStringLiteral("centro"));
  Escribe(f->EdPasswordEmailCentro, clave);
}

// Whether each of the first `n` teachers' rows is marked.
inline std::vector<bool> Marcas(TFormEnviarEmail* f, int n) {
  std::vector<bool> r;
  for (int fila = 0; fila < n; ++fila) r.push_back(f->wwDBGridProfes->item(fila, 1)->checkState() == Qt::Checked);
  return r;
}

// The recipients of the messages the server stored in `buzon`, in the
// order it took them.
inline std::vector<std::string> Recibidos(const std::filesystem::path& buzon) {
  std::vector<std::filesystem::path> sobres;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(buzon, ec))
    if (e.path().extension() == ".txt") sobres.push_back(e.path());
  std::sort(sobres.begin(), sobres.end());
  std::vector<std::string> r;
  for (const std::filesystem::path& s : sobres) {
    std::string t;
    plat::LeerArchivo(s, t);
    const std::size_t i = t.find("rcpt=") + 5;
    r.push_back(t.substr(i, t.find('\n', i) - i));
  }
  return r;
}

// "Enviar emails" from the menu item of the main window `v`; `paso` runs in
// the form once it shows, which is closed afterwards if it stayed. False
// when it never showed.
template <class Ventana>
bool EnElFormularioDeCorreo(Ventana& v, const std::function<void(TFormEnviarEmail*)>& paso) {
  QAction* a = v.Item("MEnviarEmail");
  if (!a || !a->isEnabled()) return false;
  bool hecho = false;
  const espera::TCuandoHaya formulario(
      [] { return FormEnviarEmail && FormEnviarEmail->isVisible(); },
      [&] {
        TFormEnviarEmail* f = FormEnviarEmail;
        paso(f);
        hecho = true;
        if (f->isVisible()) QTest::mouseClick(f->BCancelarProfes, Qt::LeftButton);
      },
      "the Enviar emails form");
  a->trigger();
  return hecho;
}
