// Benchmarks of the page's authoring core, kept out of the unit test run.
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

export default defineConfig({
  root: fileURLToPath(new URL('../..', import.meta.url)),
  test: {
    include: [],
    benchmark: { include: ['bench/ui/**/*.bench.ts'] },
    // One file at a time, so that no benchmark competes with another for the cores.
    fileParallelism: false,
  },
});
