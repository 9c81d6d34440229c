// Time from the application's process start to the entry page's first paint,
// under Xvfb. Each run launches the real executable through WebKitWebDriver,
// which only attaches to it: the window loads its page on its own, so the
// driver does not delay the paint it measures.
//
// Start: the process's start time from /proc (clock ticks since boot, placed
// on the wall clock through /proc/uptime; 10 ms resolution). Paint: the page's
// 'first-contentful-paint' entry, placed on the wall clock by performance.timeOrigin.
//
// There is no budget to hold it to; the figure is reported.
//
//   npx tsx bench/native/first-paint.ts [runs]
import { readdirSync, readFileSync } from 'node:fs';
import { NativeHarness } from '../../e2e/support/native-app';

const CLOCK_TICKS_PER_SECOND = 100;

function childrenOf(parent: number): number[] {
  const children: number[] = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      // Fields after the command name, which may hold spaces: state ppid ...
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      if (Number(fields[1]) === parent) children.push(Number(entry));
    } catch {
      // The process ended meanwhile.
    }
  }
  return children;
}

function processStartEpochMs(pid: number): number {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  const startTicks = Number(fields[19]); // field 22 of stat(5)
  const uptimeSeconds = Number(readFileSync('/proc/uptime', 'utf8').split(' ')[0]);
  const bootEpochMs = Date.now() - uptimeSeconds * 1000;
  return bootEpochMs + (startTicks / CLOCK_TICKS_PER_SECOND) * 1000;
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

async function main(): Promise<void> {
  const runs = Number(process.argv[2] ?? 10);
  const harness = new NativeHarness();
  await harness.start();
  const times: number[] = [];
  try {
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
        console.log(`run ${run + 1}: ${elapsed.toFixed(0)} ms`);
      } finally {
        await session.close();
      }
    }
  } finally {
    await harness.stop();
  }
  const middle = median(times);
  console.log(
    `process start to first paint: median ${middle.toFixed(0)} ms, ` +
      `min ${Math.min(...times).toFixed(0)} ms, max ${Math.max(...times).toFixed(0)} ms ` +
      `over ${times.length} runs`,
  );
}

await main();
