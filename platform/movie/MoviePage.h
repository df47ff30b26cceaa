#pragma once
// The page the SWF player's web view loads: it runs the emulator on one movie and reports to the
// control through console lines that start with the control's token.
#include <QByteArray>

namespace plat {

QByteArray MoviePageHtml();

} // namespace plat
