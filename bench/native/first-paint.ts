// Time from the application's process start to the entry page's first paint,
// under Xvfb, measured two ways over the same number of runs:
//
// - on screen: paint-watch (paint-watch.c) starts the executable directly, as
//   a user starts it, and reads the screen every few ms: the centre pixel until
//   it shows the application's card (the bare window: its white page), then a
//   column through the start screen's button until its colour shows.
//   Resolution: a few ms.
// - in the page: the executable is started by WebKitWebDriver; the page's
//   'first-contentful-paint' entry, placed on the wall clock by
//   performance.timeOrigin, minus the process's start time from /proc (10 ms
//   resolution). This includes what automation adds to start-up.
//
// On screen, a bare WebKitGTK window loading a one-line page is measured in the
// same run as the reference; the application's loading screen must paint
// within 1.2 times its median. The time to the start screen is reported, and,
// to tell the page's share from the host's, the same bare window loading the
// built page (dist/, over HTTP): with script off, which paints the entry page's
// built-in loading screen with no host around it, and with script, which also
// runs the page up to its start screen, still without the host. These paint
// as the application does on this machine (on the CPU where there is no GPU),
// and where that differs from the bare window's own painter, the bare window
// painting so is reported too.
//
//   npx tsx bench/native/first-paint.ts [runs]
import { readFileSync } from 'node:fs';
import { serveDist } from '../../e2e/browser/serve-dist';
import { appBinary, NativeHarness } from '../../e2e/support/native-app';
import { childrenOf, statFields } from '../../e2e/support/processes';
import { median } from '../support/budgets';
import {
  APPLICATION_PAINTS_ON_CPU,
  AS_THE_APPLICATION_PAINTS,
  BARE_WINDOW,
  onScreen,
} from './on-screen';

const CLOCK_TICKS_PER_SECOND = 100;

// The first paint of the loading screen may take at most this many times the
// bare window's, measured in the same run.
const BUDGET_RATIO = 1.2;

function processStartEpochMs(pid: number): number {
  const fields = statFields(pid);
  const startTicks = Number(fields[19]); // field 22 of stat(5)
  const uptimeSeconds = Number(readFileSync('/proc/uptime', 'utf8').split(' ')[0]);
  const bootEpochMs = Date.now() - uptimeSeconds * 1000;
  return bootEpochMs + (startTicks / CLOCK_TICKS_PER_SECOND) * 1000;
}

function report(what: string, times: number[]): void {
  console.log(
    `${what}: median ${median(times).toFixed(0)} ms, min ${Math.min(...times).toFixed(0)} ms, ` +
      `max ${Math.max(...times).toFixed(0)} ms over ${times.length} runs`,
  );
}

async function main(): Promise<void> {
  const runs = Number(process.argv[2] ?? 10);
  const harness = new NativeHarness();
  await harness.start();
  const server = await serveDist();
  const screen: number[] = [];
  const startScreen: number[] = [];
  const bare: number[] = [];
  const bareLikeTheApplication: number[] = [];
  const pageAlone: number[] = [];
  const pageWithScript: number[] = [];
  const times: number[] = [];
  try {
    // In turn, so all see the same machine. The application and the page in
    // a bare window are told by the loading screen's card, the bare window by
    // its white page.
    for (let run = 0; run < runs; run++) {
      bare.push((await onScreen(harness, [BARE_WINDOW])).firstPaint);
      if (APPLICATION_PAINTS_ON_CPU) {
        const painted = await onScreen(harness, [BARE_WINDOW], [], AS_THE_APPLICATION_PAINTS);
        bareLikeTheApplication.push(painted.firstPaint);
      }
      const app = await onScreen(harness, [appBinary()], ['--card', '--start-screen']);
      screen.push(app.firstPaint);
      startScreen.push(app.startScreen ?? NaN);
      const page = [BARE_WINDOW, '--no-script', server.origin];
      const alone = await onScreen(harness, page, ['--card'], AS_THE_APPLICATION_PAINTS);
      pageAlone.push(alone.firstPaint);
      const scripted = [BARE_WINDOW, server.origin];
      const withScript = await onScreen(harness, scripted, ['--card'], AS_THE_APPLICATION_PAINTS);
      pageWithScript.push(withScript.firstPaint);
      console.log(
        `run ${run + 1} on screen: bare ${bare[run].toFixed(0)} ms, loading screen ` +
          `${screen[run].toFixed(0)} ms, start screen ${startScreen[run].toFixed(0)} ms, ` +
          `the page's loading screen in a bare window ${pageAlone[run].toFixed(0)} ms, ` +
          `with its script ${pageWithScript[run].toFixed(0)} ms`,
      );
    }
    for (let run = 0; run < runs; run++) {
      const before = new Set(childrenOf(harness.driverPid ?? -1));
      const session = await harness.launch();
      try {
        const [pid] = childrenOf(harness.driverPid ?? -1).filter((p) => !before.has(p));
        const paintEpochMs = await session.evaluate<number>(
          `const paint = await new Promise((resolve) => {
             const find = () => performance.getEntriesByName('first-contentful-paint')[0];
             if (find()) return resolve(find());
             new PerformanceObserver(() => find() && resolve(find())).observe({ type: 'paint', buffered: true });
           });
           return performance.timeOrigin + paint.startTime;`,
        );
        const elapsed = paintEpochMs - processStartEpochMs(pid);
        times.push(elapsed);
        console.log(`run ${run + 1} in the page: ${elapsed.toFixed(0)} ms`);
      } finally {
        await session.close();
      }
    }
  } finally {
    await harness.stop();
    await server.close();
  }
  report('bare WebKitGTK window: process start to first paint, on screen', bare);
  const reportBesideBare = (what: string, times: number[]) => {
    report(what, times);
    console.log(
      `  its ratio to the bare window: ${(median(times) / median(bare)).toFixed(2)} (reported only)`,
    );
  };
  if (bareLikeTheApplication.length > 0) {
    reportBesideBare(
      'bare WebKitGTK window painting on the CPU, as the application does here',
      bareLikeTheApplication,
    );
  }
  reportBesideBare(
    "bare window loading the built page over HTTP, script off (the loading screen's markup, style sheet and fonts, no host): first paint, on screen",
    pageAlone,
  );
  reportBesideBare(
    'the same with script on (the page runs up to its start screen, no host): first paint, on screen',
    pageWithScript,
  );
  report('process start to first paint (loading screen), on screen', screen);
  report('process start to the start screen, on screen', startScreen);
  report('process start to first paint, in the page under WebDriver', times);
  const ratio = median(screen) / median(bare);
  const verdict = ratio <= BUDGET_RATIO ? 'within' : 'OVER';
  console.log(`loading screen / bare window: ${ratio.toFixed(2)} (${verdict} ${BUDGET_RATIO})`);
  if (ratio > BUDGET_RATIO) process.exitCode = 1;
}

await main();
