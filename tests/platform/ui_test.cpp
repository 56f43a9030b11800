#include <gtest/gtest.h>

#include "platform/ui/Ui.h"
#include "platform/ui/UiSinPantalla.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_ui {

using namespace plat;

TEST(UiSinPantalla, AnswersFromScriptThenDefaults) {
  UiDePrueba u;
  // Replies are used in the order queued; once they run out, the default button answers.
  u.Responder(IDNO);
  u.Responder(IDCANCEL);
  EXPECT_EQ(ui().Mensaje("¿Guardar?", "Advertencia", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(ui().Mensaje("¿Guardar?", "Advertencia", MB_YESNOCANCEL | MB_ICONQUESTION), IDCANCEL);
  EXPECT_EQ(ui().Mensaje("¿Seguir?", "Advertencia", MB_YESNO | MB_ICONQUESTION), IDYES);
  EXPECT_EQ(ui().Mensaje("Hecho", "Información", MB_ICONINFORMATION), IDOK);
  ASSERT_EQ(u.mensajes.size(), 4u);
  EXPECT_EQ(u.mensajes[0].titulo, "Advertencia");
  // MB_YESNOCANCEL is 3 and MB_ICONQUESTION is 32.
  EXPECT_EQ(u.mensajes[0].flags, 35);
  EXPECT_EQ(u.mensajes[3].respuesta, 1);
}

// A question whose Yes loses something asks for its second button as the
// default one: the answer nobody chose is No (or Cancel).
TEST(UiSinPantalla, TheDefaultAnswerIsTheDefaultButton) {
  // The second button is No in both Yes/No forms and Cancel beside OK. With a single button the
  // flag has no effect.
  const struct {
    int flags, esperado;
  } casos[] = {
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_OK | MB_DEFBUTTON2, IDOK},
  };
  for (const auto& c : casos) {
    UiDePrueba u;
    EXPECT_EQ(ui().Mensaje("¿Borrar?", "Advertencia", c.flags), c.esperado) << c.flags;
  }
}

TEST(UiSinPantalla, RecordsStatusMeterCursorAndPump) {
  UiDePrueba u;
  ui().TextoEstado(0, " - Trabajando . . .");
  ui().TextoEstado(6, "x");
  ui().Medidor(3, 10);
  {
    // The wait cursor lasts as long as this object: the level is 1 inside the block and 0 after
    // it.
    CursorEspera c;
    EXPECT_EQ(u.nivelReloj, 1);
    ui().ProcesarMensajes();
  }
  ui().BotonesDeshacer(true, false);
  EXPECT_EQ(u.estado[0], " - Trabajando . . .");
  EXPECT_EQ(u.estado[6], "x");
  EXPECT_EQ(u.medidorPosicion, 3);
  EXPECT_EQ(u.medidorTotal, 10);
  EXPECT_EQ(u.nivelReloj, 0);
  EXPECT_EQ(u.procesados, 1);
  EXPECT_TRUE(u.botonDeshacer);
  EXPECT_FALSE(u.botonRehacer);
}

// Instances nest like a stack, so they must be destroyed in reverse order of creation, as scopes
// do.
TEST(UiSinPantalla, InstallingRestoresThePrevious) {
  Ui* antes = &ui();
  {
    UiDePrueba u;
    EXPECT_EQ(&ui(), &u);
    {
      UiDePrueba v;
      EXPECT_EQ(&ui(), &v);
    }
    EXPECT_EQ(&ui(), &u);
  }
  EXPECT_EQ(&ui(), antes);
}

TEST(UiSinPantalla, ClassroomDialogAnswersFromTheScriptElseTheFirstEntry) {
  UiDePrueba u;
  DialogoAula d;
  d.aulas = {"A1", "A2"};
  d.cualquiera = false;
  RespuestaAula r;
  EXPECT_TRUE(ui().ElegirAula(d, r));  // default: OK, first entry, box as shown
  EXPECT_EQ(r.aula, "A1");
  EXPECT_FALSE(r.cualquiera);
  // The scripted 1 turns the box on although the dialog was shown with it off.
  u.ResponderAula({true, "A2", 1});
  EXPECT_TRUE(ui().ElegirAula(d, r));
  EXPECT_EQ(r.aula, "A2");
  EXPECT_TRUE(r.cualquiera);
  u.ResponderAula({false, "", -1});
  EXPECT_FALSE(ui().ElegirAula(d, r));
  // Empty list: Cancel; with only "Cancelar" shown even a scripted OK cancels.
  d.aulas.clear();
  EXPECT_FALSE(ui().ElegirAula(d, r));
  d.soloCancelar = true;
  u.ResponderAula({true, "A1", 0});
  EXPECT_FALSE(ui().ElegirAula(d, r));
  // Every call is recorded, cancelled ones included, so the last dialog is at index 4.
  ASSERT_EQ(u.dialogosAula.size(), 5u);
  EXPECT_TRUE(u.dialogosAula[4].soloCancelar);
}

}  // namespace prueba_ui
