// The page's side of the service worker (service_worker.js): registers it, and reloads the
// page once when it first takes control, so that the page is cross-origin isolated from then
// on. body[data-keys] says where a run's keys come from: "live" (keys pressed in the page
// reach the run as it runs), "soon" (the page is about to reload to get there) or "field"
// (only the standard-input field: no service worker, or a browser without isolation).
import { liveKeysPossible } from "./key_ring.js";

function showKeys(state) {
  document.body.dataset.keys = state;
}

export function useServiceWorker() {
  showKeys(liveKeysPossible() ? "live" : "field");
  if (!("serviceWorker" in navigator)) return Promise.resolve();
  const controlledAtLoad = navigator.serviceWorker.controller !== null;
  if (!controlledAtLoad && !liveKeysPossible()) {
    // A reload forced past the service worker (Shift+Reload) stays uncontrolled: the worker
    // is active already and takes no control again, so this reload happens only once.
    navigator.serviceWorker.addEventListener("controllerchange", () => {
      showKeys("soon");
      location.reload();
    }, { once: true });
  }
  return navigator.serviceWorker.register("service-worker.js").then(
    () => undefined,
    (error) => console.warn(`The page is not kept for offline use: ${error}`),
  );
}
