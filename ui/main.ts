// The page's entry. The entry page's built-in loading screen is painted
// first: the window holds its first frame for as long as a script runs, and
// evaluating the application takes a good part of start-up. So the
// application is loaded once that frame is painted; a page that draws no
// frames (hidden) loads it at once.
let started = false;

function start(): void {
  if (started) return;
  started = true;
  void import('./page').then(({ openPage }) => openPage());
}

if (document.visibilityState === 'hidden') {
  start();
} else {
  // A task queued from the frame's callback runs after that frame is painted.
  // WebKitGTK shows the frame a little later still, once the page's thread is
  // free; waiting for the next frame would show it sooner but delay the start
  // screen by more than it gains, so loading starts here.
  requestAnimationFrame(() => setTimeout(start));
  document.addEventListener('visibilitychange', start, { once: true });
}
