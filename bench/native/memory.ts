// The whole application's memory on its start screen, beside a bare WebKitGTK
// window's (bare-webview.c) loading a one-line page, under Xvfb: the
// proportional set size (PSS) summed over every process of each, the program
// and all it started (WebKit's web and network processes and any helper).
// PSS splits each shared page among the processes that map it, so the sum
// counts the shared libraries once; no two are run at the same time, which
// would split their common pages between them.
//
// Between the two, to tell what the application adds phase by phase, the bare
// window also loads the built page (dist/, served over HTTP): once with
// script off, which leaves the entry page's built-in loading screen (its
// markup and style sheet), and once with script, which runs the page up to
// its start screen without the host.
//
// On a machine without a GPU the application has WebKit paint on the CPU
// (host/src/shell/gtk/web_painter.hpp), where a bare window paints through
// the GPU that Mesa runs in software. There the page's phases paint as the
// application does, and the bare window is measured once more painting so,
// as a like-for-like reference, reported only.
//
// Each is started by paint-watch (paint-watch.c), which tells when it paints;
// the sum is read at the first paint, at the start screen, and once the
// program has been still for a while: that last figure is budgeted, the
// application's at most 1.15 times the bare window's, medians of runs taken
// in turn. It is also broken down by process and by what holds the memory
// (see `KINDS`).
//
//   npx tsx bench/native/memory.ts [runs]
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createInterface } from 'node:readline';
import { serveDist } from '../../e2e/browser/serve-dist';
import { appBinary, NativeHarness, until } from '../../e2e/support/native-app';
import { median } from '../support/budgets';
import {
  APPLICATION_PAINTS_ON_CPU,
  AS_THE_APPLICATION_PAINTS,
  BARE_WINDOW,
  PAINT_WATCH,
} from './on-screen';
import { isRunning, processesNamed, processTree } from '../../e2e/support/processes';

const BUDGET_RATIO = 1.15;
// After the screen shows, long enough for start-up's garbage to be collected.
const SETTLE_MS = 5000;

