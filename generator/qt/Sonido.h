#pragma once
// The generator's sound: the program folder's eureka.wav, played to its end
// by the first player the system has (PipeWire, PulseAudio or ALSA). A
// machine without a player or without audio plays nothing and says nothing.

#include <filesystem>
#include <functional>

// Plays a WAV file and returns when it has finished; tests replace it.
extern std::function<void(const std::filesystem::path& wav)> ReproducirSonido;

// ".\eureka.wav" twice in a row, as the end of a run and the change viewer do.
void SonidoFin();
