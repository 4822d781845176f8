#pragma once
// Page-side halves of the command bridge. The native handler lives in an
// isolated script world that only the top frame of our own page gets, so
// subframes and other origins cannot reach it; the page's own world talks to
// that world through DOM events on its document.

namespace tavo::platform {

inline constexpr const char* bridge_world = "tavo-bridge";
inline constexpr const char* bridge_handler = "tavo";

// Runs in the isolated world, top frame only.
inline constexpr const char* bridge_relay_script = R"JS((() => {
  if (location.protocol !== "tavo-app:" || location.host !== "localhost") return;
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tavo;
  if (!handler) return;
  const answer = (id, ok, value) => {
    document.dispatchEvent(new CustomEvent("tavo-ipc-reply", { detail: JSON.stringify({ id, ok, value }) }));
  };
  document.addEventListener("tavo-ipc-request", (event) => {
    let request;
    try { request = JSON.parse(event.detail); } catch { return; }
    if (!request || typeof request.id !== "number") return;
    let sent;
    try {
      // The name travels as JSON text so that a NUL or a lone surrogate in it
      // arrives as written instead of cutting the name short.
      sent = handler.postMessage({ cmd: JSON.stringify(String(request.cmd)), args: JSON.stringify(request.args === undefined ? {} : request.args) });
    } catch (error) {
      answer(request.id, false, String(error && error.message || error));
      return;
    }
    sent.then(
      (json) => answer(request.id, true, json),
      (error) => answer(request.id, false, typeof error === "string" ? error : String(error && error.message || error)));
  });
})();)JS";

// Runs in the page's world, top frame only: the marker the front end looks
// for, with `invoke` and the callback table that native events arrive through.
inline constexpr const char* bridge_marker_script = R"JS((() => {
  if (location.protocol !== "tavo-app:" || location.host !== "localhost") return;
  let next = 1;
  const pending = new Map();
  document.addEventListener("tavo-ipc-reply", (event) => {
    let reply;
    try { reply = JSON.parse(event.detail); } catch { return; }
    const waiter = reply && pending.get(reply.id);
    if (!waiter) return;
    pending.delete(reply.id);
    if (!reply.ok) { waiter.reject(String(reply.value)); return; }
    try { waiter.resolve(JSON.parse(reply.value)); } catch (error) { waiter.reject("invalid answer from the desktop application"); }
  });
  const invoke = (cmd, args) => new Promise((resolve, reject) => {
    let detail;
    try { detail = JSON.stringify({ id: next, cmd: String(cmd), args: args === undefined ? {} : args }); }
    catch (error) { reject(String(error && error.message || error)); return; }
    pending.set(next++, { resolve, reject });
    document.dispatchEvent(new CustomEvent("tavo-ipc-request", { detail }));
  });
  let nextCallback = 1;
  const callbacks = new Map();
  const transformCallback = (fn, once = false) => {
    const id = nextCallback++;
    callbacks.set(id, { fn, once });
    return id;
  };
  const unregisterCallback = (id) => { callbacks.delete(id); };
  const deliver = (id, payload) => {
    const entry = callbacks.get(id);
    if (!entry) return;
    if (entry.once) callbacks.delete(id);
    entry.fn(payload);
  };
  Object.defineProperty(window, "__TAVO_DESKTOP__", {
    value: Object.freeze({ invoke, transformCallback, unregisterCallback, deliver }),
    enumerable: false, configurable: false, writable: false,
  });
})();)JS";

// Runs in the page's world of window "main": web, mail and telephone links
// open in the desktop's browser or mail program instead, whether they ask
// for a new window or not, so the window never leaves our page. (The native
// side refuses such navigations too; catching the click first means the
// foreign site is asked only once, by the browser.)
inline constexpr const char* link_opener_script = R"JS((() => {
  if (location.protocol !== "tavo-app:" || location.host !== "localhost") return;
  const schemes = new Set(["http:", "https:", "mailto:", "tel:"]);
  document.addEventListener("click", (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.target instanceof Element ? event.target.closest("a[href]") : null;
    if (!link) return;
    const url = new URL(link.href, location.href);
    if (!schemes.has(url.protocol)) return;
    event.preventDefault();
    window.__TAVO_DESKTOP__.invoke("plugin:opener|open_url", { url: url.href }).catch(() => {});
  });
})();)JS";

}  // namespace tavo::platform