/** What holds a mapping, by its name in /proc/PID/smaps; the first that matches. */
const KINDS: [string, RegExp][] = [
  ['fonts and their caches', /\/fonts?\/|fontconfig|\.(ttf|otf|ttc|pcf(\.gz)?|woff2?)$/i],
  ['WebKit and JavaScriptCore code', /lib(webkit2gtk|javascriptcoregtk)[^/]*\.so(\.[\d.]+)?$/],
  ['other shared libraries', /\.so(\.[\d.]+)?$/],
  ['heap and anonymous (script heap, style, layout)', /^$|^\[heap\]$|^\[anon:/],
  ['shared memory (layer and window buffers)', /^\/memfd:|^\/dev\/shm|^\/SYSV|^\/dev\/dri/],
  ['stacks', /^\[stack/],
];
const OTHER_KIND = 'other files (program, ICU data, caches)';

interface Sample {
  kb: number;
}

interface Breakdown extends Sample {
  byProcess: Map<string, number>;
  byKind: Map<string, number>;
}

function pssKb(pid: number): number {
  try {
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    return Number(/^Pss:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0);
  } catch {
    return 0; // Ended meanwhile.
  }
}

function commandName(pid: number): string {
  try {
    return readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
  } catch {
    return 'ended';
  }
}

function addTo(map: Map<string, number>, key: string, kb: number): void {
  map.set(key, (map.get(key) ?? 0) + kb);
}

function sample(root: number): Sample {
  return { kb: processTree(root).reduce((sum, pid) => sum + pssKb(pid), 0) };
}

function breakdown(root: number): Breakdown {
  const byProcess = new Map<string, number>();
  const byKind = new Map<string, number>();
  let kb = 0;
  for (const pid of processTree(root)) {
    let smaps: string;
    try {
      smaps = readFileSync(`/proc/${pid}/smaps`, 'utf8');
    } catch {
      continue; // Ended meanwhile.
    }
    let kind = OTHER_KIND;
    for (const line of smaps.split('\n')) {
      // A mapping's header: address range, permissions, offset, device, inode, name.
      const header = /^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$/.exec(line);
      if (header) {
        const name = header[1].trim();
        kind = KINDS.find(([, pattern]) => pattern.test(name))?.[0] ?? OTHER_KIND;
        continue;
      }
      const pss = /^Pss:\s+(\d+) kB/.exec(line);
      if (!pss) continue;
      addTo(byKind, kind, Number(pss[1]));
      addTo(byProcess, commandName(pid), Number(pss[1]));
      kb += Number(pss[1]);
    }
  }
  return { kb, byProcess, byKind };
}

interface Run {
  firstPaint: Sample;
  startScreen?: Sample;
  settled: Breakdown;
}

/** A program measured: its command and what paint-watch waits for (see paint-watch.c). */
interface Subject {
  name: string;
  command: string[];
  card: boolean;
  startScreen: boolean;
  /** Added to the environment it starts in. */
  env?: Record<string, string>;
}

const BARE: Subject = {
  name: 'bare WebKitGTK window',
  command: [BARE_WINDOW],
  card: false,
  startScreen: false,
};
const BARE_LIKE_THE_APPLICATION: Subject = {
  ...BARE,
  name: 'bare WebKitGTK window painting on the CPU, as the application does here (reported only)',
  env: AS_THE_APPLICATION_PAINTS,
};
const APPLICATION: Subject = {
  name: 'application',
  command: [appBinary()],
  card: true,
  startScreen: true,
};

function subjects(origin: string): Subject[] {
  return [
    BARE,
    ...(APPLICATION_PAINTS_ON_CPU ? [BARE_LIKE_THE_APPLICATION] : []),
    {
      name: "bare window with the page's markup and style sheet, script off",
      command: [BARE_WINDOW, '--no-script', origin],
      card: true,
      startScreen: false,
      env: AS_THE_APPLICATION_PAINTS,
    },
    {
      name: 'bare window with the page and its script, no host',
      command: [BARE_WINDOW, origin],
      card: true,
      startScreen: true,
      env: AS_THE_APPLICATION_PAINTS,
    },
    APPLICATION,
  ];
}

/** Starts the subject under paint-watch and samples its processes as it comes up. */
async function measure(harness: NativeHarness, subject: Subject): Promise<Run> {
  const { card, startScreen: waitForStartScreen } = subject;
  const watch = spawn(
    PAINT_WATCH,
    [
      ...(card ? ['--card'] : []),
      ...(waitForStartScreen ? ['--start-screen'] : []),
      '--stay',
      '--',
      ...subject.command,
    ],
    {
      stdio: ['pipe', 'pipe', 'inherit'],
      env: {
        PATH: process.env.PATH ?? '/usr/bin:/bin',
        DISPLAY: harness.display,
        ...harness.profile.env,
        ...subject.env,
      },
    },
  );
  const exited = new Promise((done) => watch.once('exit', done));
  let root = 0;
  let firstPaint: Sample | undefined;
  let startScreen: Sample | undefined;
  for await (const line of createInterface({ input: watch.stdout })) {
    const [event, value] = line.split(' ');
    if (event === 'pid') root = Number(value);
    if (event === 'first-paint') firstPaint = sample(root);
    if (event === 'start-screen') startScreen = sample(root);
    if (event === (waitForStartScreen ? 'start-screen' : 'first-paint')) break;
  }
  if (!firstPaint) throw new Error(`The ${subject.name} never painted.`);
  await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
  const settled = breakdown(root);
  const tree = processTree(root);
  watch.stdin.end();
  await exited;
  // The next run must not share pages with this one's last processes.
  await until(() => (tree.some(isRunning) ? undefined : true), `the ${subject.name} to end`);
  return { firstPaint, startScreen, settled };
}

const mb = (kb: number) => `${(kb / 1024).toFixed(1)} MB`;

function medianOf(runs: Run[], read: (run: Run) => number | undefined): number {
  return median(runs.map(read).filter((kb): kb is number => kb !== undefined));
}

/** Medians of each key of `read`'s maps, largest first. */
function table(runs: Run[], read: (run: Run) => Map<string, number>): string {
  const keys = [...new Set(runs.flatMap((run) => [...read(run).keys()]))];
  return keys
    .map((key) => [key, medianOf(runs, (run) => read(run).get(key) ?? 0)] as const)
    .sort((a, b) => b[1] - a[1])
    .map(([key, kb]) => `    ${mb(kb).padStart(9)}  ${key}`)
    .join('\n');
}

async function main(): Promise<void> {
  const runs = Number(process.argv[2] ?? 5);
  // PSS splits a shared page among every process that maps it, so another
  // WebKit program running beside would make every figure here too low.
  const others = processesNamed('WebKit');
  if (others.length > 0) {
    console.error(
      `Other WebKit processes are running (${others.join(', ')}); they share library pages ` +
        'with the measured windows and would make every figure too low. Close them first.',
    );
    process.exit(1);
  }
  const server = await serveDist();
  const harness = new NativeHarness();
  await harness.start();
  const measured = subjects(server.origin).map((subject) => ({ subject, runs: [] as Run[] }));
  try {
    // In turn, so all see the same machine.
    for (let run = 0; run < runs; run += 1) {
      for (const { subject, runs: results } of measured) {
        results.push(await measure(harness, subject));
      }
      console.log(
        `run ${run + 1}: ` +
          measured
            .map(({ subject, runs: r }) => `${subject.name} ${mb(r[run].settled.kb)}`)
            .join(', '),
      );
    }
  } finally {
    await harness.stop();
    await server.close();
  }
  for (const { subject, runs: results } of measured) {
    console.log(`${subject.name}, PSS of all its processes (medians of ${runs} runs):`);
    console.log(`  at the first paint: ${mb(medianOf(results, (r) => r.firstPaint.kb))}`);
    if (subject.startScreen) {
      console.log(`  at the start screen: ${mb(medianOf(results, (r) => r.startScreen?.kb))}`);
    }
    console.log(
      `  settled, ${SETTLE_MS / 1000} s later: ${mb(medianOf(results, (r) => r.settled.kb))}`,
    );
    console.log(`  by process:\n${table(results, (r) => r.settled.byProcess)}`);
    console.log(`  by what holds it:\n${table(results, (r) => r.settled.byKind)}`);
  }
  const settled = (which: Subject) =>
    medianOf(measured.find(({ subject }) => subject === which)?.runs ?? [], (r) => r.settled.kb);
  const ratio = settled(APPLICATION) / settled(BARE);
  const verdict = ratio <= BUDGET_RATIO ? 'within' : 'OVER';
  console.log(
    `application / bare window, settled: ${ratio.toFixed(2)} (${verdict} ${BUDGET_RATIO})`,
  );
  if (APPLICATION_PAINTS_ON_CPU) {
    const likeForLike = settled(APPLICATION) / settled(BARE_LIKE_THE_APPLICATION);
    console.log(
      `application / bare window painting on the CPU too: ${likeForLike.toFixed(2)} (reported only)`,
    );
  }
  if (ratio > BUDGET_RATIO) process.exitCode = 1;
}

await main();
