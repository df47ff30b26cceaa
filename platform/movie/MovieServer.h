#pragma once
// The loopback HTTP server the SWF player's page is loaded from: it serves the page, the
// emulator's own files and the movies offered to it, under a secret path, and nothing else.
// Started on first use, it lives as long as the application object.
#include "platform/movie/CarriedRuffle.h"

#include <QString>
#include <QUrl>

#include <span>
#include <string>

namespace plat::movie_server {

// Serves the emulator from Files, kept for the life of the program, instead of an installed
// copy; the folder named by SOMNEX_RUFFLE_DIR still comes first, and no other folder is looked at.
void Carry(std::span<const CarriedFile> Files);
// False when the server cannot listen.
bool Start();
// True when there are emulator files to serve.
bool HaveEmulator();
// The page that plays one movie.
QUrl PageUrl();
// Serves File under a new name until Withdraw; the movie's URL.
QUrl Offer(const std::string& File);
void Withdraw(const QUrl& Movie);
// True for the URLs the server answers; the player's view requests nothing else.
bool Serves(const QUrl& Url);

} // namespace plat::movie_server
