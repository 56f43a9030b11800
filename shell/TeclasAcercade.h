#pragma once
// What the about box shows and hears, without the window: the centre's
// values of the installation and the word typed while it is open.

#include <cstdint>
#include <filesystem>
#include <string>

// The characters typed since the box opened, zero-terminated; they belong
// to the program, not to one box.
inline constexpr int TamTeclasAcercade = 20;
extern char TeclasAcercade[TamTeclasAcercade];
extern int32_t NumTeclasAcercade;

// A new box: nothing typed yet.
void VaciarTeclasAcercade();
// Stores one typed character (its Windows-1252 byte); true when the buffer
// then reads the hidden word, which empties it. Room for 19 characters:
// further keys are ignored.
bool PulsarTeclaAcercade(char tecla);

// "Vigilarmento: " and the centre's identifier of the attendance product
// (Windows-1252), read from the registry file of `dirPrograma`.
std::string TextoIdVigilarmento(const std::filesystem::path& dirPrograma);

// The centre's name of the installation (registry file of `dirPrograma`,
// key HKEY_CURRENT_USER\SOFTWARE\Morbelan, value NombreCentro) into
// NombreCentro; empty when it is not set.
void LeerNombreCentro(const std::filesystem::path& dirPrograma);
