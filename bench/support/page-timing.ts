// Timings taken inside the page, the same in Chromium and in the real window.
// Each is a script body for WebDriver's async execute (or Playwright's
// evaluate): it receives `args` and returns its figures in milliseconds.
//
// A click is timed to the laid-out result: the handler, the re-render and the
// browser's style and layout, forced by reading a layout value. Paint follows
// in the next frame, whose wait depends on where in the frame the click fell,
// so the time to that frame is reported beside it but not budgeted.
//
// Medians are of a warmed-up page: the first few renders after loading also
// pay for compiling the page's code, which a user meets once per start. The
// first measured render is reported on its own so that cost stays in view.

/** A project file of `count` text actions. */
export function projectOf(count: number): string {
  const actions = Array.from({ length: count }, (_, i) => ({
    id: `action-${i}`,
    kind: 'text',
    params: { text: `Line ${i} of the benchmark project` },
  }));
  return JSON.stringify({
    format: 'quillmoor-shortcut-project',
    version: 2,
    name: `Project of ${count}`,
    workflow: { inputType: 'Nothing', showInShareSheet: false, quickActionSurfaces: [] },
    actions,
  });
}

const HELPERS = `
  const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  };
  const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  const until = async (check) => { while (!check()) await new Promise((r) => setTimeout(r, 5)); };
  const timeClick = async (element) => {
    const started = performance.now();
    element.click();
    const rendered = performance.now() - started;
    void document.body.offsetHeight;
    const laidOut = performance.now() - started;
    await nextFrame();
    return { rendered, laidOut, framed: performance.now() - started };
  };
  const importText = async (text) => {
    const input = document.querySelector('#project-file-input');
    const files = new DataTransfer();
    files.items.add(new File([text], 'bench.json', { type: 'application/json' }));
    input.files = files.files;
    input.dispatchEvent(new Event('change', { bubbles: true }));
    await until(() => document.querySelector('.notice.success[role="status"]')?.textContent.startsWith('Imported'));
    await nextFrame();
  };
`;

/** Unmeasured rounds before the measured ones (see above). */
const WARM_UP_ROUNDS = 5;

/**
 * From the local workspace: imports a project of `args[0]` actions, then
 * adds, moves and removes actions `args[1]` times each, after a warm-up; and
 * the browser's own time for the same screen's markup (`engineAlone`).
 */
export const EDIT_TIMINGS = `${HELPERS}
  const [projectText, runs] = args;
  await importText(projectText);
  const results = { add: [], move: [], remove: [] };
  for (let run = 0; run < runs + ${WARM_UP_ROUNDS}; run += 1) {
    document.querySelector('#new-action-kind').value = 'text';
    const add = await timeClick(document.querySelector('#add-action-button'));
    const move = await timeClick(document.querySelector('[data-move-action][data-direction="1"]'));
    const removes = document.querySelectorAll('[data-remove-action]');
    const remove = await timeClick(removes[removes.length - 1]);
    if (run < ${WARM_UP_ROUNDS}) continue;
    results.add.push(add);
    results.move.push(move);
    results.remove.push(remove);
  }
  const edits = {};
  for (const [name, times] of Object.entries(results)) {
    edits[name] = {
      laidOut: median(times.map((t) => t.laidOut)),
      framed: median(times.map((t) => t.framed)),
    };
  }
  // The reference: the browser alone putting the same screen's markup into
  // the root and laying it out, with none of the page's code running. The
  // page's own nodes are put back afterwards, with their handlers.
  const root = document.querySelector('#app');
  const markup = root.innerHTML;
  const live = [...root.childNodes];
  const engine = [];
  for (let run = 0; run < runs + ${WARM_UP_ROUNDS}; run += 1) {
    await nextFrame();
    const started = performance.now();
    root.innerHTML = markup;
    void document.body.offsetHeight;
    if (run >= ${WARM_UP_ROUNDS}) engine.push(performance.now() - started);
  }
  root.replaceChildren(...live);
  return { edits, engineAlone: median(engine) };
`;

/**
 * A full re-render of the current screen (the analytics switch re-renders
 * it), `args[0]` times after a warm-up: the render itself (markup, replacing
 * the content, handlers) and the click to the laid-out result; `first` is the
 * render of the first click.
 */
export const RERENDER_TIMING = `${HELPERS}
  const [runs] = args;
  const times = [];
  for (let run = 0; run < runs + ${WARM_UP_ROUNDS} * 4; run += 1) {
    times.push(await timeClick(document.querySelector('#telemetry-toggle')));
  }
  const measured = times.slice(${WARM_UP_ROUNDS} * 4);
  return {
    first: times[0].rendered,
    rendered: median(measured.map((t) => t.rendered)),
    laidOut: median(measured.map((t) => t.laidOut)),
  };
`;

/** Validate of the imported project of `args[0]`, from the click to the painted notice. */
export const VALIDATE_TIMING = `${HELPERS}
  const [projectText, runs] = args;
  await importText(projectText);
  const times = [];
  for (let run = 0; run < runs; run += 1) {
    const before = document.querySelector('.notice.success[role="status"]');
    const started = performance.now();
    document.querySelector('.build-bar [data-build-mode="validate"]').click();
    await until(() => {
      const notice = document.querySelector('.notice.success[role="status"], .notice.error');
      return notice && notice !== before && notice.isConnected;
    });
    if (document.querySelector(".notice.error")) throw new Error(document.querySelector(".notice.error").textContent.slice(0, 200));
    await nextFrame();
    times.push(performance.now() - started);
  }
  return median(times);
`;
