// One round trip of a small synchronous command through the real bridge, timed
// in the page: invokeCommand('save_unsigned_shortcut') without its argument,
// which the host refuses at decoding, so nothing touches the disk. Budget: a
// median of at most 2 ms. The page's clock ticks in whole milliseconds, so calls
// are timed in batches and the median is taken over the batches' per-call times.
//
//   npx tsx bench/native/bridge-round-trip.ts [iterations]
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { distDir, NativeHarness } from '../../e2e/support/native-app';

const BUDGET_MS = 2;

interface Figures {
  median: number;
  p95: number;
  mean: number;
}

async function main(): Promise<void> {
  const batches = Number(process.argv[2] ?? 200);
  const perBatch = 25;
  const iterations = batches * perBatch;
  const core = readdirSync(join(distDir(), 'assets')).find((name) => name.startsWith('core-'));
  if (!core) throw new Error('The page build has no bridge chunk; run `npx vite build` first.');
  const harness = new NativeHarness();
  await harness.start();
  let figures: Figures;
  try {
    const session = await harness.launch();
    try {
      figures = await session.evaluate<Figures>(
        `const [chunk, batches, perBatch] = args;
         const { invokeCommand } = await import(chunk);
         const once = () => invokeCommand('save_unsigned_shortcut').then(
           () => { throw new Error('The command was expected to fail.'); }, () => undefined);
         for (let i = 0; i < 100; i++) await once();
         const times = [];
         const started = performance.now();
         for (let b = 0; b < batches; b++) {
           const t = performance.now();
           for (let i = 0; i < perBatch; i++) await once();
           times.push((performance.now() - t) / perBatch);
         }
         const total = performance.now() - started;
         times.sort((a, b) => a - b);
         return { median: times[Math.floor(times.length / 2)],
                  p95: times[Math.floor(times.length * 0.95)], mean: total / (batches * perBatch) };`,
        `/assets/${core}`,
        batches,
        perBatch,
      );
    } finally {
      await session.close();
    }
  } finally {
    await harness.stop();
  }
  console.log(
    `bridge round trip over ${iterations} calls in batches of ${perBatch}: ` +
      `median ${figures.median.toFixed(3)} ms, p95 ${figures.p95.toFixed(3)} ms, mean ${figures.mean.toFixed(3)} ms (budget: median ≤ ${BUDGET_MS} ms)`,
  );
  if (figures.median > BUDGET_MS) process.exitCode = 1;
}

await main();
