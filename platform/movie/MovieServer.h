#pragma once
// The loopback HTTP server the SWF player's page is loaded from: it serves the page, the
// emulator's own files and the movies offered to it, under a secret path, and nothing else.
// Started on first use, it lives as long as the application object.
#include <QString>
#include <QUrl>

#include <string>

namespace plat::movie_server {

// False when the server cannot listen.
bool Start();
// The folder of the emulator's files, or empty when they are not installed.
QString EmulatorFolder();
// The page that plays one movie.
QUrl PageUrl();
// Serves File under a new name until Withdraw; the movie's URL.
QUrl Offer(const std::string& File);
void Withdraw(const QUrl& Movie);
// True for the URLs the server answers; the player's view requests nothing else.
bool Serves(const QUrl& Url);

} // namespace plat::movie_server
