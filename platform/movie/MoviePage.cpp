/*
 * Builds the HTML page that loads the Ruffle SWF emulator from the relative folder ruffle/ and
 * gives the host somnexStart, somnexStop and somnexPlay. The page answers only through console
 * lines of the form "token movie text", where text is "loaded FRAMES RATE" or "fail REASON" cut to
 * its first line.
 */
#include "platform/movie/MoviePage.h"

namespace plat {

// One player at a time: somnexStart removes the previous one and stamps later messages with the
// new token and movie number, and the own !== player checks drop events from a replaced player.
QByteArray MoviePageHtml() {
    // Returned as a raw string literal, so the markup needs no escaping.
    return R"HTML(<!doctype html>
<html><head><meta charset="utf-8">
<style>
html, body { margin: 0; width: 100%; height: 100%; overflow: hidden; background: #000; }
#player { position: fixed; left: 0; top: 0; width: 100vw; height: 100vh; display: block; }
</style>
<script>window.RufflePlayer = { config: { publicPath: "ruffle/", polyfills: false } };</script>
<script src="ruffle/ruffle.js"></script>
</head><body><script>
"use strict";
let player = null;
let token = "";
let movie = 0;
function tell(text) { console.log(token + " " + movie + " " + text); }
function reason(e) { return String((e && e.message) || e || "unknown error").split("\n")[0]; }
window.addEventListener("error", e => tell("fail " + reason(e.error || e.message)));
window.addEventListener("unhandledrejection", e => tell("fail " + reason(e.reason)));
window.somnexStop = function () {
  if (player) player.remove();
  player = null;
};
window.somnexStart = function (start) {
  window.somnexStop();
  token = start.token;
  movie = start.movie;
  if (!window.RufflePlayer || !window.RufflePlayer.newest) { tell("fail the SWF emulator did not start"); return; }
  try {
    const own = window.RufflePlayer.newest().createPlayer();
    player = own;
    own.id = "player";
    document.body.appendChild(own);
    own.addEventListener("loadeddata", () => {
      if (own !== player) return;
      const m = own.ruffle().metadata || {};
      tell("loaded " + (m.numFrames || 0) + " " + (m.frameRate || 0));
    });
    const loading = own.ruffle().load(start.options);
    if (loading && loading.catch) loading.catch(e => { if (own === player) tell("fail " + reason(e)); });
  } catch (e) {
    tell("fail " + reason(e));
  }
};
window.somnexPlay = function (on) {
  if (!player) return;
  if (on) { player.ruffle().resume(); return; }
  player.ruffle().suspend();
  // A suspended movie keeps its last frame, without the emulator's play button over it.
  const button = player.shadowRoot && player.shadowRoot.getElementById("play-button");
  if (button) button.style.display = "none";
};
</script></body></html>
)HTML";
}

} // namespace plat
