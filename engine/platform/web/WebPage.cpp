// The page's events, read once a frame. Each is counted or set by a JS listener, so nothing runs
// inside the game between frames.
#ifdef __EMSCRIPTEN__

#include "engine/platform/web/WebPage.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <emscripten.h>

namespace engine::web {

namespace {

bool g_storageDirty = false;
bool g_syncing = false;
bool g_paused = false;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void filch_storage_synced(int failed) {
  g_syncing = false;
  // A copy that did not land is tried again after the next frame.
  if (failed) {
    g_storageDirty = true;
    Log::Warning("preferences: the copy to the browser's storage failed; trying again");
  }
}

void InstallPage() {
  EM_ASM({
    const page = Module.filchPage = {back: 0, hidden: document.visibilityState === 'hidden'};
    // The back gesture walks the history: keep one entry of our own to catch it, every time.
    history.pushState({filch: 1}, '');
    window.addEventListener('popstate', () => {
      page.back++;
      history.pushState({filch: 1}, '');
    });
    document.addEventListener('visibilitychange', () => {
      page.hidden = document.visibilityState === 'hidden';
    });
  });
}

void PumpPage(Engine& engine, SDL_Window* window) {
  int back = EM_ASM_INT({
    const n = Module.filchPage.back;
    Module.filchPage.back = 0;
    return n;
  });
  for (int i = 0; i < back; ++i) engine.input().QueueBack();
  bool hidden = EM_ASM_INT({ return Module.filchPage.hidden ? 1 : 0; }) != 0;
  if (hidden != g_paused) {
    g_paused = hidden;
    engine.SendApplicationPause(hidden);
    // A hidden tab may be closed without another frame: keep what is stored now.
    if (hidden) SyncStorage();
  }
  // The canvas takes the page's whole portrait screen; SDL scales it by the device's pixel ratio.
  int w = EM_ASM_INT({ return window.innerWidth; });
  int h = EM_ASM_INT({ return window.innerHeight; });
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  if (w > 0 && h > 0 && (w != ww || h != wh)) SDL_SetWindowSize(window, w, h);
}

void StorageChanged() { g_storageDirty = true; }

void SyncStorage() {
  if (!g_storageDirty || g_syncing) return;
  g_storageDirty = false;
  g_syncing = true;
  EM_ASM({
    FS.syncfs(false, (err) => { Module._filch_storage_synced(err ? 1 : 0); });
  });
}

void ReportExit(int code) {
  EM_ASM({
    Module.filchExitCode = $0;
    console.log('filch exit ' + $0);
  }, code);
}

}  // namespace engine::web

#endif
